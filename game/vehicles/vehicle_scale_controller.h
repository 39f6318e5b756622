#pragma once
// Grows (or shrinks) the whole racer smoothly toward the scale its vehicle progress sets.
#include <algorithm>

#include <glm/glm.hpp>

#include "core/entity.h"
#include "core/fields.h"
#include "core/world.h"

namespace Players::VehicleFolder {

class VehicleScaleController : public engine::Component {
 public:
  float scaleSmoothness = 5;

  static void DeclareFields(engine::FieldList<VehicleScaleController>& f) {
    f.Add("scaleSmoothness", &VehicleScaleController::scaleSmoothness, 5.0f);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!(scaleSmoothness >= 0)) issues.push_back({"scaleSmoothness", "must not be negative"});
  }

  void UpdateScale(const glm::vec3& currentScale) {
    _targetScale = currentScale;
    _canScaleChange = true;
  }

  void OnUpdate() override {
    if (!_canScaleChange) return;
    const glm::vec3 s = transform().LocalScale();
    const float t = std::clamp(scaleSmoothness * world().time().DeltaTime(), 0.0f, 1.0f);
    glm::vec3 next = s + (_targetScale - s) * t;
    // Settle exactly on the target once within a hair of it, so the racer (and its colliders,
    // which follow its scale) stops changing.
    if (glm::all(glm::lessThan(glm::abs(_targetScale - next), glm::vec3(1e-4f)))) next = _targetScale;
    if (next != s) transform().SetLocalScale(next);
  }

  const glm::vec3& TargetScale() const { return _targetScale; }

 private:
  bool _canScaleChange = false;
  glm::vec3 _targetScale{1.0f};
};

}  // namespace Players::VehicleFolder
