/*
 * Switches a racer between the vehicle bodies found below its child entities. Creation collects
 * the bodies and hides them; OpenVehicle then hides the current one, checks that the catalogue and
 * the racer both know the new type, and sets speed, body and health bar before it restarts
 * progress and sends the event. _vehicles and _shownBefore run in parallel by index, and
 * _currentVehicle remembers the body to hide at the next switch.
 */
#include "game/vehicles/vehicle_mesh_controller.h"

#include "core/log.h"
#include "core/world.h"
#include "game/racers/player_base.h"
#include "game/racers/player_effect_controller.h"
#include "game/racers/player_movement.h"
#include "game/vehicles/vehicle_health_bar_controller.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "game/vehicles/vehicle_progress_controller.h"

namespace Players::VehicleFolder {

// Without a catalogue the check stops at once, since the later checks all read it. The rest
// compares three sources by type: the racer's bodies, the catalogue and, where the racer has one,
// the progress asset.
void VehicleMeshController::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!vehicleAttributeParent) {
    issues.push_back({"vehicleAttributeParent", "must be set"});
    return;
  }
  vehicleAttributeParent->Validate("vehicleAttributeParent", issues);
  if (startVehicleType != VehicleType::None && !vehicleAttributeParent->GetVehicleAttributeByType(startVehicleType)) {
    issues.push_back({"startVehicleType", "the catalogue has no entry for " +
                                              std::string(engine::EnumToString(startVehicleType))});
  }
  // Every body the racer can ride needs its catalogue entry and, for growth, its progress record.
  std::vector<VehicleMesh*> bodies;
  for (engine::Entity* child : entity().Children()) child->FindComponentsInDescendants(bodies, true);
  const auto* progress = entity().FindComponent<VehicleProgressController>();
  // A start type of None shows no vehicle, so it needs no body and counts as satisfied from the
  // outset.
  bool hasStartBody = startVehicleType == VehicleType::None;
  for (const VehicleMesh* body : bodies) {
    const std::string type(engine::EnumToString(body->type));
    hasStartBody = hasStartBody || body->type == startVehicleType;
    if (body->type == VehicleType::None) continue;
    if (!vehicleAttributeParent->GetVehicleAttributeByType(body->type)) {
      issues.push_back({"vehicleAttributeParent", "no catalogue entry for the racer's " + type + " body"});
    }
    if (progress && progress->vehicleProgressAttribute && !progress->vehicleProgressAttribute->Find(body->type)) {
      issues.push_back({"vehicleAttributeParent", "the progress asset has no record for the racer's " + type + " body"});
    }
  }
  if (!hasStartBody) {
    issues.push_back({"startVehicleType", "the racer has no vehicle body of type " +
                                              std::string(engine::EnumToString(startVehicleType))});
  }
}

void VehicleMeshController::OnCreate() {
  _playerBase = entity().FindComponent<Players::PlayerBase>();
  _vehicles.clear();
  for (engine::Entity* child : entity().Children()) child->FindComponentsInDescendants(_vehicles);
  // Every body is made now, hidden, then shown and hidden once before anything else runs: its
  // components are created here, at the racer's creation, so that the first show of a type in
  // the middle of a race creates and allocates nothing.
  for (VehicleMesh* v : _vehicles) v->entity().SetActive(false);
  for (VehicleMesh* v : _vehicles) {
    v->entity().SetActive(true);
    v->entity().SetActive(false);
  }
  // Set after the warm-up above, which therefore does not count as a showing: the first real show
  // of a body skips Refit.
  _shownBefore.assign(_vehicles.size(), 0);
}

// Returns the first body of the type, or null. SetPlayerMesh searches in the same order, so with
// two bodies of one type both settle on the same one.
VehicleMesh* VehicleMeshController::TemplateOf(VehicleType type) const {
  for (VehicleMesh* v : _vehicles) {
    if (v->type == type) return v;
  }
  return nullptr;
}

// The old body is hidden before the new type is checked, so None, a missing catalogue entry or a
// missing body all leave the racer with no vehicle shown, its speed and progress untouched and no
// VehicleOpened event sent. Opening the type already shown is a full restart: the body is hidden,
// refitted and shown again.
void VehicleMeshController::OpenVehicle(VehicleType type) {
  if (_playerBase && _playerBase->PlayerEffectController()) _playerBase->PlayerEffectController()->OnVehicleChange();
  if (VehicleMesh* shown = _currentVehicle.Get(); shown && !shown->IsDestroying()) shown->entity().SetActive(false);
  if (type == VehicleType::None) return;
  const VehicleAttribute* a = vehicleAttributeParent ? vehicleAttributeParent->GetVehicleAttributeByType(type) : nullptr;
  if (!a) {
    engine::Log::Error(entity().Name() + ": the vehicle catalogue has no entry for " +
                       std::string(engine::EnumToString(type)) + "; no vehicle is shown");
    return;
  }
  if (!TemplateOf(type)) {
    engine::Log::Error(entity().Name() + ": the racer has no vehicle body of type " +
                       std::string(engine::EnumToString(type)) + "; no vehicle is shown");
    return;
  }
  // Both lookups have succeeded by now, so nothing is half switched. The event goes last, when
  // speed, body and progress already belong to the new vehicle.
  SetPlayerSpeed(*a);
  SetPlayerMesh(*a);
  if (_playerBase && _playerBase->VehicleProgressController()) _playerBase->VehicleProgressController()->OnVehicleChange(type);
  if (_playerBase) _playerBase->Notify({.kind = RacerEventKind::VehicleOpened, .vehicle = type});
}

// The multiplier is reset along with the base speed, so a boost or slowdown from the previous
// vehicle does not carry over. A racer without a movement component is left alone.
void VehicleMeshController::SetPlayerSpeed(const VehicleAttribute& vehicleAttribute) {
  if (!_playerBase || !_playerBase->PlayerMovement()) return;
  _playerBase->PlayerMovement()->ResetSpeedMultiplier();
  _playerBase->PlayerMovement()->SetVehicleBaseSpeed(vehicleAttribute.baseSpeed);
}

void VehicleMeshController::SetPlayerMesh(const VehicleAttribute& vehicleAttribute) {
  // Searches by index rather than through TemplateOf because the same index is needed for
  // _shownBefore.
  size_t i = 0;
  while (i < _vehicles.size() && _vehicles[i]->type != vehicleAttribute.vehicleType) ++i;
  if (i == _vehicles.size()) return;
  VehicleMesh* body = _vehicles[i];
  // The refit has to come before GetHealth is read below. A body that took 3 of 3 hits would
  // otherwise put 0 on the bar; with its count cleared it gives 1 - 0/3 = 1.
  if (_shownBefore[i]) body->Refit();
  _shownBefore[i] = 1;
  body->entity().SetActive(true);
  _currentVehicle = body;
  if (auto* bar = entity().FindComponent<VehicleHealthBarController>()) {
    bar->SetActivate(true);
    bar->SetValue(body->GetHealth());
  }
}

}  // namespace Players::VehicleFolder
