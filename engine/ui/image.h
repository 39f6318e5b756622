#pragma once
// An image: a sprite (or a plain rect) tinted by its colour. A filled image shows only the
// part its fill amount (0..1) selects: from one edge (horizontal, vertical) or swept around
// the centre (radial).
#include <utility>

#include <glm/glm.hpp>

#include "core/assets.h"
#include "core/component_type.h"
#include "core/enum_names.h"
#include "core/fields.h"
#include "core/image.h"
#include "render/sprite.h"
#include "ui/drawable.h"
#include "ui/image_fill.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };

class Image final : public Drawable {
 public:
  static void DeclareFields(FieldList<Image>& f);
  void ValidateFields(std::vector<FieldIssue>& issues) const {
    if (!(fillAmount_ >= 0 && fillAmount_ <= 1)) issues.push_back({"fillAmount", "must be between 0 and 1"});
  }

  // ("imageType" in data: "type" names the component there.)
  ImageType imageType = ImageType::Simple;
  AssetRef<Sprite> sprite;  // none: a plain rect in the colour
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;

  // Kept within 0..1 (a value outside is clamped, not an error: progress code hands in raw
  // ratios).
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // A picture made at run time instead of the sprite, and the part of it shown:
  // uv = (u0, v0, u1, v1), v0 at the image's top row. Null goes back to the sprite.
  void SetTexture(const engine::Image* texture, glm::vec4 uv = {0, 0, 1, 1}) {
    texture_ = texture;
    uv_ = uv;
  }
  // What is drawn: the texture set above, else the sprite's picture, else nothing (plain).
  const engine::Image* Texture() const {
    return texture_ ? texture_ : sprite ? &sprite->image : nullptr;
  }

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
