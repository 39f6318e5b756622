/*
 * Shows a health change in two ways at different paces. SetValue stores the new target and starts
 * a half-second colour tween, while OnUpdate moves the fill toward that target frame by frame.
 * Visibility is separate: SetValue does not show the panel, so a caller must also use SetActivate.
 */
#include "game/vehicles/vehicle_health_bar_controller.h"

#include <algorithm>

#include "core/world.h"
#include "game/core/field_rules.h"
#include "render/camera.h"
#include "tween/tweens.h"

namespace Players::VehicleFolder {

void VehicleHealthBarController::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  Utilities::RequireSet(healthBarPanel, "healthBarPanel", issues);
  Utilities::RequireSet(fillImage, "fillImage", issues);
  if (!(lerpSmoothness >= 0)) issues.push_back({"lerpSmoothness", "must not be negative"});
}

void VehicleHealthBarController::OnCreate() {
  _targetColor = startColor;
  if (healthBarPanel) healthBarPanel->SetActive(false);
}

void VehicleHealthBarController::OnUpdate() {
  // The main camera is looked up every frame: the level's camera rig may switch cameras.
  if (healthBarPanel) {
    if (engine::Camera* cam = engine::Camera::Main(world())) {
      healthBarPanel->transform().LookAt(cam->transform().Position());
    }
  }
  if (fillImage) {
    const float fill = fillImage->FillAmount();
    // With lerpSmoothness 10 and a 0.02 s frame, t is 0.2, so a fill of 1 heading for 0.5 drops to
    // 0.9. The clamp keeps a long frame from overshooting.
    const float t = std::clamp(lerpSmoothness * world().time().DeltaTime(), 0.0f, 1.0f);
    fillImage->SetFillAmount(fill + (_currentValue - fill) * t);
  }
}

void VehicleHealthBarController::SetValue(float per) {
  // Lerp runs from endColor, so 1 gives startColor and 0.25 lies a quarter of the way up from
  // endColor. The clamp covers the colour alone; the fill target below keeps per as given.
  _targetColor = engine::Color::Lerp(endColor, startColor, std::clamp(per, 0.0f, 1.0f));
  _currentValue = per;
  if (!fillImage) return;
  // Stops the previous colour change first, or two tweens would write the same colour during quick
  // successive hits.
  _colorTween.Kill();
  engine::ui::Image* image = fillImage.Get();
  _colorTween = engine::Tweens::Of(world())
                    .To<engine::Color>([image] { return image->color; }, [image](engine::Color c) { image->color = c; },
                                       _targetColor, 0.5f)
                    .SetTarget(image);
}

void VehicleHealthBarController::SetActivate(bool on) {
  if (healthBarPanel) healthBarPanel->SetActive(on);
}

}  // namespace Players::VehicleFolder
