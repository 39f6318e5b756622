/*
 * Checks the arithmetic that places the game on a screen: FitWindow picks the first window's size
 * and position, and GameViewport picks the part of a window the game is drawn in. Both keep the
 * portrait shape and centre the result, but FitWindow rounds sizes down while GameViewport rounds
 * the column to the nearest pixel. The tables hold whole-pixel results, compared exactly.
 */
#include "window/screen_fit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr glm::ivec2 kGame{540, 960};
// 0.5625 has an exact float value, so products such as 607.5 carry no error into the rounding.
constexpr float kPortrait = 540.0f / 960.0f;

// The first window on screens people have. Worked figures: on 1366 x 768 the room is
// 0.85 * 768 = 652.8 rows, so the scale is 652.8 / 960 = 0.68 and the window 367.2 x 652.8,
// rounded down; it is centred, (1366 - 367) / 2 = 499 and (768 - 652) / 2 = 58.
TEST(FitWindow, ScalesTheGameDownToTheUsableScreenAndCentresIt) {
  struct Case {
    const char* screen;
    PixelRect usable;
    PixelRect expected;
  };
  // The tighter side sets the scale, which stops at 1: 1440 rows leave room for 1224, yet the game
  // stays 960 high. At 400 x 2000 the width binds, 0.85 * 400 = 340, giving 604 rows. The usable
  // area's origin is added after centring: 27 + (1053 - 895) / 2 = 106.
  const Case cases[] = {
      {"laptop 1366 x 768", {{0, 0}, {1366, 768}}, {{499, 58}, {367, 652}}},
      // A 27-pixel top panel: 0.85 * 1053 = 895.05 rows, 540 * 0.93234 = 503.46 columns.
      {"1920 x 1080 with a panel", {{0, 27}, {1920, 1053}}, {{708, 106}, {503, 895}}},
      {"1440p: the game fits as it is", {{0, 0}, {2560, 1440}}, {{1010, 240}, {540, 960}}},
      {"portrait 600 x 1024", {{0, 0}, {600, 1024}}, {{55, 77}, {489, 870}}},
      {"portrait 400 x 2000: width binds", {{0, 0}, {400, 2000}}, {{30, 698}, {340, 604}}},
      {"second screen right of the first", {{1920, 0}, {1280, 1024}}, {{2315, 77}, {489, 870}}},
      {"a tiny screen still gets a window", {{0, 0}, {10, 10}}, {{3, 1}, {4, 8}}},
      {"the screen could not be asked", {{0, 0}, {0, 0}}, {{0, 0}, {540, 960}}},
  };
  for (const Case& c : cases) {
    const PixelRect got = FitWindow(kGame, c.usable);
    EXPECT_EQ(got, c.expected) << c.screen << ": got " << got.origin.x << "," << got.origin.y << " "
                               << got.size.x << " x " << got.size.y;
    // An unknown screen has an empty area, which the full-size fallback window cannot fit inside.
    if (c.usable.size.x > 0) {  // always within the usable area
      EXPECT_GE(got.origin.x, c.usable.origin.x) << c.screen;
      EXPECT_GE(got.origin.y, c.usable.origin.y) << c.screen;
      EXPECT_LE(got.origin.x + got.size.x, c.usable.origin.x + c.usable.size.x) << c.screen;
      EXPECT_LE(got.origin.y + got.size.y, c.usable.origin.y + c.usable.size.y) << c.screen;
    }
  }
}

TEST(FitWindow, AWholeShareFillsTheHeightAndABadWantedSizeIsMadeOnePixel) {
  // A share of 1 gives 768 / 960 = 0.8, so 432 columns and no margin above or below.
  EXPECT_EQ(FitWindow(kGame, {{0, 0}, {1366, 768}}, 1.0f), (PixelRect{{467, 0}, {432, 768}}));
  EXPECT_EQ(FitWindow({0, -5}, {{0, 0}, {100, 100}}), (PixelRect{{49, 49}, {1, 1}}));
}

// 1366 x 768 fullscreen: a column 0.5625 * 768 = 432 wide, (1366 - 432) / 2 = 467 from the left.
TEST(GameViewport, WiderThanTheGameIsAColumnElseTheWholeWindow) {
  struct Case {
    const char* window;
    glm::ivec2 size;
    PixelRect expected;
  };
  // The rounded column is what gets compared with the window: 0.5625 * 652 = 366.75 becomes 367,
  // so a fitted window is filled with no bar at the side. For a single row, 0.5625 rounds up to 1,
  // which keeps the column visible.
  const Case cases[] = {
      {"the game's own size", {540, 960}, {{0, 0}, {540, 960}}},
      {"a fitted window", {367, 652}, {{0, 0}, {367, 652}}},
      {"one column wider", {541, 960}, {{0, 0}, {540, 960}}},
      {"laptop fullscreen", {1366, 768}, {{467, 0}, {432, 768}}},
      {"1080p fullscreen: 607.5 rounds to 608", {1920, 1080}, {{656, 0}, {608, 1080}}},
      {"a landscape window", {800, 600}, {{231, 0}, {338, 600}}},
      {"a tall phone keeps all of it", {1080, 2340}, {{0, 0}, {1080, 2340}}},
      {"minimised", {0, 0}, {{0, 0}, {0, 0}}},
      {"a single row", {1000, 1}, {{499, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    const PixelRect got = GameViewport(c.size, kPortrait);
    EXPECT_EQ(got, c.expected) << c.window << ": got " << got.origin.x << "," << got.origin.y << " " << got.size.x
                               << " x " << got.size.y;
  }
}

}  // namespace
}  // namespace engine
