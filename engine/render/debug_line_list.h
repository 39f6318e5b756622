#pragma once
// Coloured line segments in world space for debug views (a navigation mesh, paths, probes),
// drawn over the 3D scene and under the canvas. Whoever wants lines shown adds them during
// the frame, before the Render phase draws; Graphics draws them and empties the list, so each
// frame shows exactly what was added for it. The storage is kept, so a steady view allocates
// nothing once it has grown.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/color.h"
#include "render/mesh.h"

namespace engine {

struct DebugLineSegment {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  uint32_t color = 0xffffffffu;  // RGBA8, as PackColor makes it
};

class DebugLineList {
 public:
  void Add(const glm::vec3& from, const glm::vec3& to, const Color& color) {
    if (color.a <= 0.0f) return;
    segments_.push_back({from, to, PackColor(color)});
  }
  void Clear() { segments_.clear(); }
  bool Empty() const { return segments_.empty(); }
  const std::vector<DebugLineSegment>& Segments() const { return segments_; }

 private:
  std::vector<DebugLineSegment> segments_;
};

}  // namespace engine
