// The user's racer driven through the on-screen joystick (fed by the gamepad stick, as a player
// with a pad does). The fixture racer's pace: speed 2 + skateboard base speed 4 = 6 units/s.
#include <gtest/gtest.h>

#include "game/racers/user_movement.h"
#include "racing_harness.h"

namespace {

class Movement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    r.Frames(2);
  }
  // Where the racer goes in one second with the stick held at `stick`.
  glm::vec3 OneSecond(glm::vec2 stick) {
    const glm::vec3 from = user->transform().Position();
    r.Stick(stick);
    r.Frames(60);
    r.Stick({0, 0});
    r.Frames(1);
    return user->transform().Position() - from;
  }
  Players::PlayerMovement& M() { return *user->PlayerMovement(); }
  Racing r;
  Players::UserPlayer* user = nullptr;
};

TEST_F(Movement, StandsInTheMenuAndDrivesAtFullPaceWhateverTheDeflection) {
  EXPECT_EQ(OneSecond({0, 1}), glm::vec3(0.0f));
  r.Play();
  struct Case {
    glm::vec2 stick;
    glm::vec3 expected;
  } cases[] = {
      {{0, 1}, {0, 0, 6}},
      {{1, 1}, {6 / std::sqrt(2.0f), 0, 6 / std::sqrt(2.0f)}},  // diagonal: the same pace
      {{-0.2f, 0}, {-6, 0, 0}},                                  // barely off centre: the same pace
  };
  for (const Case& c : cases) {
    const glm::vec3 d = OneSecond(c.stick);
    EXPECT_NEAR(glm::length(d - c.expected), 0, 0.15f) << c.stick.x << "," << c.stick.y;
  }
}

TEST_F(Movement, TheSteeringBodyFacesTheWayItGoesAndKeepsItsHeading) {
  r.Play();
  OneSecond({1, 0});
  engine::Transform& body = M().childMesh->transform();
  EXPECT_NEAR(glm::length(body.Forward() - glm::vec3(1, 0, 0)), 0, 1e-4f);
  const glm::vec3 at = user->transform().Position();
  r.Frames(30);
  EXPECT_EQ(user->transform().Position(), at);
  EXPECT_NEAR(glm::length(body.Forward() - glm::vec3(1, 0, 0)), 0, 1e-4f);
}

// The pace follows the multiplier, as a rival's does: (speed + base speed) x multiplier, and
// never backwards.
TEST_F(Movement, ThePaceFollowsTheSpeedMultiplier) {
  r.Play();
  struct Case {
    const char* what;
    std::vector<float> changes;  // added to the multiplier in turn; NAN: a vehicle switch
    float multiplier;
    float metres;
  } cases[] = {
      {"two pickups of +0.5", {0.5f, 0.5f}, 2.0f, 12.0f},
      {"a switch between them", {0.5f, NAN, 0.5f}, 1.5f, 9.0f},
      {"slowed by 0.5", {-0.5f}, 0.5f, 3.0f},
      {"slowed past nothing", {-1.5f}, -0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    M().ResetSpeedMultiplier();
    for (float change : c.changes) {
      if (std::isnan(change)) {
        user->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::Skateboard);
      } else {
        M().SetSpeedMultiplier(change);
      }
    }
    EXPECT_FLOAT_EQ(M().SpeedMultiplier, c.multiplier) << c.what;
    EXPECT_NEAR(OneSecond({0, 1}).z, c.metres, 0.15f) << c.what;
  }
}

TEST_F(Movement, EnteringGameDuringAKnockBackReleasesTheRacerAtOnce) {
  auto* hitter = r.PlaceRival({50, 0, 50}, "Enemy1");
  r.Frames(1);
  hitter->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
  Crash crash{r, hitter};
  ASSERT_TRUE(crash.Into(user));
  EXPECT_FALSE(M().CanMove);
  r.Play();
  EXPECT_TRUE(M().CanMove);
}

}  // namespace
