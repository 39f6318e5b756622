// Presets rumble the open game controllers (a virtual SDL controller records what it is
// asked), light is lighter and shorter than medium, and every request is counted even with no
// controller at all.
#include <gtest/gtest.h>
#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "haptics/haptics.h"

namespace {

using engine::Haptics;
using engine::HapticPreset;
using engine::RumbleOf;

struct Motors {
  uint16_t low, high;
};
std::vector<Motors> g_rumbles;

int SDLCALL RecordRumble(void*, Uint16 low, Uint16 high) {
  g_rumbles.push_back({low, high});
  return 0;
}

// SDL's game-controller subsystem with one virtual controller attached and opened, as the
// input layer would open a real one.
class VirtualController {
 public:
  VirtualController() {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.Rumble = RecordRumble;
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) controller_ = SDL_GameControllerOpen(index_);
  }
  ~VirtualController() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool Ok() const { return controller_ != nullptr; }
  std::string Error() const { return SDL_GetError(); }

 private:
  int index_ = -1;
  SDL_GameController* controller_ = nullptr;
};

TEST(Haptics, LightIsClearlyLighterThanMedium) {
  const auto light = RumbleOf(HapticPreset::LightImpact);
  const auto medium = RumbleOf(HapticPreset::MediumImpact);
  EXPECT_GT(light.lowFrequency, 0);
  EXPECT_LT(light.lowFrequency * 2, medium.lowFrequency);
  EXPECT_LT(light.highFrequency * 2, medium.highFrequency);
  EXPECT_LT(light.durationMs, medium.durationMs);
  EXPECT_LE(medium.durationMs, 150u);  // an impact, not a buzz
}

TEST(Haptics, WithoutAControllerNothingHappensButRequestsAreCounted) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  Haptics haptics;
  EXPECT_EQ(haptics.PlayPreset(HapticPreset::LightImpact), 0);
  EXPECT_EQ(haptics.PlayPreset(HapticPreset::LightImpact), 0);
  EXPECT_EQ(haptics.PlayPreset(HapticPreset::MediumImpact), 0);
  EXPECT_EQ(haptics.RequestedCount(HapticPreset::LightImpact), 2u);
  EXPECT_EQ(haptics.RequestedCount(HapticPreset::MediumImpact), 1u);
  EXPECT_EQ(haptics.RequestedCount(), 3u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);  // never brings SDL up by itself
  haptics.ResetCounts();
  EXPECT_EQ(haptics.RequestedCount(), 0u);
}

TEST(Haptics, PresetsRumbleAnOpenControllerAndStopAfterTheirDuration) {
  VirtualController pad;
  ASSERT_TRUE(pad.Ok()) << pad.Error();
  g_rumbles.clear();
  Haptics haptics;

  ASSERT_EQ(haptics.PlayPreset(HapticPreset::LightImpact), 1);
  ASSERT_EQ(g_rumbles.size(), 1u);
  const auto light = RumbleOf(HapticPreset::LightImpact);
  EXPECT_EQ(g_rumbles[0].low, light.lowFrequency);
  EXPECT_EQ(g_rumbles[0].high, light.highFrequency);

  ASSERT_EQ(haptics.PlayPreset(HapticPreset::MediumImpact), 1);
  ASSERT_EQ(g_rumbles.size(), 2u);
  EXPECT_GT(g_rumbles[1].low, g_rumbles[0].low);
  EXPECT_GT(g_rumbles[1].high, g_rumbles[0].high);

  // SDL ends a timed rumble from its joystick update (the input layer pumps it every frame).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline &&
         !(g_rumbles.back().low == 0 && g_rumbles.back().high == 0)) {
    SDL_JoystickUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(g_rumbles.back().low, 0);
  EXPECT_EQ(g_rumbles.back().high, 0);
  EXPECT_EQ(haptics.RequestedCount(), 2u);
}

}  // namespace
