#pragma once
// Vehicle switching. A racer's template carries one hidden body (VehicleMesh) per vehicle type
// it can ride; OpenVehicle(type) hides the shown vehicle and shows a fresh body of the type at
// full health, sets the racer's base speed from the catalogue, shows the health bar and restarts
// the vehicle's progress. Callers: the racer's start, gates, evolution and the respawn.
//
// A fresh body is a copy of the type's hidden template body. Bodies that were shown and hidden
// again are kept per type and refitted (every visual piece back, no hits, not busy) when their
// type is opened again, so switching in play clones each type once at most.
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

class VehicleMeshController : public engine::Component {
 public:
  engine::AssetRef<VehicleAttributeParent> vehicleAttributeParent;
  VehicleFolder::VehicleType startVehicleType = VehicleFolder::VehicleType::None;

  static void DeclareFields(engine::FieldList<VehicleMeshController>& f) {
    f.Add("vehicleAttributeParent", &VehicleMeshController::vehicleAttributeParent);
    f.Add("startVehicleType", &VehicleMeshController::startVehicleType, VehicleFolder::VehicleType::None);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnStart() override { OpenVehicle(startVehicleType); }

  void OpenVehicle(VehicleFolder::VehicleType type);
  void SetPlayerSpeed(const VehicleAttribute& vehicleAttribute);
  void SetPlayerMesh(const VehicleAttribute& vehicleAttribute);

  // The body shown now; after OpenVehicle(None), the hidden one shown last.
  VehicleMesh* CurrentVehicle() const { return _currentVehicle.Get(); }
  const std::vector<VehicleMesh*>& Vehicles() const { return _vehicles; }
  // Bodies made so far (shown or hidden), the templates not counted.
  size_t BodyCount() const { return _bodies.size(); }

 private:
  VehicleMesh* TemplateOf(VehicleFolder::VehicleType type) const;
  VehicleMesh* HiddenBodyOf(VehicleFolder::VehicleType type) const;

  std::vector<VehicleMesh*> _vehicles;  // the hidden template bodies
  engine::Ref<VehicleMesh> _currentVehicle;
  Players::PlayerBase* _playerBase = nullptr;
  std::vector<engine::Ref<VehicleMesh>> _bodies;
};

}  // namespace Players::VehicleFolder
