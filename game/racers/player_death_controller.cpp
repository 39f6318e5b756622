/*
 * Takes a racer out of play and brings it back in timed steps: Die() switches things off and
 * schedules ResetPlayer(), which restores the racer and schedules ResetVehicleParts(). Busy flags
 * link these steps to other components: the collision controller's flag holds off a get-up, and
 * the parts' flags outlast the respawn. What ResetPlayer() restores depends on the race at the
 * moment the delay ends, not at the break-down.
 */
#include "game/racers/player_death_controller.h"

#include "core/log.h"
#include "core/random.h"
#include "game/core/field_rules.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/racers/player_effect_controller.h"
#include "game/racers/player_movement.h"
#include "game/rivals/player_spawner.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_part_parent.h"

namespace Players {

void PlayerDeathController::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(collectCollider, "collectCollider", issues);
  // Comparing this way round also rejects NaN in either bound. Equal bounds are allowed and give a
  // fixed delay.
  if (!(resetDelay.x >= 0 && resetDelay.y >= resetDelay.x)) {
    issues.push_back({"resetDelay", "must be a range [shortest, longest] with 0 <= shortest <= longest"});
  }
}

void PlayerDeathController::OnCreate() {
  PlayerBase = entity().FindComponent<Players::PlayerBase>();
  _parts.reserve(16);
}

// Searches the descendants again on each call, so the flag goes to the parts that are there now,
// not to a list remembered from an earlier vehicle. Clearing the vector keeps its storage for
// reuse.
void PlayerDeathController::SetPartsBusy(bool busy) {
  _parts.clear();
  entity().FindComponentsInDescendants(_parts);
  for (VehicleFolder::VehiclePartParent* p : _parts) p->IsBusy = busy;
}

void PlayerDeathController::Die() {
  if (PlayerBase && PlayerBase->PlayerMovement()) PlayerBase->PlayerMovement()->Stop(false);
  if (PlayerBase && PlayerBase->PlayerEffectController()) PlayerBase->PlayerEffectController()->OnVehicleChange();
  SetPartsBusy(true);
  if (PlayerBase && PlayerBase->dieMesh) PlayerBase->dieMesh->SetActive(false);
  if (collectCollider) collectCollider->SetEnabled(false);
  // Makes a knock-back's get-up that falls due during the break-down return early, so it cannot
  // hand back control before the respawn.
  if (PlayerBase && PlayerBase->PlayerCollisionController()) PlayerBase->PlayerCollisionController()->IsBusy = true;
  // A reset still pending from the last respawn must not clear the flags just set.
  CancelScheduled(&PlayerDeathController::ResetVehicleParts);
  // With resetDelay (1, 3), the respawn comes between 1 and 3 seconds from now.
  Schedule(&PlayerDeathController::ResetPlayer, engine::Random::Range(resetDelay.x, resetDelay.y));
  if (PlayerBase) PlayerBase->Notify({.kind = RacerEventKind::Break});
}

void PlayerDeathController::ResetPlayer() {
  // The racer may have finished between the break-down and this call; moving it to a spawn point
  // would then take it away from its place at the finish.
  if (PlayerBase && PlayerBase->IsFinished()) {
    RepairOnTheSpot();
    return;
  }
  // Each link from the game manager to the spawn point may be missing. That ends in a null point,
  // which is logged, and the respawn goes on at the current position.
  LevelInfo* level = Managers::GameManager::Instance() ? Managers::GameManager::Instance()->levelInfo.Get() : nullptr;
  Players::PlayerSpawner* spawner = level ? level->PlayerSpawner.Get() : nullptr;
  engine::Entity* point = spawner ? spawner->GetRandomSpawnPoint() : nullptr;
  if (point) {
    transform().SetPosition(point->transform().Position());
  } else {
    engine::Log::Error("Respawn of " + entity().Name() + ": the level has no racer spawner with spawn points; it respawns where it broke down");
  }
  if (PlayerBase && PlayerBase->dieMesh) PlayerBase->dieMesh->SetActive(true);
  // Listeners hear this once the racer is in place and visible, but before its vehicle is reopened
  // and control returns.
  if (PlayerBase) PlayerBase->Notify({.kind = RacerEventKind::Respawn});
  if (PlayerBase && PlayerBase->VehicleMeshController()) {
    VehicleFolder::VehicleMeshController* vehicles = PlayerBase->VehicleMeshController();
    // Opening the type it already has renews the vehicle without changing its kind; with no
    // current vehicle there is nothing to reopen.
    if (VehicleFolder::VehicleMesh* current = vehicles->CurrentVehicle()) vehicles->OpenVehicle(current->VehicleType());
  }
  if (PlayerCollisionController* collision = PlayerBase ? PlayerBase->PlayerCollisionController() : nullptr) {
    collision->IsBusy = false;
    // Drive as a kinematic trigger volume again, also when the knock-back's get-up ran while
    // the racer was broken down and so restored nothing.
    collision->UpdateComponents(true);
  }
  if (collectCollider) collectCollider->SetEnabled(true);
  // Scheduled ahead of the race check below, so the parts' flags are cleared even when the level
  // is over and control is withheld.
  Schedule(&PlayerDeathController::ResetVehicleParts, kResetVehiclePartsDelay);
  if (PlayerBase && !PlayerBase->InRace()) return;  // the level is over: it stands where it came back
  if (PlayerBase && PlayerBase->PlayerMovement()) PlayerBase->PlayerMovement()->SetNormalMove();
  OnResetPlayer();
}

void PlayerDeathController::RepairOnTheSpot() {
  // Matters when this is called directly while a respawn is pending: the later ResetPlayer() would
  // find the racer finished and repair it again, with a second Respawn event.
  CancelScheduled(&PlayerDeathController::ResetPlayer);
  if (PlayerBase && PlayerBase->dieMesh) PlayerBase->dieMesh->SetActive(true);
  if (PlayerBase) PlayerBase->Notify({.kind = RacerEventKind::Respawn});
  if (PlayerBase && PlayerBase->VehicleMeshController()) {
    VehicleFolder::VehicleMeshController* vehicles = PlayerBase->VehicleMeshController();
    if (VehicleFolder::VehicleMesh* current = vehicles->CurrentVehicle()) vehicles->OpenVehicle(current->VehicleType());
  }
  // Unlike ResetPlayer(), this leaves the colliders, the body's physics and the movement as they
  // are, since a finished racer is not to drive on.
  if (PlayerBase && PlayerBase->PlayerCollisionController()) PlayerBase->PlayerCollisionController()->IsBusy = false;
}

void PlayerDeathController::ResetVehicleParts() { SetPartsBusy(false); }

}  // namespace Players
