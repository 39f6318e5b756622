/*
 * Blends the width and height ratios of screen to reference into one scale.
 */
#include "ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // With ratios 2 and 1 at match 0.5, the logs 1 and 0 blend to 0.5, giving about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

}  // namespace engine::ui
