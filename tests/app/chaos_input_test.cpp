// The random hand of --chaos, on an empty UI: what it does to the input over a minute of frames.
// Every kind of gesture comes (taps, drags, holds), always on the screen, the same for the same
// seed, and it leaves the game's own random stream alone.
#include "chaos_input.h"

#include <gtest/gtest.h>

#include "core/random.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec2 kScreen{540.0f, 960.0f};

struct Gestures {
  std::vector<glm::vec2> presses;
  int taps = 0;      // released within two frames of the press
  int holds = 0;     // down a second or more
  int drags = 0;     // released 100 pixels or more from where it went down
  bool offScreen = false;
};

Gestures Record(uint64_t seed, int frames) {
  engine::World world;
  engine::Input input;
  input.SetScreenSize(kScreen);
  engine::ui::UiSystem ui(world, input);
  ui.InstallInputHook();
  ChaosInput chaos(world, ui, input, seed);
  Gestures g;
  int downFor = 0;
  // Read after the UI has fed and routed the frame's pointers.
  world.AddHook(engine::FramePhase::Navigation, [&] {
    const engine::Pointer* p = input.FindPointer(1);
    if (!p) return;
    g.offScreen = g.offScreen || p->position.x < 0 || p->position.y < 0 || p->position.x > kScreen.x || p->position.y > kScreen.y;
    if (p->pressedThisFrame) {
      g.presses.push_back(p->position);
      downFor = 0;
    }
    if (p->down) ++downFor;
    if (p->releasedThisFrame) {
      g.taps += downFor <= 2;
      g.holds += downFor >= 60;
      g.drags += glm::distance(p->position, p->pressPosition) >= 100.0f;
    }
  });
  for (int i = 0; i < frames; ++i) {
    input.BeginFrame();
    world.Frame(kFrame);
  }
  return g;
}

TEST(ChaosInput, TapsDragsAndHoldsAnywhereOnTheScreenByItsSeed) {
  const Gestures g = Record(42, 3600);
  EXPECT_GE(g.presses.size(), 30u);
  EXPECT_GE(g.taps, 5);
  EXPECT_GE(g.holds, 5);
  EXPECT_GE(g.drags, 5);
  EXPECT_FALSE(g.offScreen);
  EXPECT_EQ(Record(42, 3600).presses, g.presses);
  EXPECT_NE(Record(43, 3600).presses, g.presses);
}

TEST(ChaosInput, LeavesTheGamesRandomStreamAlone) {
  engine::Random::Seed(7);
  const uint32_t expected = engine::Random::NextBits();
  engine::Random::Seed(7);
  Record(1, 600);
  EXPECT_EQ(engine::Random::NextBits(), expected);
}

}  // namespace
}  // namespace app
