#pragma once
// What a drawable widget gets while the draw list is built: its element (for the local ->
// screen mapping), the combined alpha of the canvas groups above it, and the list.
#include <glm/glm.hpp>

#include "core/color.h"
#include "render/canvas_draw_list.h"
#include "ui/ui_rect.h"

namespace engine::ui {

class RectTransform;

class DrawContext {
 public:
  DrawContext(CanvasDrawList& list, const RectTransform& element, float alpha, float pixelsPerUnit)
      : list_(list), element_(element), alpha_(alpha), pixelsPerUnit_(pixelsPerUnit) {}

  const RectTransform& element() const { return element_; }
  float Alpha() const { return alpha_; }
  // Screen pixels per canvas unit of the element's canvas (the canvas scale factor).
  float PixelsPerUnit() const { return pixelsPerUnit_; }

  // A quad given in the element's local space (top-left, top-right, bottom-right, bottom-left
  // as designed, y up) with its texture coordinates. The group alpha multiplies the colour's;
  // invisible quads and quads behind the camera are left out.
  void AddQuad(const glm::vec2 local[4], const glm::vec2 uv[4], Color color, const engine::Image* image);
  // A rect with the texture rect uv = (u0, v0, u1, v1), v0 at the top of the image.
  void AddRect(const UiRect& rect, glm::vec4 uv, Color color, const engine::Image* image);

 private:
  CanvasDrawList& list_;
  const RectTransform& element_;
  float alpha_;
  float pixelsPerUnit_;
};

}  // namespace engine::ui
