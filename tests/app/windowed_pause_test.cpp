// The pause in a real window on a private X server: Esc during a race shows the pause panel and
// stops game time (the trace's clock stands still across seconds of real time), Esc again hides
// the panel and the race goes on; Enter pressed the menu's PLAY to start it.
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
using app_test::ReadFile;
using app_test::Shell;
using app_test::WaitFor;

// The game time of the first trace line ending in `event` ("12.345 pause on"), or -1.
double TimeOf(const std::string& trace, const std::string& event) {
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos && line.substr(space + 1) == event) return std::atof(line.c_str());
  }
  return -1;
}

// The game time of the last trace line.
double LastTime(const std::string& trace) {
  std::istringstream in(trace);
  double last = -1;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) last = std::atof(line.c_str());
  }
  return last;
}

// Share of pixels in the middle band of the screen that are dark: the pause panel's shade.
double DarkShare(const fs::path& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!data) return -1;
  long dark = 0, all = 0;
  for (int y = h / 8; y < h / 4; ++y) {  // above the panel's window, below the top bar
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
      dark += (p[0] + p[1] + p[2]) < 3 * 90 ? 1 : 0;
      ++all;
    }
  }
  stbi_image_free(data);
  return all ? static_cast<double>(dark) / all : -1;
}

TEST(WindowedPause, EscShowsThePanelAndStopsGameTimeAndEscAgainResumes) {
  std::string error;
  auto display = engine::VirtualDisplay::Start({540, 960}, error);
  ASSERT_TRUE(display) << error;
  ASSERT_TRUE(display->StartWindowManager(error)) << error;  // gives the window the keyboard focus
  const fs::path dir = fs::temp_directory_path() / ("scraprush-pause-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const fs::path trace = dir / "trace.txt";
  GameInShell game("--trace --trace-time --max-seconds 300 --data-dir " + (dir / "data").string(), trace, "/dev/null");
  ASSERT_TRUE(game.Started());

  ASSERT_TRUE(WaitFor([&] { return ReadFile(trace).find("state MENU") != std::string::npos; }, 60)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const std::string find = "xdotool search --sync --name 'Scrap Rush' > " + (dir / "window.txt").string();
  ASSERT_EQ(Shell(find), 0);
  std::string window = ReadFile(dir / "window.txt");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  Shell("xdotool windowactivate --sync " + window + " 2>/dev/null");

  ASSERT_EQ(Shell("xdotool key --window " + window + " Return"), 0);
  ASSERT_TRUE(WaitFor([&] { return ReadFile(trace).find("state GAME") != std::string::npos; }, 10)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(Shell("import -window root " + (dir / "race.png").string()), 0);

  ASSERT_EQ(Shell("xdotool key --window " + window + " Escape"), 0);
  ASSERT_TRUE(WaitFor([&] { return TimeOf(ReadFile(trace), "pause on") >= 0; }, 10)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ASSERT_EQ(Shell("import -window root " + (dir / "paused.png").string()), 0);
  const double racing = DarkShare(dir / "race.png"), paused = DarkShare(dir / "paused.png");
  EXPECT_GT(paused, racing + 0.3) << "no pause panel's shade over the race";

  ASSERT_EQ(Shell("xdotool key --window " + window + " Escape"), 0);
  ASSERT_TRUE(WaitFor([&] { return TimeOf(ReadFile(trace), "pause off") >= 0; }, 10)) << ReadFile(trace);
  const std::string during = ReadFile(trace);
  const double on = TimeOf(during, "pause on"), off = TimeOf(during, "pause off");
  EXPECT_LT(off - on, 0.1) << "game time ran on for " << off - on << " s of a 2.5 s pause";
  // The race goes on: game time moves past the pause.
  EXPECT_TRUE(WaitFor([&] { return LastTime(ReadFile(trace)) > off + 1.0; }, 20)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(Shell("import -window root " + (dir / "resumed.png").string()), 0);
  EXPECT_LT(DarkShare(dir / "resumed.png"), paused - 0.3) << "the pause panel is still shown";

  game.Stop();
  fs::remove_all(dir);
}

}  // namespace
