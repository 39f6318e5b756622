#pragma once
// The floating on-screen joystick. Its own rect is the area a thumb may land in: where a
// pointer goes down, the background appears, centred under it; dragging moves the handle
// within the background's radius (times handleRange) and sets the horizontal and vertical
// axes in -1..1 (right and up positive). Letting go hides the background and zeroes the axes.
// While no pointer holds it, WASD / the arrow keys and a gamepad's left stick feed the same
// two axes, so a desktop player needs no mouse drag. One pointer at a time: a second finger
// landing on the area is ignored.
#include <glm/glm.hpp>

#include <vector>

#include "core/component_type.h"
#include "core/fields.h"
#include "ui/rect_transform.h"
#include "ui/widget.h"

namespace engine::ui {

class Joystick final : public Widget {
 public:
  static void DeclareFields(FieldList<Joystick>& f) {
    f.Add("background", &Joystick::background);
    f.Add("handle", &Joystick::handle);
    f.Add("handleRange", &Joystick::handleRange, 1.0f).MoreThan(0).AtMost(100);
    f.Add("deadZone", &Joystick::deadZone, 0.0f);
    f.Add("keyboardInput", &Joystick::keyboardInput, true);
    f.Add("gamepadInput", &Joystick::gamepadInput, true);
    f.Add("gamepadDeadZone", &Joystick::gamepadDeadZone, 0.15f);
  }

  void ValidateFields(std::vector<FieldIssue>& issues) const {
    if (!(deadZone >= 0 && deadZone < 1)) issues.push_back({"deadZone", "must be at least 0 and below 1"});
    if (!(gamepadDeadZone >= 0 && gamepadDeadZone < 1)) {
      issues.push_back({"gamepadDeadZone", "must be at least 0 and below 1"});
    }
  }

  Ref<RectTransform> background;  // the ring; appears under the thumb
  Ref<RectTransform> handle;      // the knob, a child of the background
  float handleRange = 1.0f;       // the handle's reach, in background radii
  float deadZone = 0.0f;          // deflections shorter than this (0..1) read as none
  bool keyboardInput = true;
  bool gamepadInput = true;
  float gamepadDeadZone = 0.15f;

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  glm::vec2 Direction() const { return axes_; }
  // A pointer holds the joystick.
  bool IsHeld() const { return pointerId_ >= 0; }

  bool IsRaycastArea() const override { return true; }
  uint32_t PointerEvents() const override { return kPointerDown | kPointerUp | kPointerDrag; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  bool WantsInputStep() const override { return true; }
  void OnInputStep(const Input& input) override;
  void OnWidgetEnable() override { Release(); }
  void OnLayout() override;
  void OnWidgetDisable() override { Release(); }

 private:
  void Follow(glm::vec2 screen);
  void Release();
  glm::vec2 axes_{0.0f};
  int pointerId_ = -1;
};

}  // namespace engine::ui
