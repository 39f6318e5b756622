// The race screen in a real window on a private Xvfb server, in OpenGL and in OpenGL ES: the
// shipped game started with the play button, and in the frame's pixels each racer in its team
// colour and its health bar (and the user's progress bar) where the camera's WorldToScreen puts
// them.
#include <gtest/gtest.h>

#include <cmath>

#include "../game/flow/game_harness.h"
#include "core/image.h"
#include "game/racers/player_base.h"
#include "game/rivals/player_spawner.h"
#include "game/ui/state_screens.h"
#include "game/vehicles/vehicle_health_bar_controller.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/sprite.h"
#include "window/virtual_display.h"

namespace {

using engine::Image;

struct Rgb {
  int r, g, b;
};
Rgb At(const Image& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}
// Lit team paint and bar fills, by which channel leads.
bool Blue(Rgb c) { return c.b > c.r + 50 && c.b > c.g + 15; }
bool Red(Rgb c) { return c.r > c.g + 70 && c.r > c.b + 50; }
bool Yellow(Rgb c) { return c.r > 150 && c.g > 120 && c.b < c.g - 60; }
// A bar: its dark navy frame and its green fill.
bool BarFrame(Rgb c) { return c.r < 45 && c.g < 55 && c.b < 85 && c.b > c.r + 15; }
bool BarFill(Rgb c) { return c.g > c.r + 20 && c.g > c.b + 40 && c.g > 120; }

// Pixels within `radius` of a screen point that pass `test`.
template <class Test>
int Near(const Image& image, glm::vec2 at, int radius, Test test) {
  int n = 0;
  for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y) {
    for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
      if (x >= 0 && y >= 0 && x < image.width && y < image.height && test(At(image, x, y))) ++n;
    }
  }
  return n;
}

class WindowedRace : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { server_ = engine::VirtualDisplay::Start({540, 960}, serverError_); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server_) << serverError_;
    engine::DisplayOptions options;
    options.vsync = false;
    options.gles = GetParam();
    std::string error;
    display_ = engine::OpenWindowDisplay(options, error);
    ASSERT_TRUE(display_) << error;
    g = std::make_unique<GameHarness>();
    g->world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    graphics_ = engine::Graphics::Create(g->world, *display_, &g->input, error);
    ASSERT_TRUE(graphics_) << error;
    graphics_->SetCanvas(&g->ui.DrawList());
    // World-space canvases (the racers' bars) as the game projects them.
    g->ui.SetWorldToScreen([w = &g->world](const glm::vec3& p, glm::vec3& screenAndDepth) {
      engine::Camera* camera = engine::Camera::Main(*w);
      if (!camera) return false;
      screenAndDepth = camera->WorldToScreen(p);
      return screenAndDepth.z > 0;
    });
    ASSERT_TRUE(g->Boot()) << g->bootErrors;
    ASSERT_TRUE(g->RunUntil([&] { return g->GM().levelInfo && g->GM().userPlayer; }, 20));
    g->Run(0.8f);
    ASSERT_TRUE(g->Tap(g->UIM().MENU->playButton.Get()));
    ASSERT_EQ(g->GM().GameState(), GameStates::GAME);
    g->Run(1.5f);  // the race screen is in, the racers near their grid
  }
  void TearDown() override {
    graphics_.reset();
    g.reset();
    display_.reset();
  }
  Image Shoot() {
    const std::string path = testing::TempDir() + (GetParam() ? "/race_gles.png" : "/race_gl.png");
    graphics_->RequestScreenshot(path);
    g->world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(graphics_->Screenshot().ok) << graphics_->Screenshot().error;
    Image image;
    std::string error;
    EXPECT_TRUE(engine::LoadImageFile(path, image, error)) << error;
    return image;
  }

  static inline std::unique_ptr<engine::VirtualDisplay> server_;
  static inline std::string serverError_;
  std::unique_ptr<engine::Display> display_;
  std::unique_ptr<GameHarness> g;
  std::unique_ptr<engine::Graphics> graphics_;
};

TEST_P(WindowedRace, RacersShowInTheirTeamColoursWithTheirBars) {
  const Image image = Shoot();
  ASSERT_GT(image.width, 0);
  const engine::Camera* camera = engine::Camera::Main(g->world);
  ASSERT_NE(camera, nullptr);
  const auto& racers = g->GM().levelInfo->PlayerSpawner->SpawnedPlayers();
  ASSERT_GE(racers.size(), 6u);
  // The screen point of a world point, in the screenshot's pixels.
  auto screen = [&](glm::vec3 world) {
    const glm::vec3 s = camera->WorldToScreen(world);
    return glm::vec2(s.x * image.width / display_->Size().x, s.y * image.height / display_->Size().y);
  };
  int seen = 0;
  bool userSeen = false;
  for (const Players::PlayerBase* racer : racers) {
    const glm::vec3 at = racer->transform().Position();
    const glm::vec2 body = screen(at + glm::vec3(0, 0.6f, 0));
    if (body.x < 20 || body.y < 20 || body.x > image.width - 20 || body.y > image.height - 20) continue;
    ++seen;
    const bool user = racer == g->GM().userPlayer.Get();
    userSeen = userSeen || user;
    const int paint = user ? Near(image, body, 24, Blue)
                           : Near(image, body, 24, [](Rgb c) { return Red(c) || Yellow(c); });
    EXPECT_GT(paint, 12) << racer->Name() << " at " << body.x << "," << body.y;
    const auto* health = racer->VehicleHealthBarController();
    ASSERT_TRUE(health && health->healthBarPanel) << racer->Name();
    const glm::vec2 bar = screen(health->healthBarPanel->transform().Position());
    EXPECT_GT(Near(image, bar, 14, BarFrame), 10) << racer->Name() << "'s health bar at " << bar.x << "," << bar.y;
    EXPECT_GT(Near(image, bar, 14, BarFill), 10) << racer->Name() << "'s health bar at " << bar.x << "," << bar.y;
  }
  EXPECT_TRUE(userSeen) << "the camera follows the user";
  EXPECT_GE(seen, 3) << "rivals beside and ahead of the user are in view";
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowedRace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES" : "GL"; });

}  // namespace
