#pragma once
// A slider: a value in 0..1 shown by a fill rect and a handle, set by code (a progress bar)
// or by pressing and dragging along it while interactable. The fill rect's anchors span
// 0..value along the slider's direction and the handle's anchors sit at the value, both
// inside their parents' rects.
#include <utility>

#include "core/component_type.h"
#include "core/enum_names.h"
#include "core/event.h"
#include "core/fields.h"
#include "ui/control.h"
#include "ui/rect_transform.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Control {
 public:
  static void DeclareFields(FieldList<Slider>& f) {
    Control::DeclareFields(f);
    f.Add("value", &Slider::value_, 0.0f);
    f.Add("direction", &Slider::direction, SliderDirection::LeftToRight);
    f.Add("fillRect", &Slider::fillRect);
    f.Add("handleRect", &Slider::handleRect);
  }

  void ValidateFields(std::vector<FieldIssue>& issues) const {
    if (!(value_ >= 0 && value_ <= 1)) issues.push_back({"value", "must be between 0 and 1"});
  }

  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float Value() const { return value_; }
  // Clamped to 0..1; a change raises the value-change listeners.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  Event<float>& OnValueChanged() { return onValueChanged_; }

  uint32_t PointerEvents() const override { return Control::PointerEvents() | kPointerDrag; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnCreate() override;
  void OnLayout() override;

 private:
  void SetFromPointer(glm::vec2 screen);
  void ShowValue();
  float value_ = 0.0f;
  Event<float> onValueChanged_;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::SliderDirection> {
  using D = engine::ui::SliderDirection;
  static constexpr std::pair<D, const char*> values[] = {
      {D::LeftToRight, "LeftToRight"},
      {D::RightToLeft, "RightToLeft"},
      {D::BottomToTop, "BottomToTop"},
      {D::TopToBottom, "TopToBottom"},
  };
};
