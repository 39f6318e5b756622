/*
 * Emits an image as one rect, or as the quads BuildFill cuts for the fill amount.
 */
#include "ui/image.h"

#include <algorithm>
#include <cmath>

#include "ui/draw_context.h"
#include "ui/rect_transform.h"

namespace engine::ui {

void Image::DeclareFields(FieldList<Image>& f) {
  Drawable::DeclareFields(f, Color::White());
  f.Add("sprite", &Image::sprite);
  f.Add("imageType", &Image::imageType, ImageType::Simple);
  f.Add("fillMethod", &Image::fillMethod, FillMethod::Horizontal);
  f.Add("fillOrigin", &Image::fillOrigin, FillOrigin::Left);
  f.Add("fillClockwise", &Image::fillClockwise, true);
  f.Add("fillAmount", &Image::fillAmount_, 1.0f);
}

void Image::SetFillAmount(float amount) {
  // NaN would pass through std::clamp unchanged, so it becomes 0; so does infinity, rather than 1.
  fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::OnCreate() {
  Drawable::OnCreate();
  SetFillAmount(fillAmount_);  // designer data may hold any number
}

void Image::Emit(DrawContext& draw) {
  const RectTransform& rt = draw.element();
  const UiRect& r = rt.Rect();
  const Color c = DrawColor();
  const engine::Image* texture = Texture();
  // The stored part belongs to a run-time texture; a sprite shows its whole picture.
  const glm::vec4 uv = texture_ ? uv_ : glm::vec4(0, 0, 1, 1);
  if (imageType == ImageType::Simple) {
    draw.AddRect(r, uv, c, texture);
    return;
  }
  FillQuad quads[kMaxFillQuads];
  const int n = BuildFill(fillMethod, fillOrigin, fillClockwise, fillAmount_, quads);
  for (int i = 0; i < n; ++i) {
    glm::vec2 local[4];
    glm::vec2 uvs[4];
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 t = quads[i].p[k];
      local[k] = r.PointAt(t);
      // t.y grows upward while v grows downward, so v runs from uv.w at the bottom to uv.y at the
      // top: with uv (0, 0, 1, 1), t.y = 0.25 gives v = 0.75.
      uvs[k] = {uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y};
    }
    draw.AddQuad(local, uvs, c, texture);
  }
}

}  // namespace engine::ui
