#pragma once
// Vehicle switching. A racer's template carries one hidden body (VehicleMesh) per vehicle type
// it can ride; OpenVehicle(type) hides the shown vehicle and shows a fresh body of the type at
// full health, sets the racer's base speed from the catalogue, shows the health bar and restarts
// the vehicle's progress. Callers: the racer's start, gates, evolution and the respawn.
//
// The racer's hidden body of the type is the one shown. A body that was shown before is refitted
// first (every visual piece back, no hits, not busy, trails and highlight as made), so it is as
// fresh as a new copy would be, and switching vehicles in play makes no copies at all.
#include <vector>

#include "core/assets.h"
#include "core/entity.h"
#include "core/fields.h"
#include "game/vehicles/vehicle_attribute.h"

namespace Players {
class PlayerBase;
}

namespace Players::VehicleFolder {

class VehicleMesh;

class VehicleMeshController final : public engine::Component {
 public:
  engine::AssetRef<VehicleAttributeParent> vehicleAttributeParent;
  VehicleFolder::VehicleType startVehicleType = VehicleFolder::VehicleType::None;

  static void DeclareFields(engine::FieldList<VehicleMeshController>& f) {
    f.Add("vehicleAttributeParent", &VehicleMeshController::vehicleAttributeParent);
    f.Add("startVehicleType", &VehicleMeshController::startVehicleType, VehicleFolder::VehicleType::None);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;
  // ValidateFields in words, for the field reference.
  static void DescribeFieldRules(std::vector<engine::FieldIssue>& rules);

  void OnCreate() override;
  void OnStart() override { OpenVehicle(startVehicleType); }

  void OpenVehicle(VehicleFolder::VehicleType type);
  void SetPlayerSpeed(const VehicleAttribute& vehicleAttribute);
  void SetPlayerMesh(const VehicleAttribute& vehicleAttribute);

  // The body shown now; after OpenVehicle(None), the hidden one shown last.
  VehicleMesh* CurrentVehicle() const { return _currentVehicle.Get(); }
  const std::vector<VehicleMesh*>& Vehicles() const { return _vehicles; }

 private:
  VehicleMesh* TemplateOf(VehicleFolder::VehicleType type) const;

  std::vector<VehicleMesh*> _vehicles;  // one body per type, hidden until shown
  std::vector<uint8_t> _shownBefore;    // per body: shown before, so refitted when shown again
  engine::Ref<VehicleMesh> _currentVehicle;
  Players::PlayerBase* _playerBase = nullptr;
};

}  // namespace Players::VehicleFolder
