/*
 * Makes a new search state current after a respawn, which draws a target at once; a racer that is
 * no EnemyAI or has no state machine is skipped.
 */
#include "game/rivals/enemy_death_controller.h"

#include "game/rivals/enemy_ai.h"
#include "game/rivals/enemy_state_machine.h"

namespace Players::EnemyFolder {

void EnemyDeathController::OnResetPlayer() {
  auto* enemy = dynamic_cast<EnemyAI*>(PlayerBase);
  if (!enemy || !enemy->EnemyStateMachine()) return;
  StateMachines::EnemyStateMachine* machine = enemy->EnemyStateMachine();
  machine->SetState(machine->NewSearchForTarget());
}

}  // namespace Players::EnemyFolder
