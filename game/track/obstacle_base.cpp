/*
 * Slows a racer on entry and undoes exactly that on exit, using one _slowed entry per racer to
 * pair the two calls.
 */
#include "game/track/obstacle_base.h"

#include <algorithm>

#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"
#include "game/racers/player_movement.h"

void ObstacleBase::OnPlayerEnter(Players::PlayerBase* playerBase) {
  if (Players::PlayerMovement* movement = playerBase->PlayerMovement()) {
    movement->SetSpeedMultiplier(-speedReduceValue);
    // Entries of racers that no longer exist are dropped here, since no exit will remove them.
    std::erase_if(_slowed, [](const Slowed& s) { return !s.racer; });
    _slowed.push_back({engine::Ref<Players::PlayerBase>(playerBase), movement->MultiplierResets()});
  }
  if (Managers::GameTrace::On()) Managers::GameTrace::Emit("obstacle " + playerBase->Name() + " " + Kind());
}

void ObstacleBase::OnPlayerExit(Players::PlayerBase* playerBase) {
  auto it = std::find_if(_slowed.begin(), _slowed.end(), [playerBase](const Slowed& s) { return s.racer.Get() == playerBase; });
  if (it == _slowed.end()) return;
  const uint32_t resets = it->resets;
  _slowed.erase(it);
  Players::PlayerMovement* movement = playerBase->PlayerMovement();
  // A racer slowed at reset count 2 that leaves at 3 gets nothing back; adding the value would
  // make it too fast.
  if (movement && movement->MultiplierResets() == resets) movement->SetSpeedMultiplier(speedReduceValue);
}
