/*
 * Keeps a value in 0..1 and writes it into the anchors of the fill and the handle. Pointer input
 * runs the other way: a screen point becomes a point in the track's space, then a fraction, then
 * goes through SetValue like a value set by code.
 */
#include "ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
// Infinities and NaN all become 0; std::clamp alone would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void Slider::SetValue(float value) {
  const float v = Clamp01(value);
  // Compared after clamping: at 1, setting 5 raises nothing.
  if (v == value_) return;
  value_ = v;
  ShowValue();
  onValueChanged_.Raise(v);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp01(value);
  ShowValue();
}

void Slider::OnCreate() {
  Control::OnCreate();
  value_ = Clamp01(value_);
  ShowValue();
}

void Slider::OnLayout() {
  Control::OnLayout();
  // A widget's layout step runs before its element's children are laid out, so anchors written
  // here already count for them in this pass.
  ShowValue();
}

void Slider::ShowValue() {
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    // At 0.3 the fill spans 0..0.3, or 0.7..1 when reversed.
    fill->anchorMin[axis] = reversed ? 1.0f - value_ : 0.0f;
    fill->anchorMax[axis] = reversed ? 1.0f : value_;
  }
  if (RectTransform* handle = handleRect.Get()) {
    const float at = reversed ? 1.0f - value_ : value_;
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
  }
}

void Slider::SetFromPointer(glm::vec2 screen) {
  // The track is what the handle (or else the fill) moves in.
  const RectTransform* track = rectTransform();
  if (const RectTransform* h = handleRect.Get(); h && h->ParentElement()) track = h->ParentElement();
  else if (const RectTransform* f = fillRect.Get(); f && f->ParentElement()) track = f->ParentElement();
  glm::vec2 local;
  if (!track || !track->ScreenToLocal(screen, local)) return;
  const UiRect& r = track->Rect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  // Guards the division below against a collapsed track.
  if (r.size[axis] <= 0) return;
  // With min -100 and size 200, local 50 gives 0.75, or 0.25 reversed. Points beyond the ends are
  // clamped by SetValue.
  float t = (local[axis] - r.min[axis]) / r.size[axis];
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
  SetValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Control::OnPointerDown(e);
  SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

}  // namespace engine::ui
