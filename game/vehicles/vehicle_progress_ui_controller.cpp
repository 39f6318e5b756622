/*
 * Keeps a world-space progress panel facing the main camera and eases its fill image toward a
 * stored target. UpdateProgressText only stores the target and arms the easing; OnUpdate moves the
 * fill and disarms once the target is met. References left unset are skipped at run time.
 */
#include "game/vehicles/vehicle_progress_ui_controller.h"

#include <algorithm>

#include "core/world.h"
#include "game/core/field_rules.h"
#include "render/camera.h"

namespace Players::VehicleFolder {

void VehicleProgressUIController::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(uiTransform, "uiTransform", issues);
  Utilities::RequireSet(fillImage, "fillImage", issues);
  // The negated test also refuses NaN.
  if (!(fillSmoothness >= 0)) issues.push_back({"fillSmoothness", "must not be negative"});
}

void VehicleProgressUIController::OnStart() {
  if (fillImage) fillImage->SetFillAmount(0);
}

void VehicleProgressUIController::OnUpdate() {
  if (uiTransform) {
    if (engine::Camera* cam = engine::Camera::Main(world())) uiTransform->transform().LookAt(cam->transform().Position());
  }
  if (!_canFillChange || !fillImage) return;
  float fill = fillImage->FillAmount();
  // The clamp keeps a long frame from overshooting: at smoothness 5, a 0.1 s frame closes half the
  // gap and a 0.3 s frame lands on the target.
  fill += (_currentProgress - fill) * std::clamp(fillSmoothness * world().time().DeltaTime(), 0.0f, 1.0f);
  // This also holds for a target below the fill, so a drop is taken in one update.
  if (_currentProgress <= fill + 0.01f) {
    fill = _currentProgress;
    _canFillChange = false;
  }
  fillImage->SetFillAmount(fill);
}

void VehicleProgressUIController::UpdateProgressText(float progress) {
  _currentProgress = progress;
  _canFillChange = true;
}

void VehicleProgressUIController::SetNextVehicleImage(const engine::AssetRef<engine::Sprite>& vehicleIcon) {
  if (nextVehicleImage) nextVehicleImage->sprite = vehicleIcon;
}

void VehicleProgressUIController::DeactivateNextVehicleParent() {
  if (nextVehicleImageParent) nextVehicleImageParent->SetActive(false);
}

}  // namespace Players::VehicleFolder
