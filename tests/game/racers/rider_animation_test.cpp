// The rider's animation as its racer goes, on the fixture rig (the rider graph with one-key
// clips): the catalogue poses the rider OnSkateboard on a skateboard (at (0, 0.3, 0)) and
// OnBicycle on a bicycle (at (0, 0.8, -0.2)).
#include <gtest/gtest.h>

#include "anim/animation_controller.h"
#include "game/racers/anim_manager.h"
#include "game/rivals/player_spawner.h"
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

TEST_F(Rider, SitsWhereTheCatalogueSaysOnEachVehicle) {
  engine::Transform& seat = rig->entity().transform();
  EXPECT_EQ(seat.LocalPosition(), glm::vec3(0, 0.3f, 0));
  user->VehicleMeshController()->OpenVehicle(VehicleType::Bicycle);
  EXPECT_EQ(seat.LocalPosition(), glm::vec3(0, 0.8f, -0.2f));
  user->VehicleMeshController()->OpenVehicle(VehicleType::Skateboard);
  EXPECT_EQ(seat.LocalPosition(), glm::vec3(0, 0.3f, 0));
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

// At the finish (the Track fixture's line at z = 300) the rider walks to its step, then the
// winner plays Win and the other Fail when the podium rises.
TEST(RiderAtTheFinish, WalksToItsStepThenWinsOrFails) {
  Racing r;
  ASSERT_TRUE(r.Load("Track")) << r.g.bootErrors;
  r.Level().PlayerSpawner->enemyCount = 1;
  auto* user = r.PlaceUser({-10, 0, 0});
  auto* rival = r.PlaceRival({10, 0, 0}, "Enemy1");
  r.Frames(2);
  r.Play();
  r.Frames(1);
  rival->PlayerMovement()->Stop(false);
  auto* userRig = user->entity().FindComponent<Players::AnimManager>()->GetAnimator();
  auto* rivalRig = rival->entity().FindComponent<Players::AnimManager>()->GetAnimator();
  r.Seconds(0.5f);
  user->transform().SetPosition({-5, 0, 300});
  r.Frames(3);
  rival->transform().SetPosition({5, 0, 300});
  r.Frames(3);
  EXPECT_TRUE(userRig->GetBool("Walk"));
  EXPECT_FALSE(userRig->GetBool("OnSkateboard"));
  r.Seconds(0.6f);
  EXPECT_EQ(userRig->CurrentState(), "Walk");
  EXPECT_EQ(rivalRig->CurrentState(), "Walk");
  r.Seconds(1.3f);  // both on their steps: the podium rises
  EXPECT_FALSE(userRig->GetBool("Walk"));
  r.Seconds(0.4f);
  EXPECT_EQ(userRig->CurrentState(), "Win");
  EXPECT_EQ(rivalRig->CurrentState(), "Fail");
}

}  // namespace
