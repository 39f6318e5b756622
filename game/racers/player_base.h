#pragma once
// The root component of every racer. At its creation it finds the racer's controllers on its own
// entity and from then on hands them out, so the rest of the game reaches a racer's movement,
// vehicle, health, effects, knock-back, progress and break-down through one reference. The
// concrete racers are UserPlayer (the joystick's) and EnemyAI (a rival).
#include "core/entity.h"
#include "core/event.h"
#include "core/fields.h"
#include "game/racers/player_enums.h"
#include "game/racers/racer_event.h"

namespace Collectables::Stack {
class StackManager;
}
namespace Players::VehicleFolder {
class VehicleMeshController;
class VehicleHealthBarController;
class VehicleProgressController;
}  // namespace Players::VehicleFolder

namespace Players {

class PlayerMovement;
class PlayerEffectController;
class PlayerCollisionController;
class PlayerDeathController;

class PlayerBase : public engine::Component {
 public:
  // Raised once, at the end of the creation step.
  engine::Event<> OnPlayerInit;
  // Every RacerEvent of this racer, after its trace line.
  engine::Event<PlayerBase&, const RacerEvent&> OnRacerEvent;

  engine::Ref<engine::Entity> dieMesh;       // the visible body
  engine::Ref<engine::Entity> collectPoint;  // where collected pieces fly

  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("dieMesh", &PlayerBase::dieMesh);
    f.Add("collectPoint", &PlayerBase::collectPoint);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  virtual Players::PlayerTypes PlayerType() const = 0;
  void OnCreate() override;

  Collectables::Stack::StackManager* StackManager() const { return _stackManager; }
  Players::PlayerMovement* PlayerMovement() const { return _playerMovement; }
  VehicleFolder::VehicleMeshController* VehicleMeshController() const { return _vehicleMeshController; }
  VehicleFolder::VehicleHealthBarController* VehicleHealthBarController() const { return _vehicleHealthBarController; }
  Players::PlayerEffectController* PlayerEffectController() const { return _playerEffectController; }
  Players::PlayerCollisionController* PlayerCollisionController() const { return _playerCollisionController; }
  VehicleFolder::VehicleProgressController* VehicleProgressController() const { return _vehicleProgressController; }
  Players::PlayerDeathController* PlayerDeathController() const { return _playerDeathController; }

  // Prints the event's trace line (when tracing) and raises OnRacerEvent.
  void Notify(const RacerEvent& e);

  const std::string& Name() const { return entity().Name(); }

  // Finishing is final: a racer that crossed the finish line is never released again, and
  // neither it nor anybody driving into it takes hits from then on.
  bool IsFinished() const { return _finished; }
  void SetFinished() { _finished = true; }
  // Still racing: not finished, and the level not over (LEVELCOMPLETE or GAMEOVER). Hits count,
  // and a get-up or respawn gives control back, only while this holds.
  bool InRace() const;

 private:
  Collectables::Stack::StackManager* _stackManager = nullptr;
  Players::PlayerMovement* _playerMovement = nullptr;
  VehicleFolder::VehicleMeshController* _vehicleMeshController = nullptr;
  VehicleFolder::VehicleHealthBarController* _vehicleHealthBarController = nullptr;
  Players::PlayerEffectController* _playerEffectController = nullptr;
  Players::PlayerCollisionController* _playerCollisionController = nullptr;
  VehicleFolder::VehicleProgressController* _vehicleProgressController = nullptr;
  Players::PlayerDeathController* _playerDeathController = nullptr;
  bool _finished = false;
};

}  // namespace Players
