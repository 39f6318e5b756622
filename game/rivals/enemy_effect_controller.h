#pragma once
// A rival's particle effects: the racer's, under a type of its own.
#include "game/racers/player_effect_controller.h"

namespace Players::EnemyFolder {

class EnemyEffectController : public PlayerEffectController {
 public:
  static void DeclareFields(engine::FieldList<EnemyEffectController>& f) { PlayerEffectController::DeclareFields(f); }
};

}  // namespace Players::EnemyFolder
