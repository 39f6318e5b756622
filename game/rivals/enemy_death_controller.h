#pragma once
// A rival's break-down: once respawned, the rival searches for a new target.
#include "game/racers/player_death_controller.h"

namespace Players::EnemyFolder {

class EnemyDeathController : public PlayerDeathController {
 public:
  static void DeclareFields(engine::FieldList<EnemyDeathController>& f) { PlayerDeathController::DeclareFields(f); }
  void OnResetPlayer() override;
};

}  // namespace Players::EnemyFolder
