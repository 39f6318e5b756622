// Hot reload in the real window: data saved with an error while the game runs is refused, its
// errors shown across the top of the screen over the game, which goes on running.
#include <gtest/gtest.h>

#include <thread>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "game_process.h"
#include "scratch_folder.h"
#include "window/virtual_display.h"

namespace {

using app_test::ScratchFolder;

struct Band {
  bool loaded = false;
  double brightness = 0;  // mean of r, g and b over the band, 0..255
  int textPixels = 0;     // pixels in the overlay's light salmon type
};

// Rows [top, bottom) of the picture, as fractions of its height.
Band Measure(const std::string& png, double top, double bottom) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  Band band;
  if (!data) return band;
  band.loaded = true;
  long long sum = 0, count = 0;
  for (int y = static_cast<int>(top * h); y < static_cast<int>(bottom * h); ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      sum += p[0] + p[1] + p[2];
      count += 3;
      band.textPixels += p[0] > 200 && p[1] > 140 && p[1] < 215 && p[2] > 130 && p[2] < 205 && p[0] > p[1] + 25;
    }
  }
  stbi_image_free(data);
  band.brightness = count ? static_cast<double>(sum) / count : 0;
  return band;
}

TEST(WindowedHotReload, RefusedDataShowsItsErrorsOverTheRunningGame) {
  std::string error;
  auto display = engine::VirtualDisplay::Start({540, 960}, error);
  ASSERT_NE(display, nullptr) << error;
  ScratchFolder assets(SCRAPRUSH_ASSETS_DIR, "");
  ScratchFolder data;
  const std::string before = (data.path() / "before.png").string();
  const std::string after = (data.path() / "after.png").string();
  {
    app_test::GameProcess game({"--assets", assets.Path(), "--data-dir", data.Path(), "--screenshot", before,
                                "--after", "3"});
    EXPECT_EQ(game.Finish(), 0) << game.All();
  }
  app_test::GameProcess game({"--trace", "--assets", assets.Path(), "--data-dir", data.Path(), "--screenshot", after,
                              "--after", "9"});
  ASSERT_TRUE(game.WaitFor("vehicle Enemy5", 7)) << game.All();  // the level is up
  assets.Write("templates/track/coin.json", R"({"name": "Coin", "components": [{"type": "Currncy"}]})");
  EXPECT_EQ(game.Finish(), 0) << game.All();
  EXPECT_NE(game.All().find("scraprush: refused templates/track/coin.json"), std::string::npos) << game.All();

  // Top of the screen: the game's sky and logo before; a dark panel with the errors after.
  const Band plain = Measure(before, 0.02, 0.35), refused = Measure(after, 0.02, 0.35);
  ASSERT_TRUE(plain.loaded && refused.loaded);
  EXPECT_GT(plain.brightness, 80);
  EXPECT_LT(refused.brightness, 60);
  EXPECT_LT(plain.textPixels, 50);
  EXPECT_GT(refused.textPixels, 300);
  // Below the panel the game goes on being drawn as before.
  const Band lowBefore = Measure(before, 0.7, 0.8), lowAfter = Measure(after, 0.7, 0.8);
  EXPECT_NEAR(lowAfter.brightness, lowBefore.brightness, 25);
}

}  // namespace
