// The catch-up boost of a rival (fixture rival: maxDistance 30, offset 10, speedBoostAmount 2)
// on the Track fixture, the rival held still (agent off) and moved by hand.
#include <gtest/gtest.h>

#include "../track/track_harness.h"
#include "game/rivals/enemy_distance_helper.h"
#include "nav/navigation_agent.h"

namespace {

using Lines = std::vector<std::string>;

class CatchUp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load()) << t.g.bootErrors;
    user = t.PlaceUser({0, 0, 200});
    rival = t.PlaceRival({-10, 0, 0}, "Enemy1");
    t.Frames(2);
    helper = rival->entity().FindComponent<Players::EnemyFolder::EnemyDistanceHelper>();
  }
  void Play() {
    t.Play();
    rival->PlayerMovement()->Stop(false);
    t.ClearTrace();
    t.Frames(1);
  }
  // Puts the rival `gap` units behind the user (x kept) and lets a frame run.
  void Behind(float gap) {
    const glm::vec3 p = rival->transform().Position();
    ASSERT_TRUE(t.MoveTo(rival, {p.x, p.y, user->transform().Position().z - gap}));
  }
  float Multiplier() const { return Track::Multiplier(rival); }

  Track t;
  Players::UserPlayer* user = nullptr;
  Players::EnemyFolder::EnemyAI* rival = nullptr;
  Players::EnemyFolder::EnemyDistanceHelper* helper = nullptr;
};

TEST_F(CatchUp, AFarRivalIsBoostedOnceUntilItIsCloseAgain) {
  Behind(31);
  EXPECT_EQ(Multiplier(), 1) << "no boost before GAME";
  Play();
  EXPECT_EQ(Multiplier(), 3);
  EXPECT_FLOAT_EQ(rival->NavigationAgent()->speed, 12);
  Behind(25);
  t.Frames(5);
  EXPECT_EQ(Multiplier(), 3);
  Behind(20);
  EXPECT_EQ(Multiplier(), 1);
  EXPECT_EQ(t.Trace("boost"), (Lines{"boost Enemy1 on", "boost Enemy1 off"}));
  // Close to the user a pace change lasts a frame at most.
  rival->PlayerMovement()->SetSpeedMultiplier(0.5f);
  t.Frames(1);
  EXPECT_EQ(Multiplier(), 1);
  // At the end of the level the agent goes off.
  rival->NavigationAgent()->SetEnabled(true);
  t.g.GM().SetState(GameStates::GAMEOVER);
  EXPECT_FALSE(rival->NavigationAgent()->Enabled());
}

TEST_F(CatchUp, ABoostedRivalSlowedByOilKeepsWhatIsLeftOfItsBoost) {
  Play();
  ASSERT_EQ(Multiplier(), 3);
  user->transform().SetPosition({0, 0, 100});
  ASSERT_TRUE(t.MoveTo(rival, {0, 0, 20}));  // in the oil, 80 behind
  t.Frames(3);
  EXPECT_EQ(Multiplier(), 2.5f);
  ASSERT_TRUE(t.MoveTo(rival, {-10, 0, 10}));
  EXPECT_EQ(Multiplier(), 3);
}

// A vehicle switch (here at a gate) resets the multiplier and so takes the boost away; a rival
// still far behind gets it back on its next frame.
TEST_F(CatchUp, TheBoostComesBackAfterAGateSwitchWhileStillFarBehind) {
  Play();
  ASSERT_EQ(Multiplier(), 3);
  ASSERT_TRUE(t.MoveTo(rival, {-5, 0, 120}));  // Row1's Bicycle gate, 80 behind
  ASSERT_EQ(Racing::Vehicle(rival)->VehicleType(), Players::VehicleFolder::VehicleType::Bicycle);
  t.Frames(2);
  EXPECT_EQ(Multiplier(), 3);
  EXPECT_FLOAT_EQ(rival->NavigationAgent()->speed, 3 * 6);
  EXPECT_EQ(t.Trace("boost"), (Lines{"boost Enemy1 on", "boost Enemy1 off", "boost Enemy1 on"}));
}

}  // namespace
