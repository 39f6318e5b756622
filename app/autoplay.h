#pragma once
// The built-in player: plays as a person would, through the same widgets. It watches the
// screens and, with a scripted pointer, taps the menu's play button once it can be pressed.
#include "autoplay_stacks.h"
#include "core/world.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

namespace app {

class Autoplay {
 public:
  Autoplay(engine::World& world, engine::ui::UiSystem& ui);
  ~Autoplay();

 private:
  void Decide();
  void Drive(bool racing);

  engine::World& world_;
  engine::ui::UiSystem& ui_;
  engine::ui::ScriptedPointer pointer_{0};
  engine::World::HookId hook_ = 0;
  bool pressedThisMenu_ = false;
  StackErrands stackErrands_;
};

}  // namespace app
