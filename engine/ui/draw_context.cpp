/*
 * Takes shapes in an element's local space to the canvas draw list: AddRect lays out corners and
 * texture coordinates for AddQuad, which applies the group alpha, maps each corner to the screen
 * and appends the quad.
 */
#include "ui/draw_context.h"

#include "ui/rect_transform.h"

namespace engine::ui {

void DrawContext::AddQuad(const glm::vec2 local[4], const glm::vec2 uv[4], Color color,
                          const Image* image) {
  color.a *= alpha_;
  if (color.a <= 0.0f) return;
  CanvasQuad q;
  for (int i = 0; i < 4; ++i) {
    // One corner that cannot be mapped drops the whole quad.
    if (!element_.LocalToScreen(local[i], q.corners[i])) return;
    q.uvs[i] = uv[i];
  }
  q.color = color;
  q.image = image;
  list_.Add(q);
}

void DrawContext::AddRect(const UiRect& r, glm::vec4 uv, Color color, const engine::Image* image) {
  const glm::vec2 mx = r.Max();
  const glm::vec2 local[4] = {{r.min.x, mx.y}, {mx.x, mx.y}, {mx.x, r.min.y}, {r.min.x, r.min.y}};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  AddQuad(local, uvs, color, image);
}

}  // namespace engine::ui
