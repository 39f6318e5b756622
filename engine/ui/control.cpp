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
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end()) {
    pressedBy_.push_back(e.pointerId);
  }
}

void Control::OnPointerUp(const PointerEvent& e) {
  pressedBy_.erase(std::remove(pressedBy_.begin(), pressedBy_.end(), e.pointerId), pressedBy_.end());
}

void Control::OnLayout() {
  const Color tint = !IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor;
  for (Widget* w : rectTransform()->Widgets()) {
    if (auto* d = dynamic_cast<Drawable*>(w)) d->SetTint(tint);
  }
}

}  // namespace engine::ui
