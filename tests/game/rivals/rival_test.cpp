// A rival on the Arena level (targets at (0,0,30), (30,0,30), (30,0,0)), driven by its state
// machine and navigation agent. The fixture rival's pace: speed 1 x multiplier x base speed 4.
#include <gtest/gtest.h>

#include <set>

#include "../racers/racing_harness.h"
#include "game/rivals/enemy_movement.h"
#include "game/rivals/enemy_state_machine.h"
#include "game/rivals/enemy_target.h"
#include "nav/navigation_agent.h"

namespace {

using Players::StateMachines::GoToTransform;

class Rival : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(r.Load("Arena")) << r.g.bootErrors;
    rival = r.PlaceRival({0, 0, 0}, "Enemy1");
    r.Frames(2);
    machine = rival->EnemyStateMachine();
    agent = rival->NavigationAgent();
  }
  engine::Entity* Target() {
    auto* goTo = dynamic_cast<GoToTransform*>(machine->CurrentState());
    return goTo ? goTo->Target() : nullptr;
  }
  Racing r;
  Players::EnemyFolder::EnemyAI* rival = nullptr;
  Players::StateMachines::EnemyStateMachine* machine = nullptr;
  engine::NavigationAgent* agent = nullptr;
};

TEST_F(Rival, StandsInTheMenuThenDrivesFromTargetToTarget) {
  r.Seconds(1);
  EXPECT_EQ(machine->CurrentState(), nullptr);
  EXPECT_EQ(rival->transform().Position().z, 0);
  EXPECT_FLOAT_EQ(agent->speed, 4);
  rival->PlayerMovement()->speed = 4;  // 16 units per second, to keep the run short
  rival->PlayerMovement()->ResetSpeedMultiplier();
  r.Play();
  EXPECT_STREQ(machine->stateName, "GoToTransform");
  std::set<engine::Entity*> reached;
  engine::Entity* heading = Target();
  for (int frame = 0; frame < 60 * 30 && reached.size() < 3; ++frame) {
    r.Frames(1);
    if (Target() != heading) {
      // Arrived: within 0.5 of the target across the ground when it drew the next.
      const glm::vec3 d = heading->transform().Position() - rival->transform().Position();
      EXPECT_LT(glm::length(glm::vec2(d.x, d.z)), 0.5f + 16.0f / 60.0f);
      reached.insert(heading);
      heading = Target();
    }
  }
  EXPECT_GE(reached.size(), 2u);
}

TEST_F(Rival, ThePaceFollowsEveryChangeOfTheMultiplier) {
  auto* movement = rival->PlayerMovement();
  movement->SetSpeedMultiplier(0.5f);
  EXPECT_FLOAT_EQ(agent->speed, 6);
  movement->SetSpeedMultiplier(-2);
  EXPECT_FLOAT_EQ(agent->speed, 0) << "never backwards";
  rival->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::Bicycle);
  EXPECT_FLOAT_EQ(agent->speed, 6);
}

// A knocked-back rival idles with its agent off, and picks a new target once it is up again.
TEST_F(Rival, AKnockBackIdlesItAndTheGetUpRetargetsIt) {
  r.Play();
  r.Frames(10);
  Crash crash{r, r.PlaceRival({50, 0, 50}, "Enemy2")};
  r.Frames(1);
  crash.hitter->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
  crash.hitter->PlayerMovement()->Stop(false);  // keep the hitter where it is put
  ASSERT_TRUE(crash.Into(rival));
  ASSERT_TRUE(crash.Away());
  EXPECT_STREQ(machine->stateName, "IdleState");
  EXPECT_FALSE(agent->Enabled());
  r.Seconds(2.1f);
  EXPECT_STREQ(machine->stateName, "GoToTransform");
  EXPECT_TRUE(agent->Enabled());
  EXPECT_TRUE(agent->Destination().has_value());
}

// Broken down during its knock-back, a rival picks no target at the get-up but at its respawn.
TEST_F(Rival, ABrokenDownRivalRetargetsAtItsRespawn) {
  r.Play();
  r.Parts(rival)->maxCollisionCount = 1;
  rival->PlayerDeathController()->resetDelay = {3, 3};
  Crash crash{r, r.PlaceRival({50, 0, 50}, "Enemy2")};
  r.Frames(1);
  crash.hitter->VehicleMeshController()->OpenVehicle(Players::VehicleFolder::VehicleType::None);
  crash.hitter->PlayerMovement()->Stop(false);
  ASSERT_TRUE(crash.Into(rival));
  ASSERT_TRUE(crash.Away());
  r.Seconds(2.5f);
  EXPECT_STREQ(machine->stateName, "IdleState");
  EXPECT_FALSE(agent->Enabled());
  r.Seconds(0.6f);
  EXPECT_EQ(r.Trace("respawn"), std::vector<std::string>{"respawn Enemy1"});
  EXPECT_STREQ(machine->stateName, "GoToTransform");
  EXPECT_TRUE(agent->Enabled());
  EXPECT_TRUE(r.Driving(rival));
}

TEST_F(Rival, TheEndOfTheLevelStopsIt) {
  r.Play();
  r.Frames(10);
  r.g.GM().SetState(GameStates::GAMEOVER);
  EXPECT_STREQ(machine->stateName, "IdleState");
  EXPECT_FALSE(agent->Enabled());
  EXPECT_FALSE(rival->PlayerMovement()->CanMove);
}

}  // namespace
