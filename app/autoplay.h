#pragma once
// The built-in player: plays as a person would, through the same widgets. With one scripted
// pointer it taps the menu's play button once it can be pressed, steers the user's racer with
// the on-screen joystick during the race (RacingDriver picks the way, JoystickHand holds the
// thumb), and taps next on the level-complete screen or try again on the game-over screen, so
// a long run plays level after level. Stack errands (autoplay_stacks.h) are one of the driver's
// concerns: items to pick up, a tank to fill or an upgrade to buy are weighed against the race.
// It reads the world but acts only through the pointer.
#include "autoplay_stacks.h"
#include "core/world.h"
#include "game/flow/game_states.h"
#include "joystick_hand.h"
#include "racing_driver.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

namespace engine::ui {
class Button;
}
namespace UI::CanvasManagers {
class CanvasManager;
}

namespace app {

class Autoplay {
 public:
  Autoplay(engine::World& world, engine::ui::UiSystem& ui);
  ~Autoplay();

 private:
  void Decide();
  void Drive();
  // Taps a screen's button once per visit of the state, when it can take the tap.
  void PressOnce(const UI::CanvasManagers::CanvasManager* screen, const engine::ui::Button* button);

  engine::World& world_;
  engine::ui::UiSystem& ui_;
  engine::ui::ScriptedPointer pointer_{0};
  JoystickHand hand_{ui_, pointer_};
  StackConcern stacks_;  // before the driver, which holds it
  RacingDriver driver_;
  engine::World::HookId hook_ = 0;
  GameStates lastState_ = GameStates::MENU;
  bool pressedThisVisit_ = false;
};

}  // namespace app
