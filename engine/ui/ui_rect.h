#pragma once
// An axis-aligned rectangle in a UI element's local space: canvas units, y up, relative to the
// element's pivot.
#include <glm/glm.hpp>

namespace engine::ui {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  // The point at normalised position `t` (0,0 = bottom-left, 1,1 = top-right).
  glm::vec2 PointAt(glm::vec2 t) const { return min + size * t; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

// True when `p` lies inside the convex quadrilateral a-b-c-d (either winding). Degenerate
// quads (zero area, e.g. an element scaled to 0) contain nothing.
bool QuadContains(const glm::vec2 quad[4], glm::vec2 p);

}  // namespace engine::ui
