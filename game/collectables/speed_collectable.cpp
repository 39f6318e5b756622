/*
 * Gives the first racer to touch it a speed change, then switches itself off; _currentPlayer is
 * both the mark that it is taken and the racer Collect acts on, so it must be set before Collect
 * runs.
 */
#include "game/collectables/speed_collectable.h"

#include <cstdio>

#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"
#include "game/racers/player_effect_controller.h"
#include "game/racers/player_movement.h"
#include "physics/collider.h"

namespace Collectables {

void SpeedCollectable::OnPlayerTriggered(Players::PlayerBase* playerBase) {
  if (_currentPlayer) return;  // taken already, by a racer of the same physics step
  _currentPlayer = playerBase;
  if (auto* collider = entity().FindComponent<engine::Collider>()) collider->SetEnabled(false);
  Collect();
}

void SpeedCollectable::Collect() {
  Players::PlayerBase* racer = _currentPlayer.Get();
  if (!racer) return;
  if (Players::PlayerMovement* movement = racer->PlayerMovement()) movement->SetSpeedMultiplier(speedToAdd);
  // Zero counts as a gain: only a negative speedToAdd passes false.
  if (Players::PlayerEffectController* effects = racer->PlayerEffectController()) effects->OnSpeedChange(speedToAdd >= 0);
  if (Managers::GameTrace::On()) {
    char amount[32];
    // %g drops trailing zeros, so 1.5 is traced as 1.5 and 2.0 as 2.
    std::snprintf(amount, sizeof amount, "%g", static_cast<double>(speedToAdd));
    Managers::GameTrace::Emit("speed " + racer->Name() + " " + amount);
  }
  entity().SetActive(false);
}

}  // namespace Collectables
