// The game in a real window on a private X server, as a person meets it: on a laptop-sized screen
// (1366 x 768) under a window manager the window fits whole, with the game's icon; F11 makes it
// fullscreen with the portrait game letterboxed in a 9:16 column; a click on the menu's green
// play button in that column starts the race (the trace reports GAME and the button is gone);
// and the start says nothing but the one line of a missing sound card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "window/virtual_display.h"
#include "windowed_shell.h"

namespace {

namespace fs = std::filesystem;
using app_test::Output;
using app_test::GameInShell;
using app_test::ReadFile;
using app_test::Shell;
using app_test::ShellValue;
using app_test::WaitFor;

struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Load(const fs::path& png) {
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &width, &height, &n, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
  }
  bool Green(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[1] > 150 && p[0] < 140 && p[2] < 130;
  }
  // The centre of the green pixels in the lower part of the screen: the play button.
  bool GreenCentre(int& cx, int& cy) const {
    long sx = 0, sy = 0, n = 0;
    for (int y = height / 2; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (Green(x, y)) sx += x, sy += y, ++n;
      }
    }
    if (n < 500) return false;
    cx = static_cast<int>(sx / n);
    cy = static_cast<int>(sy / n);
    return true;
  }
};

// The numbers of "NAME(CARDINAL) = a, b, c, d" from xprop.
std::vector<int> Cardinals(const std::string& xprop) {
  std::vector<int> values;
  const size_t eq = xprop.find('=');
  if (eq == std::string::npos) return values;
  std::istringstream in(xprop.substr(eq + 1));
  for (std::string item; std::getline(in, item, ',');) values.push_back(std::atoi(item.c_str()));
  return values;
}

bool Black(const Screenshot& shot, int x, int y) {
  const unsigned char* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
  return p[0] < 8 && p[1] < 8 && p[2] < 8;
}

TEST(WindowedPlay, OnALaptopScreenTheWindowFitsAndFullscreenIsLetterboxed) {
  constexpr int kScreenWidth = 1366, kScreenHeight = 768;
  std::string error;
  auto display = engine::VirtualDisplay::Start({kScreenWidth, kScreenHeight}, error);
  ASSERT_TRUE(display) << error;
  ASSERT_TRUE(display->StartWindowManager(error)) << error;
  const fs::path dir = fs::temp_directory_path() / ("scraprush-windowed-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const fs::path trace = dir / "trace.txt", errors = dir / "errors.txt";

  GameInShell game("--trace --max-seconds 120 --data-dir " + (dir / "data").string(), trace, errors.string());
  ASSERT_TRUE(game.Started());

  // The menu is up once the level has loaded; its play button grows in over half a second.
  EXPECT_TRUE(WaitFor([&] { return ReadFile(trace).find("state MENU") != std::string::npos; }, 60)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::string window = Output("xdotool search --sync --name 'Scrap Rush'", dir);
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());

  // The whole window, frame and title bar included, is on the screen, and the game in it is 9:16.
  // 85 % of 768 rows is 652.8: the game is 367 x 652.
  const std::string geometry = Output("xdotool getwindowgeometry --shell " + window, dir);
  const int x = ShellValue(geometry, "X"), y = ShellValue(geometry, "Y");
  const int width = ShellValue(geometry, "WIDTH"), height = ShellValue(geometry, "HEIGHT");
  EXPECT_EQ(width, 367) << geometry;
  EXPECT_EQ(height, 652) << geometry;
  const std::vector<int> frame = Cardinals(Output("xprop -id " + window + " _NET_FRAME_EXTENTS", dir));
  ASSERT_EQ(frame.size(), 4u) << "the window manager gave the window no frame";  // left, right, top, bottom
  EXPECT_GE(x - frame[0], 0) << geometry;
  EXPECT_GE(y - frame[2], 0) << geometry;
  EXPECT_LE(x + width + frame[1], kScreenWidth) << geometry;
  EXPECT_LE(y + height + frame[3], kScreenHeight) << geometry;
  EXPECT_NE(Output("xprop -id " + window + " _NET_WM_ICON", dir).find("Icon (128 x 128)"), std::string::npos)
      << "the window has no icon of the game";

  // Fullscreen: a 9:16 column 432 pixels wide, (1366 - 432) / 2 = 467 from the left, black bars beside it.
  ASSERT_EQ(Shell("xdotool key --window " + window + " F11"), 0);
  constexpr int kColumnLeft = 467, kColumnRight = 467 + 432;
  Screenshot menu;
  EXPECT_TRUE(WaitFor(
      [&] {
        return Shell("import -window root " + (dir / "menu.png").string()) == 0 && menu.Load(dir / "menu.png") &&
               menu.width == kScreenWidth && !Black(menu, kColumnLeft, kScreenHeight / 2) &&
               Black(menu, kColumnLeft - 1, kScreenHeight / 2);
      },
      10))
      << "the game did not go fullscreen in a column";
  ASSERT_EQ(menu.width, kScreenWidth);
  ASSERT_EQ(menu.height, kScreenHeight);
  int barPixels = 0, lit = 0;
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kScreenWidth; ++column) {
      const bool inColumn = column >= kColumnLeft && column < kColumnRight;
      if (!inColumn) barPixels += Black(menu, column, row) ? 0 : 1;
      else if (column == kColumnLeft || column == kColumnRight - 1) lit += Black(menu, column, row) ? 0 : 1;
    }
  }
  EXPECT_EQ(barPixels, 0) << "pixels outside the game's column are not black bars";
  EXPECT_EQ(lit, 2 * kScreenHeight) << "the game does not fill its column to the edges";
  int buttonX = 0, buttonY = 0;
  ASSERT_TRUE(menu.GreenCentre(buttonX, buttonY)) << "no play button on the menu screen";
  EXPECT_GT(buttonX, kColumnLeft);
  EXPECT_LT(buttonX, kColumnRight);

  // The fullscreen window starts at the screen's corner, so screen and window pixels agree.
  ASSERT_EQ(Shell("xdotool mousemove --window " + window + " " + std::to_string(buttonX) + " " +
                  std::to_string(buttonY) + " mousedown 1 sleep 0.1 mouseup 1"),
            0);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(trace).find("state GAME") != std::string::npos; }, 20)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(Shell("import -window root " + (dir / "race.png").string()), 0);
  Screenshot race;
  ASSERT_TRUE(race.Load(dir / "race.png"));
  EXPECT_FALSE(race.Green(buttonX, buttonY)) << "the play button is still there";
  EXPECT_NE(ReadFile(trace).find("analytics start Level1"), std::string::npos);

  // A quiet start: no info lines, none of the sound libraries' own; at most the one line that
  // says the game plays silent on a machine without a sound card.
  std::istringstream said(ReadFile(errors));
  for (std::string line; std::getline(said, line);) EXPECT_EQ(line.rfind("[warning] audio: ", 0), 0u) << line;

  game.Stop();
  fs::remove_all(dir);
}

// --screenshot FILE --after S: the frame is written as PNG and the game exits, in GL and GLES.
TEST(WindowedPlay, ScreenshotOptionWritesTheFrameAndExits) {
  std::string error;
  // 85 % of 1200 rows is 1020: the game keeps its own 540 x 960.
  auto display = engine::VirtualDisplay::Start({1280, 1200}, error);
  ASSERT_TRUE(display) << error;
  const fs::path dir = fs::temp_directory_path() / ("scraprush-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  for (const char* mode : {"", "--gles"}) {
    const fs::path png = dir / (std::string("menu") + mode + ".png");
    const int status = Shell(std::string(SCRAPRUSH_EXE) + " " + mode + " --data-dir " + (dir / "data").string() +
                             " --screenshot " + png.string() + " --after 2 > /dev/null 2>&1");
    EXPECT_EQ(status, 0) << mode;
    Screenshot shot;
    ASSERT_TRUE(shot.Load(png)) << mode;
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    int x = 0, y = 0;
    EXPECT_TRUE(shot.GreenCentre(x, y)) << mode << ": no play button in the menu frame";
  }
  fs::remove_all(dir);
}

}  // namespace
