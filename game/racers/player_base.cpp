/*
 * Gathers a racer's controllers when it is created, answers whether the racer still counts as
 * racing, and passes its events on. Other components reach each other through the pointers cached
 * here, so these must be filled before anyone uses them. The race check combines the racer's own
 * finished flag with the state held by the game manager.
 */
#include "game/racers/player_base.h"

#include "game/collectables/stack/user_stack_manager.h"
#include "game/core/field_rules.h"
#include "game/flow/game_manager.h"
#include "game/racers/player_collision_controller.h"
#include "game/racers/player_death_controller.h"
#include "game/racers/player_effect_controller.h"
#include "game/racers/player_movement.h"
#include "game/racers/racer_trace.h"
#include "game/vehicles/vehicle_health_bar_controller.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_progress_controller.h"

namespace Players {

void PlayerBase::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(dieMesh, "dieMesh", issues);
  Utilities::RequireSet(collectPoint, "collectPoint", issues);
}

void PlayerBase::OnCreate() {
  engine::Entity& e = entity();
  _stackManager = e.FindComponent<Collectables::Stack::UserStackManager>();
  _playerMovement = e.FindComponent<Players::PlayerMovement>();
  _vehicleMeshController = e.FindComponent<VehicleFolder::VehicleMeshController>();
  _vehicleHealthBarController = e.FindComponent<VehicleFolder::VehicleHealthBarController>();
  _playerEffectController = e.FindComponent<Players::PlayerEffectController>();
  _playerCollisionController = e.FindComponent<Players::PlayerCollisionController>();
  _vehicleProgressController = e.FindComponent<VehicleFolder::VehicleProgressController>();
  _playerDeathController = e.FindComponent<Players::PlayerDeathController>();
  // Raised last, so that listeners already find the controller pointers filled in.
  OnPlayerInit.Raise();
}

// The racer's own finish decides first, whatever the level's state. Without a game manager the
// state counts as MENU, which is neither of the two ending states, so an unfinished racer is in
// the race.
bool PlayerBase::InRace() const {
  if (_finished) return false;
  const Managers::GameManager* gm = Managers::GameManager::Instance();
  const GameStates state = gm ? gm->GameState() : GameStates::MENU;
  return state != GameStates::LEVELCOMPLETE && state != GameStates::GAMEOVER;
}

void PlayerBase::Notify(const RacerEvent& e) {
  // Tracing comes first, so if a listener reacts by notifying again, the trace still shows the
  // cause before its consequence.
  TraceRacerEvent(*this, e);
  OnRacerEvent.Raise(*this, e);
}

}  // namespace Players
