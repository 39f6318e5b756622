// The rider's animation as its racer goes, on the fixture rig (the rider graph with one-key
// clips): the catalogue poses the rider OnSkateboard on a skateboard and OnBicycle on a bicycle.
#include <gtest/gtest.h>

#include "anim/animation_controller.h"
#include "game/racers/anim_manager.h"
#include "racing_harness.h"

namespace {

using Players::AnimState;
using Players::VehicleFolder::VehicleType;

class Rider : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    user = r.PlaceUser({0, 0, 0});
    r.Frames(2);
    anim = user->entity().FindComponent<Players::AnimManager>();
    rig = anim->GetAnimator();
    ASSERT_NE(rig, nullptr);
  }
  std::string State() const { return std::string(rig->CurrentState()); }
  Racing r;
  Players::UserPlayer* user = nullptr;
  Players::AnimManager* anim = nullptr;
  engine::AnimationController* rig = nullptr;
};

TEST_F(Rider, TakesThePoseOfEachVehicleItRides) {
  r.Seconds(0.5f);
  EXPECT_EQ(State(), "OnSkateboard");
  user->VehicleMeshController()->OpenVehicle(VehicleType::Bicycle);
  r.Seconds(0.6f);  // back to Idle, then on the bicycle
  EXPECT_EQ(State(), "OnBicycle");
  EXPECT_FALSE(rig->GetBool("OnSkateboard"));
}

TEST_F(Rider, FallsBackWhenHitAndRespawnsStanding) {
  r.Seconds(0.5f);
  Crash crash{r, r.PlaceRival({50, 0, 50}, "Enemy1")};
  r.Frames(1);
  crash.hitter->VehicleMeshController()->OpenVehicle(VehicleType::None);
  ASSERT_TRUE(crash.Into(user));
  ASSERT_TRUE(crash.Away());
  r.Frames(2);
  EXPECT_EQ(State(), "FallBack");
  r.Seconds(1);  // the fall-back clip ends; back on the skateboard
  EXPECT_EQ(State(), "OnSkateboard");
  // Broken down, the rider vanishes with its body; at the respawn it shows no trace of the fall.
  r.Parts(user)->maxCollisionCount = 2;
  ASSERT_TRUE(crash.Into(user));
  ASSERT_TRUE(crash.Away());
  ASSERT_TRUE(r.g.RunUntil([&] { return !r.Trace("respawn").empty(); }, 2));
  for (int i = 0; i < 40; ++i) {
    r.Frames(1);
    EXPECT_NE(State(), "Death");
    EXPECT_NE(State(), "FallBack");
  }
  EXPECT_EQ(State(), "OnSkateboard");
}

// A racer whose rig stays in sight when it breaks down shows the rider die (not fall back, though
// the breaking hit knocks it back too).
TEST(RiderInSight, DiesWhenBrokenAndStandsUpAtTheRespawn) {
  Racing r;
  ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
  auto* user = r.Place<Players::UserPlayer>("templates/user_vehicle_stays.json", {0, 0, 0}, "User");
  Crash crash{r, r.PlaceRival({50, 0, 50}, "Enemy1")};
  r.Frames(2);
  crash.hitter->VehicleMeshController()->OpenVehicle(VehicleType::None);
  auto* rig = user->entity().FindComponent<Players::AnimManager>()->GetAnimator();
  r.Parts(user)->maxCollisionCount = 1;
  ASSERT_TRUE(crash.Into(user));
  ASSERT_TRUE(crash.Away());
  r.Seconds(0.5f);
  EXPECT_EQ(rig->CurrentState(), "Death");
  r.Seconds(0.8f);  // respawned at 1 s
  EXPECT_EQ(rig->CurrentState(), "OnSkateboard");
}

TEST_F(Rider, TheSettersNameTheParametersAfterTheStates) {
  anim->SetAnimTrigger(AnimState::Win);
  EXPECT_TRUE(rig->IsTriggerSet("Win"));
  anim->SetAnimBool(AnimState::OnBike, true);
  EXPECT_TRUE(rig->GetBool("OnBike"));
  anim->SetAnimFloat(AnimState::Walk, 2);   // Walk is a bool: nothing changes
  EXPECT_FALSE(rig->GetBool("Walk"));
  anim->SetAnimTrigger(static_cast<AnimState>(42));  // named "42": the graph has none
  anim->SetSpeedFloat(3);
  anim->SetWalkAnimBool(true);
  anim->SetRunAnim(true);
  EXPECT_EQ(rig->GetFloat("Speed"), 3);
  EXPECT_TRUE(rig->GetBool("Walk"));
  EXPECT_TRUE(rig->GetBool("Run"));
  // Without a controller nothing happens.
  anim->SetAnimator(nullptr);
  anim->SetAnimTrigger(AnimState::Death);
  anim->SetSpeedFloat(5);
  anim->SetWalkAnimBool(false);
  EXPECT_FALSE(rig->IsTriggerSet("Death"));
  EXPECT_TRUE(rig->GetBool("Walk"));
}

}  // namespace
