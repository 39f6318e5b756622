/*
 * Checks how a display behaves when there is no graphics output, and two helpers beside it: the
 * PNG writer and the test for software renderers by name. Failures are reported through a return
 * value and an error string, so the tests look for the words a user needs in that string.
 */
#include "window/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "window/png_file.h"

namespace engine {
namespace {

TEST(NullDisplay, HasThePortraitSizeAndNoPixels) {
  auto display = OpenNullDisplay();
  EXPECT_FALSE(display->HasGraphics());
  EXPECT_EQ(display->Size(), glm::ivec2(540, 960));
  Input input;
  // A size unlike the display's own, so that the check below proves PumpEvents wrote 540 x 960
  // into the input.
  input.SetScreenSize({1, 1});
  EXPECT_FALSE(display->PumpEvents(input));
  EXPECT_EQ(input.ScreenSize(), glm::vec2(540, 960));

  std::string error;
  EXPECT_FALSE(display->SaveScreenshot(testing::TempDir() + "/null.png", error));
  EXPECT_NE(error.find("headless"), std::string::npos) << error;
}

TEST(WindowDisplay, WithoutADisplayTheErrorIsOneLineThatSuggestsHeadless) {
  const char* previous = std::getenv("DISPLAY");
  // Copied at once, since changing the environment can invalidate the pointer getenv returned;
  // afterwards the pointer serves only to tell set from unset.
  const std::string saved = previous ? previous : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string savedWayland = wayland ? wayland : "";
  // With this left set, a window could still open through Wayland whatever DISPLAY says.
  unsetenv("WAYLAND_DISPLAY");
  for (const char* value : {":4093", static_cast<const char*>(nullptr)}) {  // no server there; none at all
    if (value) setenv("DISPLAY", value, 1);
    else unsetenv("DISPLAY");
    std::string error;
    auto display = OpenWindowDisplay(DisplayOptions{}, error);
    EXPECT_EQ(display, nullptr);
    EXPECT_NE(error.find("cannot open the window"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // The environment belongs to the whole process, so later tests must find it as it was, including
  // a variable that was unset.
  if (previous) setenv("DISPLAY", saved.c_str(), 1);
  else unsetenv("DISPLAY");
  if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(PngFile, RefusesAnImageWhosePixelsDoNotMatchItsSize) {
  Image image;
  image.width = 2;
  image.height = 2;
  image.pixels.resize(3);
  std::string error;
  EXPECT_FALSE(WritePng(image, testing::TempDir() + "/bad.png", error));
  EXPECT_NE(error.find("bad.png"), std::string::npos);
  // 2 x 2 pixels of four channels make 16, so the size now matches and the failure below comes
  // from the missing folder.
  image.pixels.resize(16);
  EXPECT_FALSE(WritePng(image, "/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

// MSAA is left off where the GPU is the CPU.
TEST(SoftwareRasterizer, IsToldByTheRendererName) {
  // The names that must give false include ones with "LLVM" or "Mesa" in them: real GPU drivers
  // carry those words too, so neither is enough alone.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"Mali-G78", false},
      {"Adreno (TM) 650", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(SoftwareRasterizer(name), software) << name;
}

}  // namespace
}  // namespace engine
