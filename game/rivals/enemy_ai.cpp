/*
 * Looks up the rival's navigation agent and state machine once, at creation; either pointer is
 * null when the component is missing.
 */
#include "game/rivals/enemy_ai.h"

#include "game/rivals/enemy_state_machine.h"
#include "nav/navigation_agent.h"

namespace Players::EnemyFolder {

void EnemyAI::OnCreate() {
  PlayerBase::OnCreate();
  _navigationAgent = entity().FindComponent<engine::NavigationAgent>();
  _enemyStateMachine = entity().FindComponent<StateMachines::EnemyStateMachine>();
}

}  // namespace Players::EnemyFolder
