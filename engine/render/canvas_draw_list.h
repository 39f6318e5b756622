#pragma once
// What the UI hands the renderer each frame: textured, tinted quads in screen pixels (origin at
// the top-left corner, y down), drawn in list order (back to front). The renderer draws
// consecutive quads in one call while they need at most four pictures and four coverage images.
#include <vector>

#include <glm/glm.hpp>

#include "core/color.h"
#include "core/image.h"

namespace engine {

struct CanvasQuad {
  glm::vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left
  glm::vec2 uvs[4];
  Color color;
  const Image* image = nullptr;  // nullptr: plain colour
};

class CanvasDrawList {
 public:
  void Clear() { quads_.clear(); }
  void Add(const CanvasQuad& quad) { quads_.push_back(quad); }
  const std::vector<CanvasQuad>& Quads() const { return quads_; }

 private:
  std::vector<CanvasQuad> quads_;
};

}  // namespace engine
