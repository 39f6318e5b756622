#pragma once
// Coloured line segments in world space, for a renderer to draw over the scene (debug views).
#include <glm/glm.hpp>

#include "core/color.h"

namespace engine {

struct DebugLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  Color color;
};

}  // namespace engine
