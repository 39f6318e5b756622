#pragma once
// A widget that draws: a colour, whether it catches pointers, and the tint a control on the
// same entity applies while pressed or disabled.
#include "core/color.h"
#include "core/fields.h"
#include "ui/widget.h"

namespace engine::ui {

class Drawable : public Widget {
 public:
  template <class Self>
  static void DeclareFields(FieldList<Self>& f, Color defaultColor) {
    f.Add("color", &Drawable::color, defaultColor);
    f.Add("raycastTarget", &Drawable::raycastTarget, true);
  }

  Color color = Color::White();
  bool raycastTarget = true;

  bool IsRaycastArea() const override { return raycastTarget; }
  Drawable* AsDrawable() override { return this; }
  void SetTint(Color tint) { tint_ = tint; }
  Color Tint() const { return tint_; }
  // The colour drawn: colour times tint (group alpha is applied by the draw context).
  Color DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  }

 private:
  Color tint_ = Color::White();
};

}  // namespace engine::ui
