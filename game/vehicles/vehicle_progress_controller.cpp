/*
 * Counts collected pieces for the current vehicle and turns the count into racer scale, progress
 * bar and camera offset. When the count reaches the vehicle's piece count, ChangeVehicle asks the
 * mesh controller for the successor, and a successful switch comes back through OnVehicleChange,
 * which restarts the count. Size, piece count and camera values are looked up by
 * _currentVehicleType, so that field must be set before anything is refreshed.
 */
#include "game/vehicles/vehicle_progress_controller.h"

#include <algorithm>
#include <typeinfo>

#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/racers/camera_follow.h"
#include "game/racers/player_base.h"
#include "game/racers/user_player.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_progress_ui_controller.h"
#include "game/vehicles/vehicle_scale_controller.h"

namespace Players::VehicleFolder {

void VehicleProgressController::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (!vehicleProgressAttribute) {
    issues.push_back({"vehicleProgressAttribute", "must be set"});
    return;
  }
  vehicleProgressAttribute->Validate("vehicleProgressAttribute", issues);
}

void VehicleProgressController::OnCreate() {
  _playerBase = entity().FindComponent<Players::PlayerBase>();
  _vehicleProgressUIController = entity().FindComponent<VehicleProgressUIController>();
  _vehicleScaleController = entity().FindComponent<VehicleScaleController>();
}

// Compares the exact type, so a class derived from UserPlayer would not count as the user. The
// null test must stay in front, because typeid on a dereferenced null pointer throws.
bool VehicleProgressController::IsUser() const {
  return _playerBase && typeid(*_playerBase) == typeid(Players::UserPlayer);
}

// Points into the asset, not to a copy; null when there is no asset or no record of the current
// type.
const VehicleProgressStruct* VehicleProgressController::Record() const {
  return vehicleProgressAttribute ? vehicleProgressAttribute->Find(_currentVehicleType) : nullptr;
}

float VehicleProgressController::Fraction() const {
  // A vehicle with no piece count (no record) counts as empty rather than dividing by zero.
  return _maxAmount > 0 ? std::clamp(_currentProgress / _maxAmount, 0.0f, 1.0f) : 0.0f;
}

void VehicleProgressController::UpdateProgress() {
  _currentProgress += 1;
  // Reached on the last vehicle, where the count is not restarted, and on a vehicle with a piece
  // count of 0, whose first piece already makes 1 > 0.
  if (_currentProgress > _maxAmount) return;
  // The count rises by 1, so equality is met for whole piece counts: with 3, pieces one and two
  // refresh the display and the third evolves. The return skips a second refresh, as a successful
  // switch has already done it through OnVehicleChange.
  if (_currentProgress == _maxAmount) {
    ChangeVehicle();
    return;
  }
  UpdateScale();
  UpdateProgressText();
  if (IsUser()) UpdateCamera();
}

void VehicleProgressController::ChangeVehicle() {
  // Read in place: a copy of the record copies its icon reference, a heap block.
  const VehicleProgressStruct* r = Record();
  // Taken before OpenVehicle, which changes _currentVehicleType and with it what Record() returns.
  const VehicleType nextType = r ? r->nextVehicleType : VehicleType::None;
  if (nextType != VehicleType::None) {
    if (_playerBase && _playerBase->VehicleMeshController()) _playerBase->VehicleMeshController()->OpenVehicle(nextType);
    if (IsUser() && _vehicleProgressUIController) {
      // The asset is known to be set here, because a successor other than None was read from one
      // of its records.
      if (const VehicleProgressStruct* next = vehicleProgressAttribute->Find(nextType)) {
        _vehicleProgressUIController->SetNextVehicleImage(next->vehicleIcon);
      } else {
        _vehicleProgressUIController->SetNextVehicleImage({});
      }
    }
  } else if (IsUser() && _vehicleProgressUIController) {
    // End of the chain: the vehicle stays as it is and the user's display of a next vehicle is
    // switched off.
    _vehicleProgressUIController->DeactivateNextVehicleParent();
  }
}

void VehicleProgressController::OnVehicleChange(VehicleType type) {
  // Type, count and maximum are set before the refreshes that read them. With the count at 0 the
  // racer gets minScale, an empty bar and, for the user, startCamOffset.
  _currentVehicleType = type;
  _currentProgress = 0;
  _maxAmount = vehicleProgressAttribute ? vehicleProgressAttribute->GetNextCarCountByType(type) : 0.0f;
  UpdateScale();
  UpdateProgressText();
  if (IsUser()) UpdateCamera();
}

void VehicleProgressController::UpdateScale() {
  // Without a record of the vehicle the racer keeps its size (a zero scale would make it vanish
  // and leave its colliders without extent); the check reports the missing record.
  const VehicleProgressStruct* r = Record();
  if (!_vehicleScaleController || !r) return;
  // Linear between the two scales: from 1 to 2, with 5 of 10 pieces collected, the scale is 1.5.
  _vehicleScaleController->UpdateScale(r->minScale + (r->maxScale - r->minScale) * Fraction());
}

void VehicleProgressController::UpdateProgressText() {
  if (!_vehicleProgressUIController) return;
  // Not clamped like Fraction(), but the calls in this class come with a count of 0 or one below
  // the maximum, so the value stays under 1.
  _vehicleProgressUIController->UpdateProgressText(_maxAmount > 0 ? _currentProgress / _maxAmount : 0.0f);
}

// Does not check for the user itself; the callers do, so that other racers leave the shared follow
// camera alone. A missing manager, level, camera or record leaves the offset unchanged.
void VehicleProgressController::UpdateCamera() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  LevelInfo* level = gm ? gm->levelInfo.Get() : nullptr;
  CameraScripts::CameraFollow* camera = level ? level->followCamera.Get() : nullptr;
  const VehicleProgressStruct* r = Record();
  if (!camera || !r) return;
  camera->SetOffset(r->startCamOffset + (r->maxCamOffset - r->startCamOffset) * Fraction());
}

}  // namespace Players::VehicleFolder
