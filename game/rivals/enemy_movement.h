#pragma once
// A rival's movement: its navigation agent drives it at speed x SpeedMultiplier x
// VehicleBaseSpeed (never below 0), re-applied at every pace change; stopping idles its state
// machine and switches the agent off, releasing switches it on again.
#include "game/racers/player_movement.h"

namespace Players::EnemyFolder {

class EnemyAI;

class EnemyMovement : public PlayerMovement {
 public:
  static void DeclareFields(engine::FieldList<EnemyMovement>& f) { PlayerMovement::DeclareFields(f); }

  void InitialStart() override;
  void OnSpeedChange() override;
  void OnStop() override;
  void OnSetMove() override;

  // Re-applies the pace and picks a new destination.
  void SetNewTarget();
  float AgentSpeed() const;

 private:
  void RefreshEnemy();
  EnemyAI* _enemyAI = nullptr;
};

}  // namespace Players::EnemyFolder
