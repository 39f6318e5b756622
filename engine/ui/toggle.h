#pragma once
// A toggle: an on/off state flipped by a click. Changing the state raises the value-change
// listeners with the new state; setting the state it already has raises nothing, and a
// toggle with no listener has nobody to tell, so setting it before listeners are added (as
// screens do when they show a stored setting) writes nothing back. The checkmark entity is
// shown while the toggle is on.
#include "core/entity.h"
#include "core/event.h"
#include "core/fields.h"
#include "ui/control.h"

namespace engine::ui {

class Toggle final : public Control {
 public:
  static void DeclareFields(FieldList<Toggle>& f) {
    Control::DeclareFields(f);
    f.Add("isOn", &Toggle::isOn_, true);
    f.Add("checkmark", &Toggle::checkmark);
  }

  Ref<Entity> checkmark;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Event<bool>& OnValueChanged() { return onValueChanged_; }

  void OnPointerClick(const PointerEvent&) override { SetIsOn(!isOn_); }
  void OnCreate() override;
  void OnLayout() override;

 private:
  void ShowCheckmark();
  bool isOn_ = true;
  Event<bool> onValueChanged_;
};

}  // namespace engine::ui
