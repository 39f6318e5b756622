/*
 * Keeps the rival driving from target to target. A search state draws a target in its start hook
 * and at once switches to a drive state, which gives the navigation agent the position and checks
 * each frame for arrival, then starts a new search. Entering GAME begins the loop.
 */
#include "game/rivals/enemy_state_machine.h"

#include <glm/glm.hpp>

#include "core/log.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/rivals/enemy_ai.h"
#include "game/rivals/enemy_target.h"
#include "game/rivals/enemy_target_parent.h"
#include "nav/navigation_agent.h"

namespace Players::StateMachines {

void EnemyStateMachine::OnCreate() { EnemyAI = entity().FindComponent<EnemyFolder::EnemyAI>(); }

void EnemyStateMachine::OnEnable() { Managers::GameStateEvent::OnGameStateChange.Subscribe(Callback()); }

void EnemyStateMachine::OnDisable() { Managers::GameStateEvent::OnGameStateChange.Unsubscribe(Callback()); }

void EnemyStateMachine::StateChanged(GameStates state) {
  if (state == GameStates::GAME) SetStartState();
}

void SearchForTarget::DoOnStateStart() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr;
  EnemyFolder::EnemyTargetParent* targets = level ? level->enemyTargetParent.Get() : nullptr;
  // Null excludes nothing, so the target just reached may be drawn again.
  _target = targets ? targets->GetRandomTarget(nullptr) : nullptr;
  if (!_target) {
    engine::Log::Error((EnemyAI ? EnemyAI->entity().Name() : std::string("A rival")) +
                       " has no target to drive to: the level has no enemy target parent with targets");
    // The search stays current with an empty DoState, so no destination is set until another state
    // is made current.
    return;
  }
  if (EnemyAI && EnemyAI->EnemyStateMachine()) {
    StateMachines::EnemyStateMachine* machine = EnemyAI->EnemyStateMachine();
    // Runs inside the SetState that started this search. The outer call reads the current state
    // again afterwards, so it stores the name of the drive state, not of this one.
    machine->SetState(machine->NewGoToTransform(&_target->entity()));
  }
}

void GoToTransform::DoOnStateStart() {
  engine::Entity* target = _target.Get();
  if (EnemyAI && EnemyAI->NavigationAgent() && target) {
    // Sent once per state: if the target moves later the agent keeps this destination, while
    // DoState measures to the current position.
    EnemyAI->NavigationAgent()->SetDestination(target->transform().Position());
  }
}

void GoToTransform::DoState() {
  engine::Entity* target = _target.Get();
  if (!EnemyAI || !target) return;
  const glm::vec3 a = target->transform().Position();
  const glm::vec3 b = EnemyAI->transform().Position();
  const float dx = a.x - b.x, dz = a.z - b.z;
  // Height is ignored and squares are compared: dx 0.3 and dz 0.3 give 0.18, below 0.25, so the
  // rival has arrived.
  if (dx * dx + dz * dz < _arriveThreshold * _arriveThreshold && EnemyAI->EnemyStateMachine()) {
    StateMachines::EnemyStateMachine* machine = EnemyAI->EnemyStateMachine();
    machine->SetState(machine->NewSearchForTarget());
  }
}

}  // namespace Players::StateMachines
