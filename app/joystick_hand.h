#pragma once
// A thumb on the on-screen joystick, as a person steers: it lands on the joystick's area, then
// slides toward where the racer should go and stays down while the direction holds; a new
// direction only slides it, and letting go lifts it. Everything goes through a scripted
// pointer, so the joystick, its routing and the racer's steering are the ones a person uses.
//
// Directions are the joystick's own: x right, y up on the screen (the racer's right and
// forward). Only the direction of a deflection steers, so the thumb always slides a fixed
// distance beyond the ring's reach and the joystick reads a unit deflection.
#include <glm/glm.hpp>

#include "ui/scripted_pointer.h"

namespace engine::ui {
class Joystick;
class UiSystem;
}  // namespace engine::ui

namespace app {

class JoystickHand {
 public:
  JoystickHand(engine::ui::UiSystem& ui, engine::ui::ScriptedPointer& pointer) : ui_(ui), pointer_(pointer) {}

  // Holds the thumb toward `direction`; a direction of (almost) no length lifts it. False when
  // the joystick cannot be reached this frame (hidden, not laid out, something in front).
  bool Steer(const engine::ui::Joystick& stick, glm::vec2 direction);
  void Lift();
  bool Holding() const { return holding_; }

  // Screen pixels between the landing point and where the thumb slides.
  static constexpr float kReachPixels = 120.0f;

 private:
  engine::ui::UiSystem& ui_;
  engine::ui::ScriptedPointer& pointer_;
  bool holding_ = false;
  glm::vec2 landing_{0.0f};
  glm::vec2 aim_{0.0f};
};

}  // namespace app
