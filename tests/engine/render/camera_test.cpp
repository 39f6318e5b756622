/*
 * Checks the camera's projection from world to screen and back, which camera Camera::Main picks,
 * and which field values validation reports. No test here needs GL: a bare World projects onto a
 * 540 x 960 screen, and a RenderWorld built on it with another size changes the result. Screen
 * points carry pixels in x and y and depth in z, and ScreenToWorld needs that depth to find the
 * way back.
 */
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/world.h"
#include "render/render_world.h"
#include "scene_builder.h"

namespace engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.z, expected.z, 0.01f) << what;
}

TEST(Camera, WorldToScreenIsInWindowPixelsFromTheTopLeft) {
  World world;  // no render world: the null display's 540 x 960
  Camera* camera = world.CreateEntity("camera")->AddComponent<Camera>();
  camera->fieldOfView = 90.0f;  // tan(45) = 1: the frame edge is where |y| = z
  // At depth z the view is z * 0.5625 wide on each side, so x = 5.625 at depth 10 lands on the
  // right edge, pixel 540.
  const float halfWidth = 540.0f / 960.0f;
  struct Case {
    glm::vec3 world, screen;
    const char* what;
  };
  // The third number is depth along the view, not distance: (0, 10, 10) is about 14.1 away but
  // expects 10. In the last case y / z = 1/2, so the row is 480 - 240 = 240.
  const Case cases[] = {
      {{0, 0, 10}, {270, 480, 10}, "straight ahead: centre"},
      {{0, 10, 10}, {270, 0, 10}, "top edge"},
      {{0, -5, 5}, {270, 960, 5}, "bottom edge"},
      {{10 * halfWidth, 0, 10}, {540, 480, 10}, "+x is the right edge"},
      {{-2 * halfWidth, 1, 2}, {0, 240, 2}, "left, halfway up"},
  };
  for (const Case& c : cases) ExpectNear(camera->WorldToScreen(c.world), c.screen, c.what);
  EXPECT_LT(camera->WorldToScreen({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST(Camera, ProjectionFollowsThePoseAndTheScreenSize) {
  World world;
  Camera* camera = test::AddCamera(world, {0, 5, -10}, {0, 0, 0});
  ExpectNear(camera->WorldToScreen({0, 0, 0}), {270, 480, std::sqrt(125.0f)}, "the target is centred");

  // The camera is not touched between the two checks, so the screen size has to come from the
  // world at the time of the call.
  RenderWorld rw(world, {1080, 1920});
  ExpectNear(camera->WorldToScreen({0, 0, 0}), {540, 960, std::sqrt(125.0f)}, "a bigger screen");

  // Turned to look along +x, screen right is -z.
  camera->transform().SetPosition({0, 0, 0});
  camera->transform().SetEulerAngles({0, 90, 0});
  EXPECT_GT(camera->WorldToScreen({10, 0, -2}).x, 540.0f);
  EXPECT_LT(camera->WorldToScreen({10, 0, 2}).x, 540.0f);
  EXPECT_LT(camera->WorldToScreen({10, 2, 0}).y, 960.0f);
}

TEST(Camera, ScreenToWorldInvertsWorldToScreen) {
  World world;
  Camera* camera = test::AddCamera(world, {3, 4, -7}, {1, 0, 2});
  // The first point is the camera's target; the other two lie off the axis, where a wrong scale or
  // sign would show.
  for (glm::vec3 p : {glm::vec3(1, 0, 2), glm::vec3(-4, 1, 9), glm::vec3(2, 3, 0)}) {
    const glm::vec3 s = camera->WorldToScreen(p);
    ExpectNear(camera->ScreenToWorld({s.x, s.y}, s.z), p, "round trip");
  }
}

TEST(Camera, MainIsTheFirstLiveCameraMarkedMain) {
  for (bool withRenderWorld : {false, true}) {
    World world;
    std::optional<RenderWorld> rw;
    if (withRenderWorld) rw.emplace(world);
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera* overlay = world.CreateEntity("overlay")->AddComponent<Camera>();
    overlay->main = false;
    Camera* follow = world.CreateEntity("follow")->AddComponent<Camera>();
    Camera* levelEnd = world.CreateEntity("levelEnd")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), follow) << withRenderWorld;
    // A rig switching set-ups deactivates one camera entity and activates another.
    follow->entity().SetActive(false);
    EXPECT_EQ(Camera::Main(world), levelEnd) << withRenderWorld;
    levelEnd->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr) << withRenderWorld;
    // levelEnd is still disabled here, so this shows that follow counts again once its entity is
    // active, not which of two live cameras wins.
    follow->entity().SetActive(true);
    EXPECT_EQ(Camera::Main(world), follow) << withRenderWorld;
  }
}

TEST(Camera, DesignerValuesOutsideTheirRangeAreReported) {
  World world;
  Camera* camera = world.CreateEntity("camera")->AddComponent<Camera>();
  std::vector<FieldIssue> issues;
  camera->ValidateFields(issues);
  EXPECT_TRUE(issues.empty());
  // At 180 degrees the half angle is 90, whose tangent is not finite. The issues are then read by
  // index, so their order matters too.
  camera->fieldOfView = 180.0f;
  camera->nearClip = 0.0f;
  camera->farClip = -1.0f;
  camera->ValidateFields(issues);
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].field, "fieldOfView");
  EXPECT_EQ(issues[1].field, "nearClip");
  EXPECT_EQ(issues[2].field, "farClip");
}

}  // namespace
}  // namespace engine
