#pragma once
// The steering hint ("HOLD & DRAG TO STEER" in the shipped main scene) over the joystick: shown
// at the start of every race and hidden for the rest of it once the player steers, that is once
// the joystick's deflection passes `threshold` (a drag, the keys or a gamepad stick).
#include "game/core/game_stated_component.h"
#include "ui/joystick.h"

namespace UI {

class SteeringHint : public Utilities::GameStatedComponent {
 public:
  engine::Ref<engine::ui::Joystick> joyStick;
  engine::Ref<engine::Entity> hint;
  float threshold = 0.2f;

  static void DeclareFields(engine::FieldList<SteeringHint>& f) {
    f.Add("joyStick", &SteeringHint::joyStick);
    f.Add("hint", &SteeringHint::hint);
    f.Add("threshold", &SteeringHint::threshold, 0.2f).Within(0, 1);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!joyStick) issues.push_back({"joyStick", "must name the joystick"});
    if (!hint) issues.push_back({"hint", "must name the hint's entity"});
  }

  void OnStateChange(GameStates state) override {
    if (state == GameStates::MENU && hint) hint->SetActive(true);
  }
  void OnUpdate() override {
    if (!hint || !joyStick || !hint->ActiveSelf()) return;
    if (glm::length(joyStick->Direction()) > threshold) hint->SetActive(false);
  }
};

}  // namespace UI
