// Starts the game in a window under a private Xvfb, finds the menu's green play button in a
// screenshot of the screen, clicks it with xdotool, and checks that the race screen follows:
// the trace reports GAME and the button is gone from the next screenshot.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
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

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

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

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(WindowedPlay, ClickingPlayOpensTheRaceScreen) {
  std::string error;
  auto display = engine::VirtualDisplay::Start({540, 960}, error);
  ASSERT_TRUE(display) << error;
  const fs::path dir = fs::temp_directory_path() / ("scraprush-windowed-" + std::to_string(::getpid()));
  fs::create_directories(dir / "data");
  const fs::path trace = dir / "trace.txt";

  const std::string command = std::string("exec ") + SCRAPRUSH_EXE + " --trace --max-seconds 120 --data-dir " +
                              (dir / "data").string() + " > " + trace.string() + " 2>&1";
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);

  // The menu is up once the level has loaded; its play button grows in over half a second.
  EXPECT_TRUE(WaitFor([&] { return ReadFile(trace).find("state MENU") != std::string::npos; }, 60)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(Shell("import -window root " + (dir / "menu.png").string()), 0);
  Screenshot menu;
  ASSERT_TRUE(menu.Load(dir / "menu.png"));
  int x = 0, y = 0;
  ASSERT_TRUE(menu.GreenCentre(x, y)) << "no play button on the menu screen";

  ASSERT_EQ(Shell("xdotool search --sync --name 'Scrap Rush' > " + (dir / "window.txt").string()), 0);
  std::string window = ReadFile(dir / "window.txt");
  window = window.substr(0, window.find('\n'));
  ASSERT_EQ(Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                  " mousedown 1 sleep 0.1 mouseup 1"),
            0);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(trace).find("state GAME") != std::string::npos; }, 20)) << ReadFile(trace);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(Shell("import -window root " + (dir / "race.png").string()), 0);
  Screenshot race;
  ASSERT_TRUE(race.Load(dir / "race.png"));
  EXPECT_FALSE(race.Green(x, y)) << "the play button is still there";
  EXPECT_NE(menu.rgb, race.rgb);
  EXPECT_NE(ReadFile(trace).find("analytics start Level1"), std::string::npos);

  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  fs::remove_all(dir);
}

// --screenshot FILE --after S: the frame is written as PNG and the game exits, in GL and GLES.
TEST(WindowedPlay, ScreenshotOptionWritesTheFrameAndExits) {
  std::string error;
  auto display = engine::VirtualDisplay::Start({540, 960}, error);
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
