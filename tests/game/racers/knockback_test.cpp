// A hit, the knock-back, the break-down and the respawn, through real triggers and physics.
// The struck racer is the user on a skateboard (3 hits, 2 pieces per hit, 8 visual pieces,
// getUpTime 2, forcePower 20, mass 1); the hitter rides no vehicle, so only the user is hit.
#include <gtest/gtest.h>

#include "racing_harness.h"

namespace {

using Lines = std::vector<std::string>;

class KnockBack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    hitter = r.PlaceRival({50, 0, 50}, "Enemy1");
    r.Frames(2);
    hitter->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
    r.ClearTrace();
  }
  Racing r;
  Players::UserPlayer* user = nullptr;
  Players::PlayerBase* hitter = nullptr;
  Crash crash{r, nullptr};
  Crash& C() { return crash.hitter ? crash : (crash.hitter = hitter, crash); }
};

TEST_F(KnockBack, AHitCountsLowersTheBarThrowsPiecesAndThrowsTheRacerBack) {
  ASSERT_TRUE(C().Into(user));
  EXPECT_EQ(r.Trace("hit"), Lines{"hit User Enemy1 1/3"});
  EXPECT_EQ(r.Trace("throw"), Lines{"throw User 2"});
  // Straight away from the hitter, horizontally, at forcePower / mass.
  const glm::vec3 v = r.Body(user)->Velocity();
  EXPECT_NEAR(v.x, 0, 1e-3f);
  EXPECT_NEAR(v.z, -20, 0.5f);
  EXPECT_FALSE(r.Driving(user));
  EXPECT_FALSE(user->PlayerMovement()->CanMove);
  // The bar's target is 2/3, its colour a third of the way from green to red.
  auto* bar = user->VehicleHealthBarController();
  EXPECT_FLOAT_EQ(bar->TargetValue(), 2.0f / 3.0f);
  r.Seconds(0.6f);
  EXPECT_NEAR(bar->fillImage->color.r, 1.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(bar->fillImage->color.g, 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(bar->fillImage->FillAmount(), 2.0f / 3.0f, 0.01f);
  // Two visual pieces are gone from the part; two car pieces of the user are out.
  auto* part = r.Vehicle(user)->entity().FindComponentInDescendants<Players::VehicleFolder::VehiclePart>();
  EXPECT_EQ(part->UsedVehiclePieces().size(), 2u);
  int active = 0;
  for (auto* p : part->VehiclePieces()) active += p->entity().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, 6);
  const auto pieces = r.LivePieces();
  ASSERT_EQ(pieces.size(), 2u);
  for (auto* p : pieces) EXPECT_EQ(p->PlayerBase.Get(), user);
  // Control comes back getUpTime after the hit: a kinematic trigger volume again.
  r.Seconds(1.3f);
  EXPECT_FALSE(r.Driving(user));
  r.Seconds(0.15f);
  EXPECT_TRUE(r.Driving(user));
  EXPECT_TRUE(user->PlayerMovement()->CanMove);
}

// A hitter at the racer's own horizontal place throws it nowhere: no impulse, yet control is
// lost; staying inside counts one hit, leaving and coming back counts again.
TEST_F(KnockBack, StayingInsideCountsOnceAndReenteringCountsAgain) {
  ASSERT_TRUE(C().Into(user, {0, 0, 0}));
  EXPECT_EQ(r.Body(user)->Velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(user->PlayerMovement()->CanMove);
  r.Seconds(0.5f);
  EXPECT_NEAR(user->transform().Position().z, 0, 1e-3f);
  EXPECT_EQ(r.Trace("hit").size(), 1u) << "still inside: one hit";
  ASSERT_TRUE(C().Away());
  ASSERT_TRUE(C().Into(user, {0, 0, 0}));
  EXPECT_EQ(r.Trace("hit"), (Lines{"hit User Enemy1 1/3", "hit User Enemy1 2/3"}));
}

TEST_F(KnockBack, ARacerTouchingItsOwnVehicleTakesNoHit) {
  // The user's own parts overlap its root and collector all the time.
  r.Seconds(0.5f);
  EXPECT_TRUE(r.Trace("hit").empty());
  EXPECT_EQ(r.Parts(user)->CurrentCollisionCount(), 0);
}

TEST(KnockBackDirection, AwayFromTheHitterHorizontally) {
  Racing r;
  ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
  auto* a = r.PlaceUser({0, 0, 0});
  auto* b = r.PlaceRival({0, 0, 0}, "B");
  r.Frames(1);
  struct Case {
    glm::vec3 own, other, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 2}, {0, 0, -1}},
      {{3, 0, 4}, {0, 0, 0}, {0.6f, 0, 0.8f}},
      {{0, 0, 0}, {2, 5, 0}, {-1, 0, 0}},  // a height difference does not tilt it
      {{1, 0, 1}, {1, 7, 1}, {0, 0, 0}},   // same horizontal place: no direction
  };
  for (const Case& c : cases) {
    a->transform().SetPosition(c.own);
    b->transform().SetPosition(c.other);
    const glm::vec3 d = a->PlayerCollisionController()->CalculateDirection(b);
    EXPECT_NEAR(glm::length(d - c.expected), 0, 1e-5f) << c.own.x << "," << c.own.z;
  }
}

TEST_F(KnockBack, ThreeHitsBreakTheVehicleWhichThenIgnoresHitsUntilTheRespawn) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(C().Into(user));
    ASSERT_TRUE(C().Away());
  }
  EXPECT_EQ(r.Trace("hit"), (Lines{"hit User Enemy1 1/3", "hit User Enemy1 2/3", "hit User Enemy1 3/3"}));
  // The breaking hit throws twice the pieces, after the break-down.
  EXPECT_EQ(r.Trace("throw"), (Lines{"throw User 2", "throw User 2", "throw User 4"}));
  EXPECT_LT(r.g.Position("break User"), r.g.Position("throw User 4"));
  EXPECT_GT(r.g.Position("break User"), r.g.Position("hit User Enemy1 3/3"));
  EXPECT_FALSE(user->dieMesh->ActiveSelf());
  EXPECT_FALSE(r.Collector(user)->Enabled());
  EXPECT_TRUE(r.Parts(user)->IsBusy);
  EXPECT_EQ(user->VehicleHealthBarController()->TargetValue(), 0.0f);
  ASSERT_TRUE(C().Into(user));
  EXPECT_EQ(r.Trace("hit").size(), 3u);
  EXPECT_EQ(r.LivePieces().size(), 8u);
}

// resetDelay (1, 1): the respawn comes 1 s after the break-down, before the get-up (2 s);
// the get-up then completes as usual.
TEST_F(KnockBack, RespawnBeforeTheGetUp) {
  r.Parts(user)->maxCollisionCount = 1;
  ASSERT_TRUE(C().Into(user));
  ASSERT_TRUE(C().Away());
  EXPECT_EQ(r.Trace("break"), Lines{"break User"});
  r.Seconds(0.9f);
  EXPECT_TRUE(r.Trace("respawn").empty());
  r.Seconds(0.2f);
  EXPECT_EQ(r.Trace("respawn"), Lines{"respawn User"});
  // At one of the four spawn points, on a fresh skateboard at full health, driving.
  EXPECT_FLOAT_EQ(user->transform().Position().z, -30);
  EXPECT_TRUE(user->dieMesh->ActiveSelf());
  EXPECT_TRUE(r.Driving(user));
  EXPECT_TRUE(user->PlayerMovement()->CanMove);
  EXPECT_EQ(r.Parts(user)->CurrentCollisionCount(), 0);
  EXPECT_EQ(user->VehicleHealthBarController()->TargetValue(), 1.0f);
  EXPECT_EQ(r.Trace("vehicle"), Lines{"vehicle User Skateboard"});
  for (auto* p : r.Vehicle(user)->entity().FindComponentInDescendants<Players::VehicleFolder::VehiclePart>()->VehiclePieces()) {
    EXPECT_TRUE(p->entity().ActiveSelf());
  }
  r.Seconds(1.2f);
  EXPECT_TRUE(r.Driving(user));
}

// resetDelay (3, 3): the get-up at 2 s finds the racer broken down and restores nothing; the
// respawn at 3 s must make it a kinematic trigger volume again by itself.
TEST_F(KnockBack, RespawnAfterTheGetUpDrivesAsATriggerVolumeAgain) {
  r.Parts(user)->maxCollisionCount = 1;
  user->PlayerDeathController()->resetDelay = {3, 3};
  ASSERT_TRUE(C().Into(user));
  ASSERT_TRUE(C().Away());
  r.Seconds(2.2f);
  EXPECT_FALSE(r.Driving(user));
  EXPECT_FALSE(user->PlayerMovement()->CanMove);
  r.Seconds(1.0f);
  ASSERT_EQ(r.Trace("respawn"), Lines{"respawn User"});
  EXPECT_TRUE(r.Driving(user));
  EXPECT_TRUE(user->PlayerMovement()->CanMove);
  // And it is hit again like any driving racer.
  ASSERT_TRUE(C().Into(user));
  EXPECT_EQ(r.Trace("hit").size(), 2u);
}

// With maxCollisionCount 1 a racer can break again inside the 1.5 s after its respawn: the reset
// that respawn scheduled must not make the newly broken vehicle take hits again. (Here only the
// rider vanishes at a break-down, so the broken vehicle stays in reach.)
TEST(KnockBackAgain, ABreakDownSoonAfterARespawnStaysBroken) {
  Racing r;
  ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
  auto* user = r.Place<Players::UserPlayer>("templates/user_vehicle_stays.json", {0, 0, 0}, "User");
  auto* hitter = r.PlaceRival({50, 0, 50}, "Enemy1");
  r.Frames(2);
  hitter->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
  r.Parts(user)->maxCollisionCount = 1;
  Crash crash{r, hitter};
  ASSERT_TRUE(crash.Into(user));  // t = 0: break-down
  ASSERT_TRUE(crash.Away());
  r.Seconds(1.75f);  // respawned at 1 s; that respawn's reset is due at 2.5 s
  ASSERT_EQ(r.Trace("respawn").size(), 1u);
  ASSERT_TRUE(crash.Into(user));  // t = 1.8: broken again, respawn due at 2.8 s
  ASSERT_TRUE(crash.Away());
  EXPECT_EQ(r.Trace("break").size(), 2u);
  r.Seconds(0.75f);  // t = 2.6, still broken
  EXPECT_TRUE(r.Parts(user)->IsBusy);
  ASSERT_TRUE(crash.Into(user));
  ASSERT_TRUE(crash.Away());
  EXPECT_EQ(r.Trace("hit").size(), 2u);
  EXPECT_EQ(r.Trace("break").size(), 2u);
  EXPECT_EQ(r.Trace("throw"), (Lines{"throw User 4", "throw User 4"}));
  r.Seconds(1.5f);
  EXPECT_EQ(r.Trace("respawn").size(), 2u);
}

}  // namespace
