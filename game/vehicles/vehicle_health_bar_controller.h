#pragma once
// The health bar floating over a racer: a world-space panel turned toward the camera whose fill
// glides toward the vehicle's health and whose colour goes from startColor (full) to endColor
// (none). Hidden until the first vehicle is shown.
#include "core/color.h"
#include "core/entity.h"
#include "core/fields.h"
#include "tween/tween.h"
#include "ui/image.h"

namespace Players::VehicleFolder {

class VehicleHealthBarController final : public engine::Component {
 public:
  engine::Ref<engine::Entity> healthBarPanel;
  engine::Ref<engine::ui::Image> fillImage;
  float lerpSmoothness = 10;
  engine::Color startColor = engine::Color::White();
  engine::Color endColor = engine::Color::White();

  static void DeclareFields(engine::FieldList<VehicleHealthBarController>& f) {
    f.Add("healthBarPanel", &VehicleHealthBarController::healthBarPanel);
    f.Add("fillImage", &VehicleHealthBarController::fillImage);
    f.Add("lerpSmoothness", &VehicleHealthBarController::lerpSmoothness, 10.0f);
    f.Add("startColor", &VehicleHealthBarController::startColor);
    f.Add("endColor", &VehicleHealthBarController::endColor);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnUpdate() override;

  void SetValue(float per);
  void SetActivate(bool on);

  // The fill the bar glides toward, and the colour it turns to.
  float TargetValue() const { return _currentValue; }
  engine::Color TargetColor() const { return _targetColor; }

 private:
  float _currentValue = 0;
  engine::Color _targetColor = engine::Color::White();
  engine::Tween _colorTween;
};

}  // namespace Players::VehicleFolder
