/*
 * Passes the racer's pace, stop and release on to the rival's navigation agent and state machine.
 * The hooks work through a cached EnemyAI pointer, looked up again where it may not be set yet,
 * and skip whichever part is missing.
 */
#include "game/rivals/enemy_movement.h"

#include <algorithm>

#include "game/rivals/enemy_ai.h"
#include "game/rivals/enemy_state_machine.h"
#include "nav/navigation_agent.h"

namespace Players::EnemyFolder {

void EnemyMovement::RefreshEnemy() { _enemyAI = dynamic_cast<EnemyAI*>(entity().FindComponent<Players::PlayerBase>()); }

void EnemyMovement::InitialStart() { RefreshEnemy(); }

// Speed 10, SpeedMultiplier 1.5 and VehicleBaseSpeed 2 give 30; a negative product gives 0.
float EnemyMovement::AgentSpeed() const { return std::max(0.0f, speed * (SpeedMultiplier * VehicleBaseSpeed)); }

void EnemyMovement::OnSpeedChange() {
  // The first vehicle switch may come before this component has started.
  RefreshEnemy();
  if (_enemyAI && _enemyAI->NavigationAgent()) _enemyAI->NavigationAgent()->SetSpeed(AgentSpeed());
}

void EnemyMovement::SetNewTarget() {
  // The pace goes first because SetState below runs the search, and with it the new destination,
  // before it returns.
  OnSpeedChange();
  if (_enemyAI && _enemyAI->EnemyStateMachine()) {
    StateMachines::EnemyStateMachine* machine = _enemyAI->EnemyStateMachine();
    machine->SetState(machine->NewSearchForTarget());
  }
}

void EnemyMovement::OnStop() {
  if (!_enemyAI) RefreshEnemy();
  if (!_enemyAI) return;
  // Idle replaces the driving state, so no arrival check can start a new search while the rival is
  // stopped.
  if (StateMachines::EnemyStateMachine* machine = _enemyAI->EnemyStateMachine()) machine->SetState(machine->NewIdleState());
  if (_enemyAI->NavigationAgent()) _enemyAI->NavigationAgent()->SetEnabled(false);
}

void EnemyMovement::OnSetMove() {
  if (!_enemyAI) RefreshEnemy();
  // No state is set here: a rival left idle stays idle until a search is started elsewhere.
  if (_enemyAI && _enemyAI->NavigationAgent()) _enemyAI->NavigationAgent()->SetEnabled(true);
}

}  // namespace Players::EnemyFolder
