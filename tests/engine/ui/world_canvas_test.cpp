#include "ui_fixture.h"

namespace uitest {
namespace {

// A pinhole camera at (0, 0, -10) looking along +z, 500 pixels of focal length, centred on the
// 1080 x 1920 screen.
bool Project(const glm::vec3& p, glm::vec3& out) {
  const float depth = p.z + 10.0f;
  if (depth <= 0.1f) return false;
  out = {540 + 500 * p.x / depth, 960 - 500 * p.y / depth, depth};
  return true;
}

class WorldCanvas : public UiFixture {
 protected:
  void SetUp() override { ui.SetWorldToScreen(Project); }
  // A 200 x 40 unit bar at 0.01 world units per canvas unit, hovering at `at`.
  RectTransform* MakeBar(const std::string& name, glm::vec3 at, Color color) {
    Entity* e = world.CreateEntity(name);
    auto* canvas = e->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    auto* rt = RectTransform::Of(*e);
    rt->sizeDelta = {200, 40};
    e->transform().SetPosition(at);
    e->transform().SetLocalScale(glm::vec3(0.01f));
    RectTransform* fill = MakeElement(e, "Fill", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
    fill->entity().AddComponent<Image>()->color = color;
    return fill;
  }
};

TEST_F(WorldCanvas, ElementsProjectThroughTheCameraAndDrawBehindTheScreen) {
  Entity* screen = MakeCanvas("Overlay");
  MakeElement(screen, "Counter", {0.5f, 0.5f}, {0, 0}, {10, 10})->entity().AddComponent<Image>()->color =
      Color{1, 0, 0, 1};
  RectTransform* near = MakeBar("Near", {0, 2, 0}, Color{0, 1, 0, 1});
  MakeBar("Far", {0, 2, 10}, Color{0, 0, 1, 1});
  ui.BuildDrawList();

  // The bar's corners are the projections of its world corners: (-1, 2.2, 0) and (1, 1.8, 0).
  EXPECT_NEAR(near->ScreenCorners()[0].x, 490, 1e-3);
  EXPECT_NEAR(near->ScreenCorners()[0].y, 850, 1e-3);
  EXPECT_NEAR(near->ScreenCorners()[2].x, 590, 1e-3);
  EXPECT_NEAR(near->ScreenCorners()[2].y, 870, 1e-3);

  // Far bar, near bar, then the screen-space overlay.
  const auto& quads = ui.DrawList().Quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(quads[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(quads[2].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(ui.HitTest({540, 860}), near);
}

// The hook before each layout pass runs before any corner is projected, once a pass: what it
// works out is what the pass projects with.
TEST_F(WorldCanvas, TheHookBeforeLayoutRunsOnceAPassBeforeAnyProjection) {
  int passes = 0;
  std::vector<int> passOfEachCall;
  ui.SetWorldToScreen(
      [&](const glm::vec3& p, glm::vec3& out) {
        passOfEachCall.push_back(passes);
        return Project(p, out);
      },
      [&] { ++passes; });
  RectTransform* bar = MakeBar("Bar", {0, 2, 0}, Color::White());
  ui.InputStep();
  ui.BuildDrawList();
  EXPECT_EQ(passes, 2);
  ASSERT_FALSE(passOfEachCall.empty());
  EXPECT_EQ(passOfEachCall.front(), 1);
  EXPECT_EQ(passOfEachCall.back(), 2);
  EXPECT_NEAR(bar->ScreenCorners()[0].x, 490, 1e-3);
}

TEST_F(WorldCanvas, ElementsBehindTheCameraAreNeitherDrawnNorHit) {
  RectTransform* bar = MakeBar("Behind", {0, 0, -20}, Color::White());
  ui.BuildDrawList();
  EXPECT_TRUE(ui.DrawList().Quads().empty());
  EXPECT_FALSE(bar->OnScreen());
  EXPECT_EQ(ui.HitTest({540, 960}), nullptr);
  // Layout still ran: game code can read the element's world position.
  EXPECT_TRUE(bar->IsLaidOut());
  EXPECT_NEAR(bar->transform().Position().z, -20, 1e-4);
}

}  // namespace
}  // namespace uitest
