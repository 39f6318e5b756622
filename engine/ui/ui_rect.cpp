#include "ui/ui_rect.h"

namespace engine::ui {
namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

bool QuadContains(const glm::vec2 quad[4], glm::vec2 p) {
  // Twice the signed area: the winding tells which side of each edge is inside.
  const float area = Cross(quad[2] - quad[0], quad[3] - quad[1]);
  if (area == 0.0f) return false;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 edge = quad[(i + 1) % 4] - quad[i];
    const float side = Cross(edge, p - quad[i]);
    if ((area > 0 && side < 0) || (area < 0 && side > 0)) return false;
  }
  return true;
}

}  // namespace engine::ui
