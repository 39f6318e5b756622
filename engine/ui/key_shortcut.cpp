/*
 * Clicks the button found at creation when a listed key or a focus loss arrives, provided the
 * button can be used at that step.
 */
#include "ui/key_shortcut.h"

#include "core/entity.h"
#include "core/log.h"
#include "ui/button.h"

namespace engine::ui {

void KeyShortcut::OnCreate() {
  Widget::OnCreate();
  button_ = entity().FindComponent<Button>();
  if (!button_) Log::Error("KeyShortcut on \"" + entity().Name() + "\": no Button on the same entity");
}

void KeyShortcut::OnInputStep(const Input& input) {
  Button* button = button_.Get();
  if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return;
  bool pressed = onFocusLoss && input.FocusLostThisFrame();
  // Several triggers in one step still add up to a single click.
  for (Key key : keys) pressed = pressed || input.KeyPressed(key);
  if (pressed) button->Click();
}

}  // namespace engine::ui
