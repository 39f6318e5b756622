#pragma once
// What buttons, toggles and sliders share: the interactable switch (combined with every
// canvas group above), the pressed state, and the tint they give the drawables on their own
// entity (normal, pressed, disabled).
#include <array>

#include "core/color.h"
#include "core/fields.h"
#include "ui/widget.h"

namespace engine::ui {

class Control : public Widget {
 public:
  template <class Self>
  static void DeclareFields(FieldList<Self>& f) {
    f.Add("interactable", &Control::interactable, true);
    f.Add("normalColor", &Control::normalColor, Color::White());
    f.Add("pressedColor", &Control::pressedColor, Color{0.784f, 0.784f, 0.784f, 1.0f});
    f.Add("disabledColor", &Control::disabledColor, Color{0.784f, 0.784f, 0.784f, 0.5f});
  }

  bool interactable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  // Its own switch and every canvas group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressedCount_ > 0; }

  bool AcceptsPointer() const override { return IsInteractable(); }
  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnLayout() override;
  void OnWidgetDisable() override { pressedCount_ = 0; }

 private:
  // Pointer ids holding it down (more fingers than this on one control are not told apart).
  std::array<int, 8> pressedBy_{};
  int pressedCount_ = 0;
};

}  // namespace engine::ui
