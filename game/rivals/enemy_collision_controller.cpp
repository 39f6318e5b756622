/*
 * Hands the end of a knock-back to EnemyMovement::SetNewTarget; a racer without a movement of that
 * type is left as it is.
 */
#include "game/rivals/enemy_collision_controller.h"

#include "game/racers/player_base.h"
#include "game/rivals/enemy_movement.h"

namespace Players::EnemyFolder {

void EnemyCollisionController::OnResetPhysics() {
  if (auto* movement = dynamic_cast<EnemyMovement*>(PlayerBase ? PlayerBase->PlayerMovement() : nullptr)) {
    movement->SetNewTarget();
  }
}

}  // namespace Players::EnemyFolder
