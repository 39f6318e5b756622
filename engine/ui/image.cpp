#include "ui/image.h"

#include <algorithm>
#include <cmath>

#include "ui/draw_context.h"
#include "ui/rect_transform.h"

namespace engine::ui {

void Image::DeclareFields(FieldList<Image>& f) {
  Drawable::DeclareFields(f, Color::White());
  f.Add("imageType", &Image::imageType, ImageType::Simple);
  f.Add("fillMethod", &Image::fillMethod, FillMethod::Horizontal);
  f.Add("fillOrigin", &Image::fillOrigin, FillOrigin::Left);
  f.Add("fillClockwise", &Image::fillClockwise, true);
  f.Add("fillAmount", &Image::fillAmount_, 1.0f);
}

void Image::SetFillAmount(float amount) {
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
  if (imageType == ImageType::Simple) {
    draw.AddRect(r, uv_, c, texture_);
    return;
  }
  FillQuad quads[kMaxFillQuads];
  const int n = BuildFill(fillMethod, fillOrigin, fillClockwise, fillAmount_, quads);
  for (int i = 0; i < n; ++i) {
    glm::vec2 local[4];
    glm::vec2 uv[4];
    for (int k = 0; k < 4; ++k) {
      const glm::vec2 t = quads[i].p[k];
      local[k] = r.PointAt(t);
      uv[k] = {uv_.x + (uv_.z - uv_.x) * t.x, uv_.w + (uv_.y - uv_.w) * t.y};
    }
    draw.AddQuad(local, uv, c, texture_);
  }
}

}  // namespace engine::ui
