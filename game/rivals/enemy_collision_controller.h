#pragma once
// A rival's knock-back: once it is over, the rival re-applies its pace and picks a new target.
#include "game/racers/player_collision_controller.h"

namespace Players::EnemyFolder {

class EnemyCollisionController : public PlayerCollisionController {
 public:
  static void DeclareFields(engine::FieldList<EnemyCollisionController>& f) { PlayerCollisionController::DeclareFields(f); }
  void OnResetPhysics() override;
};

}  // namespace Players::EnemyFolder
