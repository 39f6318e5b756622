#pragma once
// A vehicle body: its type, its speed trails (switched on by oil and faded out after), its part
// group and its highlight effect.
#include <vector>

#include "core/entity.h"
#include "core/fields.h"
#include "game/vehicles/vehicle_type.h"
#include "render/trail_renderer.h"

namespace Players {
class PlayerBase;
}

namespace Players::VehicleFolder {

class VehiclePartParent;
class VehiclePart;
class VehicleEffectController;

class VehicleMesh final : public engine::Component {
 public:
  VehicleFolder::VehicleType type = VehicleFolder::VehicleType::None;
  std::vector<engine::Ref<engine::TrailRenderer>> trailRenderers;

  // ("vehicleType" in data: "type" names the component there.)
  static void DeclareFields(engine::FieldList<VehicleMesh>& f) {
    f.Add("vehicleType", &VehicleMesh::type, VehicleFolder::VehicleType::None);
    f.Add("trailRenderers", &VehicleMesh::trailRenderers);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;

  VehicleFolder::VehicleType VehicleType() const { return type; }
  VehicleFolder::VehicleEffectController* VehicleEffectController() const { return _vehicleEffectController; }
  VehiclePartParent* PartParent() const { return _vehiclePartParent; }
  Players::PlayerBase* Player() const { return _playerBase; }

  void ActivateTrails();
  void DeactivateTrails();
  // 1 - hits taken / hits it can take.
  float GetHealth() const;

  // Back to what a fresh copy of the template would be: every visual piece in place, no hits,
  // not busy, trails and highlight as made. For a body shown again after it was hidden.
  void Refit();

 private:
  Players::PlayerBase* _playerBase = nullptr;
  VehiclePartParent* _vehiclePartParent = nullptr;
  VehicleFolder::VehicleEffectController* _vehicleEffectController = nullptr;
  float _trailStartValue = 0;
  std::vector<VehiclePart*> _parts;
  std::vector<uint8_t> _trailEnabledAtStart;
};

}  // namespace Players::VehicleFolder
