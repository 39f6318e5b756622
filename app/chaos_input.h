#pragma once
// A second player beside the built-in one (--chaos): a hand that presses, taps, drags and
// holds anywhere on the screen at random, through its own scripted pointer (a touch, so it
// works alongside the built-in player's). It hits whatever a person could hit — buttons, the
// settings panel and its switches, the joystick, empty screen — so soak runs meet inputs the
// built-in player never makes. Its choices come from a generator of its own, seeded from --seed,
// so the game's random stream is the same with or without it.
#include <cstdint>
#include <random>

#include "core/world.h"
#include "input/input.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

namespace app {

class ChaosInput {
 public:
  ChaosInput(engine::World& world, engine::ui::UiSystem& ui, const engine::Input& input, uint64_t seed);
  ~ChaosInput();
  ChaosInput(const ChaosInput&) = delete;
  ChaosInput& operator=(const ChaosInput&) = delete;

 private:
  void Decide();
  glm::vec2 AnyPoint();
  int Frames(int least, int most);

  engine::World& world_;
  engine::ui::UiSystem& ui_;
  const engine::Input& input_;
  engine::ui::ScriptedPointer pointer_{1};
  std::mt19937_64 random_;
  engine::World::HookId hook_ = 0;
};

}  // namespace app
