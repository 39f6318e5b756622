// Graphics on the null display: the headless frame runs its hooks without touching GL.
#include "render/graphics.h"

#include <gtest/gtest.h>

#include "core/world.h"
#include "input/input.h"
#include "render/particle_effect.h"
#include "scene_builder.h"

namespace engine {
namespace {

TEST(Graphics, HeadlessFramesRunWithoutGlAndScreenshotsFailClearly) {
  World world;
  auto display = OpenNullDisplay();
  Input input;
  // The press comes before the first frame. Once that frame has run, the pointer is still held but
  // no longer counts as newly pressed.
  input.PointerDown(3, {10, 10});
  std::string error;
  // The world, display and input are declared before graphics, so they outlive it even if an
  // assertion ends the test early.
  auto graphics = Graphics::Create(world, *display, &input, error);
  ASSERT_TRUE(graphics) << error;
  Camera* camera = test::AddCamera(world, {0, 0, -5}, {0, 0, 0});
  test::AddShape(world, BuiltinMesh::Box, {}, glm::vec3(1), MakeMaterial(Color::White()));
  auto* sparks = world.CreateEntity("sparks")->AddComponent<ParticleEffect>();
  sparks->Play();

  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(graphics->QuitRequested());
  EXPECT_TRUE(input.FindPointer(3)->down);
  EXPECT_FALSE(input.FindPointer(3)->pressedThisFrame) << "the input frame began in the input phase";
  // Nothing in the test gives input a size; it gets the display's 540 x 960 through Graphics.
  EXPECT_EQ(input.ScreenSize(), glm::vec2(540, 960));
  EXPECT_EQ(graphics->renderWorld().ScreenSize(), glm::vec2(540, 960));
  EXPECT_EQ(camera->WorldToScreen({0, 0, 0}), glm::vec3(270, 480, 5));
  EXPECT_TRUE(sparks->IsPlaying());
  // The scene has a box and a playing effect, yet the null display leads to no draw calls.
  EXPECT_EQ(graphics->Stats().drawCalls, 0);

  // The request is answered during the next frame, so a frame has to run before the result is
  // read. done says that the request is finished, not that it worked: a refusal sets done and
  // leaves ok false.
  graphics->RequestScreenshot(testing::TempDir() + "/headless.png");
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(graphics->Screenshot().done);
  EXPECT_FALSE(graphics->Screenshot().ok);
  EXPECT_NE(graphics->Screenshot().error.find("headless"), std::string::npos);

  graphics.reset();  // its hooks go with it
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(RenderWorld::Of(world), nullptr);
}

TEST(Graphics, DebugLinesReachTheFrameOnceAndAreDroppedAtRender) {
  World world;
  RenderWorld render(world);
  test::AddCamera(world, {0, 0, -5}, {0, 0, 0});
  DebugLineList& lines = render.DebugLines();
  lines.Add({0, 0, 0}, {1, 0, 0}, {1, 0, 1, 1});
  lines.Add({0, 0, 0}, {0, 1, 0}, {1, 1, 1, 0});  // invisible: not kept
  FrameData frame;
  BuildFrame(render, frame);
  ASSERT_EQ(frame.debugLines.size(), 1u);
  EXPECT_EQ(frame.debugLines[0].to, glm::vec3(1, 0, 0));
  EXPECT_EQ(frame.debugLines[0].color, PackColor({1, 0, 1, 1}));
  // No Graphics runs in this half of the test, so the list is cleared by hand. The same FrameData
  // goes in again, so BuildFrame itself has to drop the line left from the first call.
  render.DebugLines().Clear();
  BuildFrame(render, frame);
  EXPECT_TRUE(frame.debugLines.empty()) << "a frame keeps nothing of the last one";

  // Graphics empties the list at its render, headless too, so lines never pile up.
  World other;
  auto display = OpenNullDisplay();
  std::string error;
  auto graphics = Graphics::Create(other, *display, nullptr, error);
  ASSERT_TRUE(graphics) << error;
  // This world has no camera and its Graphics got a null input, and the list still has to be empty
  // after one frame.
  graphics->renderWorld().DebugLines().Add({0, 0, 0}, {1, 1, 1}, Color::White());
  other.Frame(1.0f / 60.0f);
  EXPECT_TRUE(graphics->renderWorld().DebugLines().Empty());
}

}  // namespace
}  // namespace engine
