// The window display on a laptop-sized virtual screen (1366 x 768): the window opens fitted and
// centred, and fullscreen puts the game in a 432-pixel column 467 pixels from the left, which is
// what Size(), pointers and screenshots then see. Fullscreen is a window manager's business (with
// none, SDL reports the screen's size while the window keeps its own), so one is started for it.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "window/display.h"
#include "window/virtual_display.h"

namespace engine {
namespace {

TEST(WindowFit, OpensFittedAndLetterboxesTheGameInFullscreen) {
  std::string error;
  auto server = VirtualDisplay::Start({1366, 768}, error);
  ASSERT_TRUE(server) << error;
  DisplayOptions options;
  options.fitScreen = true;
  options.vsync = false;
  options.icon.width = options.icon.height = 2;
  options.icon.pixels.assign(16, 255);
  auto display = OpenWindowDisplay(options, error);
  ASSERT_TRUE(display) << error;

  // 85 % of 768 rows: 367 x 652, centred.
  Input input;
  display->PumpEvents(input);
  EXPECT_EQ(display->WindowSize(), glm::ivec2(367, 652));
  EXPECT_EQ(display->Size(), glm::ivec2(367, 652));
  EXPECT_EQ(display->GameViewport(), (PixelRect{{0, 0}, {367, 652}}));
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  glm::ivec2 at;
  SDL_GetWindowPosition(window, &at.x, &at.y);
  EXPECT_EQ(at, glm::ivec2(499, 58));

  ASSERT_TRUE(server->StartWindowManager(error)) << error;
  display->SetFullscreen(true);
  // A few frames: the new size arrives with the server's events, the GL buffers follow a swap.
  for (int i = 0, settled = 0; i < 200 && settled < 5; ++i) {
    display->PumpEvents(input);
    display->Present();
    settled = display->WindowSize() == glm::ivec2(1366, 768) ? settled + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(display->WindowSize(), glm::ivec2(1366, 768));
  EXPECT_EQ(display->Size(), glm::ivec2(432, 768));
  EXPECT_EQ(display->GameViewport(), (PixelRect{{467, 0}, {432, 768}}));

  // A click in the column lands in the game's pixels; the UI and camera get the column's size.
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 683;
  press.button.y = 400;
  input.BeginFrame();
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  display->PumpEvents(input);
  ASSERT_NE(input.FindPointer(0), nullptr);
  EXPECT_EQ(input.FindPointer(0)->pressPosition, glm::vec2(216.0f, 400.0f));
  EXPECT_EQ(input.ScreenSize(), glm::vec2(432.0f, 768.0f));

  // A screenshot is the game's column: paint the whole window blue, the column green. (Mesa's
  // software GL takes a window's new size when a viewport is set.)
  glViewport(0, 0, 1366, 768);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(467, 0, 432, 768);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  Image shot;
  ASSERT_TRUE(display->ReadPixels(shot, error)) << error;
  EXPECT_EQ(shot.width, 432);
  EXPECT_EQ(shot.height, 768);
  size_t green = 0;
  for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) green += shot.pixels[i] == 0 && shot.pixels[i + 1] == 255 && shot.pixels[i + 2] == 0;
  EXPECT_EQ(green, size_t(432) * 768) << "first pixel " << int(shot.pixels[0]) << "," << int(shot.pixels[1]) << ","
                                       << int(shot.pixels[2]);
  display->Present();
}

}  // namespace
}  // namespace engine
