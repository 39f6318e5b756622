#pragma once
// A trail renderer: a ribbon that follows its entity, fading from startWidth/startColor at the
// entity to endWidth/endColor at its tail, `time` seconds behind. Enabling the component
// starts a fresh trail; disabling it drops the ribbon. The game fades trails out by lowering
// startWidth, so the width is read every frame.
#include <vector>

#include <glm/glm.hpp>

#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  static constexpr double kMaxWidth = 1000;

  static void DeclareFields(FieldList<TrailRenderer>& f) {
    f.Add("time", &TrailRenderer::time, 0.4f);
    f.Add("startWidth", &TrailRenderer::startWidth, 0.3f).Within(0, kMaxWidth);
    f.Add("endWidth", &TrailRenderer::endWidth, 0.0f).Within(0, kMaxWidth);
    f.Add("startColor", &TrailRenderer::startColor, Color{1, 1, 1, 0.8f});
    f.Add("endColor", &TrailRenderer::endColor, Color{1, 1, 1, 0});
    f.Add("minVertexDistance", &TrailRenderer::minVertexDistance, 0.1f);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  float time = 0.4f;
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  Color startColor{1, 1, 1, 0.8f};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;

  struct Point {
    glm::vec3 position;
    double born;  // game time
  };
  // Oldest first; the entity's current position is the head and is not stored.
  const std::vector<Point>& Points() const { return points_; }
  // Position along the trail for point age -> 0 (head) .. 1 (tail) width and colour.
  float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
  Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace engine
