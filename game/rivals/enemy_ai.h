#pragma once
// A computer-driven rival: a racer driven by its navigation agent toward destinations its state
// machine picks.
#include "game/racers/player_base.h"

namespace engine {
class NavigationAgent;
}
namespace Players::StateMachines {
class EnemyStateMachine;
}

namespace Players::EnemyFolder {

class EnemyAI : public PlayerBase {
 public:
  static void DeclareFields(engine::FieldList<EnemyAI>& f) { PlayerBase::DeclareFields(f); }

  Players::PlayerTypes PlayerType() const override { return Players::PlayerTypes::Enemy; }
  void OnCreate() override;

  engine::NavigationAgent* NavigationAgent() const { return _navigationAgent; }
  StateMachines::EnemyStateMachine* EnemyStateMachine() const { return _enemyStateMachine; }

 private:
  engine::NavigationAgent* _navigationAgent = nullptr;
  StateMachines::EnemyStateMachine* _enemyStateMachine = nullptr;
};

}  // namespace Players::EnemyFolder
