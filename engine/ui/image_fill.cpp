#include "ui/image_fill.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

FillQuad Box(float x0, float y0, float x1, float y1) {
  return {{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
}

// Where the ray from the centre at `degrees` leaves the unit square.
glm::vec2 Edge(float degrees) {
  const float r = glm::radians(degrees);
  const glm::vec2 d(std::cos(r), std::sin(r));
  const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return glm::vec2(0.5f) + d * t;
}

float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Top: return 90.0f;
    case FillOrigin::Left: return 180.0f;
    case FillOrigin::Bottom: break;
  }
  return 270.0f;
}

}  // namespace

int BuildFill(FillMethod method, FillOrigin origin, bool clockwise, float amount,
              FillQuad out[kMaxFillQuads]) {
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (a <= 0.0f) return 0;
  if (a >= 1.0f) {
    out[0] = Box(0, 0, 1, 1);
    return 1;
  }
  switch (method) {
    case FillMethod::Horizontal:
      out[0] = origin == FillOrigin::Right ? Box(1 - a, 0, 1, 1) : Box(0, 0, a, 1);
      return 1;
    case FillMethod::Vertical:
      out[0] = origin == FillOrigin::Top ? Box(0, 1 - a, 1, 1) : Box(0, 0, 1, a);
      return 1;
    case FillMethod::Radial: break;
  }

  // Boundary points of the sector in sweep order: start, the corners passed, end.
  const float start = StartAngle(origin);
  const float sweep = 360.0f * a;
  const float dir = clockwise ? -1.0f : 1.0f;  // y up: clockwise turns toward smaller angles
  glm::vec2 points[6];
  int n = 0;
  points[n++] = Edge(start);
  // Every origin is an edge midpoint, so the corners lie 45, 135, 225 and 315 degrees on.
  for (float along = 45.0f; along < sweep; along += 90.0f) points[n++] = Edge(start + dir * along);
  points[n++] = Edge(start + dir * sweep);

  const glm::vec2 c(0.5f);
  int count = 0;
  for (int i = 0; i + 1 < n; ++i) out[count++] = {{c, points[i], points[i + 1], points[i + 1]}};
  return count;
}

}  // namespace engine::ui
