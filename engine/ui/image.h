#pragma once
// An image: a textured (or plain) rect tinted by its colour. A filled image shows only the
// part its fill amount (0..1) selects: from one edge (horizontal, vertical) or swept around
// the centre (radial).
#include <utility>

#include <glm/glm.hpp>

#include "core/enum_names.h"
#include "core/fields.h"
#include "render/image.h"
#include "ui/drawable.h"
#include "ui/image_fill.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };

class Image final : public Drawable {
 public:
  static void DeclareFields(FieldList<Image>& f);

  // ("imageType" in data: "type" names the component there.)
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;

  // Kept within 0..1 (a value outside is clamped, not an error: progress code hands in raw
  // ratios).
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The texture and the part of it shown: uv = (u0, v0, u1, v1), v0 at the image's top row.
  // No texture draws a plain rect in the colour.
  void SetTexture(const engine::Image* texture, glm::vec4 uv = {0, 0, 1, 1}) {
    texture_ = texture;
    uv_ = uv;
  }
  const engine::Image* Texture() const { return texture_; }
  glm::vec4 TextureRect() const { return uv_; }

  void OnCreate() override;
  void Emit(DrawContext& draw) override;

 private:
  float fillAmount_ = 1.0f;
  const engine::Image* texture_ = nullptr;
  glm::vec4 uv_{0, 0, 1, 1};
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::ImageType> {
  static constexpr std::pair<engine::ui::ImageType, const char*> values[] = {
      {engine::ui::ImageType::Simple, "Simple"},
      {engine::ui::ImageType::Filled, "Filled"},
  };
};
