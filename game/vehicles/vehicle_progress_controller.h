#pragma once
// Vehicle progress and growth. Every collected piece counts one step on the current vehicle:
// the racer grows from the vehicle's minimum toward its maximum scale, the bar over it fills and
// (for the user's racer) the follow camera pulls back; when the count reaches the vehicle's
// piece count the racer evolves into the next vehicle of the chain. Any vehicle switch restarts
// the count. On the last vehicle of the chain the count runs on without further effect.
#include "core/assets.h"
#include "core/entity.h"
#include "core/fields.h"
#include "game/vehicles/vehicle_progress_attribute.h"

namespace Players {
class PlayerBase;
}

namespace Players::VehicleFolder {

class VehicleProgressUIController;
class VehicleScaleController;

class VehicleProgressController final : public engine::Component {
 public:
  engine::AssetRef<VehicleProgressAttribute> vehicleProgressAttribute;

  static void DeclareFields(engine::FieldList<VehicleProgressController>& f) {
    f.Add("vehicleProgressAttribute", &VehicleProgressController::vehicleProgressAttribute);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;

  void UpdateProgress();
  void OnVehicleChange(VehicleFolder::VehicleType type);
  void ChangeVehicle();
  void UpdateScale();
  void UpdateProgressText();
  void UpdateCamera();

  float CurrentProgress() const { return _currentProgress; }
  float MaxAmount() const { return _maxAmount; }
  VehicleFolder::VehicleType CurrentVehicleType() const { return _currentVehicleType; }
  // Progress over the piece count, within 0..1 (0 while the count is unknown).
  float Fraction() const;

 private:
  bool IsUser() const;
  const VehicleProgressStruct* Record() const;

  VehicleProgressUIController* _vehicleProgressUIController = nullptr;
  VehicleScaleController* _vehicleScaleController = nullptr;
  VehicleFolder::VehicleType _currentVehicleType = VehicleFolder::VehicleType::None;
  float _currentProgress = 0;
  float _maxAmount = 0;
  Players::PlayerBase* _playerBase = nullptr;
};

}  // namespace Players::VehicleFolder
