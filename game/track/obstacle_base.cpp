#include "game/track/obstacle_base.h"

#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"
#include "game/racers/player_movement.h"

void ObstacleBase::OnPlayerEnter(Players::PlayerBase* playerBase) {
  if (Players::PlayerMovement* movement = playerBase->PlayerMovement()) movement->SetSpeedMultiplier(-speedReduceValue);
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("obstacle " + playerBase->Name() + " " + Kind());
}

void ObstacleBase::OnPlayerExit(Players::PlayerBase* playerBase) {
  if (Players::PlayerMovement* movement = playerBase->PlayerMovement()) movement->SetSpeedMultiplier(speedReduceValue);
}
