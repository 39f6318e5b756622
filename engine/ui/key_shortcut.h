#pragma once
// Presses the button on its own entity when one of `keys` is pressed, or (with `onFocusLoss`)
// when the window loses its focus: Enter on a screen's main button, Esc on a pause button. It
// presses only what a pointer could press at that moment: the button active, enabled and
// interactable under every canvas group above it. So a shortcut of a hidden or closing screen
// does nothing, and a key pressed once presses one visible button, not one that a click of that
// same frame has just shown.
#include <vector>

#include "core/fields.h"
#include "input/input.h"
#include "ui/widget.h"

namespace engine::ui {

class Button;

class KeyShortcut final : public Widget {
 public:
  std::vector<Key> keys;
  bool onFocusLoss = false;

  static void DeclareFields(FieldList<KeyShortcut>& f) {
    f.Add("keys", &KeyShortcut::keys).MaxCount(16);
    f.Add("onFocusLoss", &KeyShortcut::onFocusLoss, false);
  }

  void OnCreate() override;
  bool WantsInputStep() const override { return true; }
  void OnInputStep(const Input& input) override;

 private:
  Ref<Button> button_;
};

}  // namespace engine::ui
