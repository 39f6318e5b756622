#pragma once
// A button: a press and release on it (while interactable) raises its click listeners.
#include "core/event.h"
#include "core/fields.h"
#include "ui/control.h"

namespace engine::ui {

class Button final : public Control {
 public:
  static void DeclareFields(FieldList<Button>& f) { Control::DeclareFields(f); }

  Event<>& OnClick() { return onClick_; }

  void OnPointerClick(const PointerEvent&) override { Click(); }
  // A click from elsewhere (a key shortcut); the caller decides whether the button may be pressed.
  void Click() { onClick_.Raise(); }

 private:
  Event<> onClick_;
};

}  // namespace engine::ui
