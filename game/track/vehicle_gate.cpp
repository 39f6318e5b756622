/*
 * Gives a racer the gate's vehicle, or none for an empty gate, and then closes the gate for good.
 * OnPlayerTriggered filters out touches that must not use the gate up, marks the gate and the
 * racer's row, opens the vehicle and lets a rival choose its next target. _isBusy is what the row
 * reads when it looks for open gates, so it has to be set before that choice.
 */
#include "game/track/vehicle_gate.h"

#include "core/world.h"
#include "game/flow/game_trace.h"
#include "game/racers/player_base.h"
#include "game/rivals/enemy_ai.h"
#include "game/rivals/enemy_movement.h"
#include "game/track/gate_group.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "physics/collider.h"
#include "tween/tweens.h"

namespace {
void NewTargetIfRival(Players::PlayerBase& racer) {
  // An exact type match: classes derived from EnemyAI are left out.
  if (typeid(racer) != typeid(Players::EnemyFolder::EnemyAI)) return;
  if (auto* movement = dynamic_cast<Players::EnemyFolder::EnemyMovement*>(racer.PlayerMovement())) movement->SetNewTarget();
}
}  // namespace

void VehicleGate::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!isEmptyGate && vehicleType == Players::VehicleFolder::VehicleType::None) {
    issues.push_back({"vehicleType", "a gate that is not empty needs a real vehicle type"});
  }
  if (!entity().FindComponentUpward<GateGroup>()) {
    issues.push_back({"", "a vehicle gate must lie under a GateGroup (its row)"});
  }
}

void VehicleGate::OnCreate() {
  PlayerInteractableBase::OnCreate();
  _gateGroup = entity().FindComponentUpward<GateGroup>();
}

void VehicleGate::OnPlayerTriggered(Players::PlayerBase* playerBase) {
  if (_isBusy) return;  // used once: closed for everybody, also for a racer of the same step
  Players::VehicleFolder::VehicleMeshController* vehicles = playerBase->VehicleMeshController();
  const Players::VehicleFolder::VehicleMesh* current = vehicles ? vehicles->CurrentVehicle() : nullptr;
  // A racer already on this vehicle passes without using the gate: it stays open for others, and
  // the racer is not entered in the row's list.
  if (current && current->VehicleType() == vehicleType) {
    NewTargetIfRival(*playerBase);
    return;
  }
  GateGroup* group = _gateGroup.Get();
  if (group && group->IsPlayerOnList(playerBase)) return;
  // Set before the event is raised, so listeners already find the gate closed.
  _isBusy = true;
  OnVehicleGateTriggered.Raise(this, playerBase);
  if (group) group->AddPlayerToList(playerBase);
  if (Managers::GameTrace::On()) {
    const auto given = isEmptyGate ? Players::VehicleFolder::VehicleType::None : vehicleType;
    Managers::GameTrace::Emit("gate " + playerBase->Name() + " " + std::string(engine::EnumToString(given)));
  }
  if (!isEmptyGate && vehicles) vehicles->OpenVehicle(vehicleType);
  NewTargetIfRival(*playerBase);
  CloseGate();
}

void VehicleGate::CloseGate() {
  // The collider goes off at once, while the entity stays active until the shrinking ends so that
  // the closing can be seen.
  if (auto* collider = entity().FindComponent<engine::Collider>()) collider->SetEnabled(false);
  if (gateUpperPart) gateUpperPart->SetActive(false);
  // The gate may be destroyed during the tween, so the callback holds a ref and checks it.
  engine::Ref<engine::Entity> gate(&entity());
  engine::Tweens::Of(world()).ScaleX(transform(), 0.0f, closeTime).SetEase(closeEase).OnComplete([gate] {
    if (gate) gate->SetActive(false);
  });
}
