/*
 * Keeps an on/off state and mirrors it onto the checkmark entity, again at each layout.
 */
#include "ui/toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowCheckmark();
  onValueChanged_.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::OnCreate() {
  Control::OnCreate();
  ShowCheckmark();
}

void Toggle::OnLayout() {
  Control::OnLayout();
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  // SetActive runs only on a difference, so repeated layouts leave a matching checkmark untouched.
  if (Entity* mark = checkmark.Get(); mark && mark->ActiveSelf() != isOn_) mark->SetActive(isOn_);
}

}  // namespace engine::ui
