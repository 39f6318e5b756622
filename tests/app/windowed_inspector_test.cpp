// The developers' inspector in a real window on a private X server: F1 draws its panel over the
// game (in GL 3.3 and GL ES 3.0), a click on the menu's play button under the panel goes to the
// panel and not the game, and F1 again hides the panel and gives the game its clicks back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "window/virtual_display.h"
#include "windowed_shell.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameInShell;
using app_test::Output;
using app_test::ReadFile;
using app_test::Shell;
using app_test::ShellValue;
using app_test::WaitFor;

// The game window, cut out of a screenshot of the whole screen.
struct WindowShot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  bool Take(const fs::path& png, int left, int top, int w, int h) {
    if (Shell("import -window root " + png.string()) != 0) return false;
    int sw = 0, sh = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &sw, &sh, &n, 3);
    if (!data) return false;
    if (left < 0 || top < 0 || left + w > sw || top + h > sh) return stbi_image_free(data), false;
    width = w, height = h;
    rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
      std::copy_n(data + (static_cast<size_t>(top + y) * sw + left) * 3, static_cast<size_t>(w) * 3,
                  rgb.data() + static_cast<size_t>(y) * w * 3);
    }
    stbi_image_free(data);
    return true;
  }
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  bool Green(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[1] > 150 && p[0] < 140 && p[2] < 130;
  }
  // The panel's background: a dark, nearly grey blue-black, which the bright menu does not have.
  bool PanelDark(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] < 60 && p[1] < 60 && p[2] < 70;
  }
  // The share of panel-dark pixels in the window's upper left, where the panel opens.
  double DarkShare() const {
    long dark = 0, all = 0;
    for (int y = height / 20; y < height / 2; ++y) {
      for (int x = width / 20; x < width * 3 / 5; ++x, ++all) dark += PanelDark(x, y) ? 1 : 0;
    }
    return all ? static_cast<double>(dark) / all : 0;
  }
  bool GreenCentre(int& cx, int& cy) const {
    long sx = 0, sy = 0, n = 0;
    for (int y = height / 2; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (Green(x, y)) sx += x, sy += y, ++n;
      }
    }
    if (n < 500) return false;
    cx = static_cast<int>(sx / n), cy = static_cast<int>(sy / n);
    return true;
  }
};

class WindowedInspector : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowedInspector, F1ShowsThePanelOverTheGameAndItKeepsTheClicks) {
  std::string error;
  auto display = engine::VirtualDisplay::Start({540, 960}, error);
  ASSERT_TRUE(display) << error;
  const fs::path dir = fs::temp_directory_path() / ("scraprush-inspector-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const fs::path trace = dir / "trace.txt", errors = dir / "errors.txt";
  GameInShell game(std::string(GetParam()) + " --trace --max-seconds 150 --data-dir " + (dir / "data").string(), trace,
                   errors.string());
  ASSERT_TRUE(game.Started());
  auto stop = [&] {
    game.Stop();
    fs::remove_all(dir);
  };

  EXPECT_TRUE(WaitFor([&] { return ReadFile(trace).find("state MENU") != std::string::npos; }, 60)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the play button grows in
  std::string window = Output("xdotool search --sync --name 'Scrap Rush'", dir);
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  const std::string geometry = Output("xdotool getwindowgeometry --shell " + window, dir);
  const int left = ShellValue(geometry, "X"), top = ShellValue(geometry, "Y");
  const int width = ShellValue(geometry, "WIDTH"), height = ShellValue(geometry, "HEIGHT");
  const fs::path png = dir / "shot.png";

  WindowShot menu;
  ASSERT_TRUE(menu.Take(png, left, top, width, height)) << geometry;
  int buttonX = 0, buttonY = 0;
  ASSERT_TRUE(menu.GreenCentre(buttonX, buttonY)) << "no play button on the menu screen";
  const double menuDark = menu.DarkShare();
  EXPECT_LT(menuDark, 0.2);

  auto press = [&](const char* key) { ASSERT_EQ(Shell("xdotool key --window " + window + " " + key), 0); };
  auto click = [&] {
    ASSERT_EQ(Shell("xdotool mousemove " + std::to_string(left + buttonX) + " " + std::to_string(top + buttonY) +
                    " mousedown 1 sleep 0.15 mouseup 1"),
              0);
  };

  // F1: the panel covers the window's upper left.
  press("F1");
  WindowShot shown;
  EXPECT_TRUE(WaitFor([&] { return shown.Take(png, left, top, width, height) && shown.DarkShare() > 0.6; }, 10))
      << "no inspector panel drawn; dark share " << shown.DarkShare() << " (menu " << menuDark << ")";
  EXPECT_FALSE(shown.Green(buttonX, buttonY)) << "the panel does not cover the play button";

  // The panel has the pointer: the click under it does not reach the game.
  click();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(ReadFile(trace).find("state GAME"), std::string::npos) << "a click on the panel started the race";

  // F1 again: the panel is gone, the menu shows, and the game gets the click.
  press("F1");
  WindowShot hidden;
  EXPECT_TRUE(WaitFor(
      [&] {
        return hidden.Take(png, left, top, width, height) && hidden.DarkShare() < 0.2 && hidden.Green(buttonX, buttonY);
      },
      10))
      << "the panel did not go; dark share " << hidden.DarkShare();
  click();
  EXPECT_TRUE(WaitFor([&] { return ReadFile(trace).find("state GAME") != std::string::npos; }, 20)) << ReadFile(trace);

  // Nothing said but the one line of a missing sound card: no GL error, no warning.
  std::istringstream said(ReadFile(errors));
  for (std::string line; std::getline(said, line);) EXPECT_EQ(line.rfind("[warning] audio: ", 0), 0u) << line;
  stop();
}

INSTANTIATE_TEST_SUITE_P(GlAndGles, WindowedInspector, ::testing::Values("", "--gles"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).empty() ? "Gl" : "Gles";
                         });

}  // namespace
