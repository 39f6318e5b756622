/*
 * Tracks which pointers hold a control down and, at each layout, tints the drawables on its entity
 * to match its state.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/drawable.h"
#include "ui/rect_transform.h"

namespace engine::ui {

bool Control::IsInteractable() const {
  const RectTransform* rt = rectTransform();
  return interactable && rt && rt->GroupInteractable();
}

void Control::OnPointerDown(const PointerEvent& e) {
  const auto end = pressedBy_.begin() + pressedCount_;
  // A repeated press by one pointer counts once; with 8 held, a further one is dropped.
  if (std::find(pressedBy_.begin(), end, e.pointerId) == end && pressedCount_ < int(pressedBy_.size())) {
    pressedBy_[static_cast<size_t>(pressedCount_++)] = e.pointerId;
  }
}

void Control::OnPointerUp(const PointerEvent& e) {
  const auto end = pressedBy_.begin() + pressedCount_;
  // Releasing an id that is not held changes nothing.
  pressedCount_ = static_cast<int>(std::remove(pressedBy_.begin(), end, e.pointerId) - pressedBy_.begin());
}

void Control::OnLayout() {
  // Disabled wins over pressed.
  const Color tint = !IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor;
  for (Widget* w : rectTransform()->Widgets()) {
    if (Drawable* d = w->AsDrawable()) d->SetTint(tint);
  }
}

}  // namespace engine::ui
