// The F3 debug view over a real navigation mesh and agent, without a window: the toggle, the
// navigation world told to draw, and the lines handed to the render world each frame.
#include "debug_view.h"

#include <gtest/gtest.h>

#include "core/entity.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_world.h"
#include "physics/shape_colliders.h"
#include "render/mesh.h"
#include "render/render_world.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DebugViewTest : public ::testing::Test {
 protected:
  void BuildLevel() {
    engine::Entity* floor = world.CreateEntity("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* box = floor->AddComponent<engine::BoxCollider>();
    box->size = {20, 1, 20};
    box->walkable = true;
    engine::NavigationWorld& nav = engine::NavigationWorld::Of(world);
    ASSERT_TRUE(nav.Build(engine::NavigationBuildSettings{})) << nav.LastError();
    engine::Entity* racer = world.CreateEntity("Racer");
    racer->transform().SetPosition({-6, 0, -6});
    racer->AddComponent<engine::NavigationAgent>()->SetDestination({6, 0, 6});
  }
  // One frame with F3 going down in it, as the window would feed it.
  void FrameWithF3() {
    input.BeginFrame();
    input.KeyDown(engine::Key::F3);
    world.Frame(kFrame);
    input.BeginFrame();
    input.KeyUp(engine::Key::F3);
  }
  // One frame; the lines it submitted, then emptied as the renderer would.
  size_t FrameLines(std::vector<engine::DebugLineSegment>* out = nullptr) {
    input.BeginFrame();
    world.Frame(kFrame);
    const size_t n = render.DebugLines().Segments().size();
    if (out) *out = render.DebugLines().Segments();
    render.DebugLines().Clear();
    return n;
  }

  engine::World world;
  engine::Input input;
  engine::RenderWorld render{world};
  DebugView view{world, input};
};

TEST_F(DebugViewTest, F3ShowsTheMeshAndPathsEveryFrameUntilPressedAgain) {
  BuildLevel();
  engine::NavigationWorld& nav = engine::NavigationWorld::Of(world);
  EXPECT_EQ(FrameLines(), 0u);
  EXPECT_FALSE(nav.DebugDraw()) << "the navigation world gathers nothing while hidden";

  FrameWithF3();
  EXPECT_TRUE(view.NavigationShown());
  EXPECT_TRUE(nav.DebugDraw());
  render.DebugLines().Clear();
  std::vector<engine::DebugLineSegment> shown;
  const size_t count = FrameLines(&shown);
  EXPECT_EQ(count, nav.DebugLines().size());
  // Mesh edges and the racer's path (yellow), in the navigation world's colours.
  const uint32_t pathColor = engine::PackColor({1.0f, 0.85f, 0.1f, 1.0f});
  size_t path = 0;
  for (const auto& s : shown) path += s.color == pathColor ? 1 : 0;
  EXPECT_GT(path, 0u);
  EXPECT_GT(count, path);
  EXPECT_EQ(FrameLines(), count) << "submitted afresh each frame, not piling up";

  FrameWithF3();
  EXPECT_FALSE(view.NavigationShown());
  EXPECT_FALSE(nav.DebugDraw());
  render.DebugLines().Clear();
  EXPECT_EQ(FrameLines(), 0u);
}

TEST_F(DebugViewTest, ShownBeforeTheLevelHasANavigationMeshItDrawsItOnceThereIsOne) {
  FrameWithF3();
  EXPECT_TRUE(view.NavigationShown());
  EXPECT_EQ(FrameLines(), 0u);
  EXPECT_EQ(engine::NavigationWorld::Find(world), nullptr) << "the view makes no navigation world itself";
  BuildLevel();
  EXPECT_GT(FrameLines(), 0u);
}

}  // namespace
}  // namespace app
