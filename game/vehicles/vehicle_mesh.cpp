/*
 * Finds the components of one vehicle body at creation and records how its trails looked then, so
 * that Refit can bring that state back. Trails switch on at once but fade out through a tween,
 * which Refit stops before it restores anything. Health comes from the part group, and Refit is
 * passed on to the group, the parts and the highlight effect.
 */
#include "game/vehicles/vehicle_mesh.h"

#include "core/world.h"
#include "game/racers/player_base.h"
#include "game/vehicles/vehicle_effect_controller.h"
#include "game/vehicles/vehicle_part.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "tween/tweens.h"

namespace Players::VehicleFolder {

void VehicleMesh::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (type == VehicleFolder::VehicleType::None) issues.push_back({"vehicleType", "a vehicle body needs a real vehicle type"});
  for (size_t i = 0; i < trailRenderers.size(); ++i) {
    if (!trailRenderers[i]) issues.push_back({"trailRenderers[" + std::to_string(i) + "]", "must be set"});
  }
}

void VehicleMesh::OnCreate() {
  _playerBase = entity().FindComponentUpward<Players::PlayerBase>();
  _vehiclePartParent = entity().FindComponentInDescendants<VehiclePartParent>();
  _vehicleEffectController = entity().FindComponent<VehicleFolder::VehicleEffectController>();
  // The first trail's width stands for all of them: the fade starts from it and Refit writes it to
  // every trail that is set.
  _trailStartValue = !trailRenderers.empty() && trailRenderers[0] ? trailRenderers[0]->startWidth : 0.0f;
  _trailEnabledAtStart.clear();
  // An unset trail still gets an entry, so the indexes match trailRenderers when Refit reads them
  // back.
  for (const auto& trail : trailRenderers) _trailEnabledAtStart.push_back(trail && trail->Enabled());
  _parts.clear();
  entity().FindComponentsInDescendants(_parts);
}

void VehicleMesh::ActivateTrails() {
  for (const auto& trail : trailRenderers) {
    if (trail) trail->SetEnabled(true);
  }
}

void VehicleMesh::DeactivateTrails() {
  // The trails stay enabled while their width runs down to 0. The target set on the tween is what
  // Refit uses to kill it.
  engine::Tweens::Of(world())
      .Float(_trailStartValue, 0.0f, 1.0f,
             [this](float width) {
               for (const auto& trail : trailRenderers) {
                 if (trail) trail->startWidth = width;
               }
             })
      .SetEase(engine::EaseType::Linear)
      .SetTarget(this)
      .OnComplete([this] {
        for (const auto& trail : trailRenderers) {
          if (trail) trail->SetEnabled(false);
        }
      });
}

float VehicleMesh::GetHealth() const { return _vehiclePartParent ? _vehiclePartParent->GetHealthPer() : 1.0f; }

void VehicleMesh::Refit() {
  // Must come first: a fade still running would overwrite the restored widths and then disable the
  // trails.
  engine::Tweens::Of(world()).KillAll(this);
  for (size_t i = 0; i < trailRenderers.size(); ++i) {
    if (!trailRenderers[i]) continue;
    trailRenderers[i]->startWidth = _trailStartValue;
    trailRenderers[i]->SetEnabled(i < _trailEnabledAtStart.size() && _trailEnabledAtStart[i]);
  }
  if (_vehiclePartParent) _vehiclePartParent->Refit();
  for (VehiclePart* part : _parts) part->Refit();
  if (_vehicleEffectController) _vehicleEffectController->Refit();
}

}  // namespace Players::VehicleFolder
