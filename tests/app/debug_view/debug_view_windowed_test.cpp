// The F3 debug view end to end in a real window on a private Xvfb server: the key goes through
// SDL to the input, the view hands the navigation mesh and the racer's path to the renderer,
// and their colours show in the screenshot; pressed again, they are gone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/entity.h"
#include "debug_view.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_world.h"
#include "physics/shape_colliders.h"
#include "render/box_mesh.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/light.h"
#include "render/material.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "window/virtual_display.h"

namespace app {
namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

class DebugViewWindowed : public ::testing::Test {
 protected:
  // One server serves the whole suite. A failed start is only recorded here; SetUp turns it into a
  // test failure with the stored message.
  static void SetUpTestSuite() { server_ = VirtualDisplay::Start({540, 960}, serverError_); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server_) << serverError_;
    DisplayOptions options;
    options.vsync = false;
    std::string error;
    display_ = OpenWindowDisplay(options, error);
    ASSERT_TRUE(display_) << error;
    view_ = std::make_unique<DebugView>(world_, input_);
    graphics_ = Graphics::Create(world_, *display_, &input_, error);
    ASSERT_TRUE(graphics_) << error;
  }

  // A grey 20 x 20 floor with a wall across it, walkable, and a racer sent round the wall.
  void BuildLevel() {
    // The top of the floor lies at y = 0. The wall spans x from -10 to 4 on a floor that ends at x
    // = 10, so the only way past it is on the +x side, and the racer's path from z = -6 to z = 6
    // has to bend.
    Block("Floor", {0, -0.5f, 0}, {20, 1, 20}, true, {0.5f, 0.5f, 0.5f, 1});
    Block("Wall", {-3, 1, 0}, {14, 2, 1}, false, {0.6f, 0.3f, 0.2f, 1});
    ASSERT_TRUE(NavigationWorld::Of(world_).Build(NavigationBuildSettings{}));
    Entity* racer = world_.CreateEntity("Racer");
    racer->transform().SetPosition({-5, 0, -6});
    racer->AddComponent<NavigationAgent>()->SetDestination(destination_);
    Entity* camera = world_.CreateEntity("Camera");
    camera->transform().SetPosition({0, 22, -12});
    camera->transform().LookAt({0, 0, 0});
    camera_ = camera->AddComponent<Camera>();
    // Full white ambient is the only light the level sets up, so the blocks need no lamp to be
    // visible.
    world_.CreateEntity("Environment")->AddComponent<Environment>()->ambient = {1, 1, 1, 1};
  }
  // The size goes into the entity's scale alone; neither the collider nor the mesh gets dimensions
  // of its own, so the two stay matched.
  void Block(const char* name, glm::vec3 center, glm::vec3 size, bool walkable, Color color) {
    Entity* e = world_.CreateEntity(name);
    e->transform().SetPosition(center);
    e->transform().SetLocalScale(size);
    auto* box = e->AddComponent<BoxCollider>();
    box->walkable = walkable;
    Renderer* r = e->AddComponent<Renderer>();
    r->SetMesh(MeshRef::Builtin(BuiltinMesh::Box));
    r->SetMaterial(MakeMaterial(color));
  }
  // The key-down is queued and handled by the frame run here. The key-up is queued after that
  // frame, so another frame must run before the next press; Shoot provides it in the test below.
  void PressF3() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F3;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    world_.Frame(kFrame);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }
  // The request has to come before the frame, since that frame draws the picture that is then read
  // back from the file.
  Image Shoot(const std::string& name) {
    const std::string path = testing::TempDir() + "/" + name + ".png";
    graphics_->RequestScreenshot(path);
    world_.Frame(kFrame);
    EXPECT_TRUE(graphics_->Screenshot().ok) << graphics_->Screenshot().error;
    Image image;
    std::string error;
    EXPECT_TRUE(LoadImageFile(path, image, error)) << error;
    return image;
  }
  // Pixels near the navigation world's colours: outer mesh edges (cyan) and paths (yellow).
  struct Counts {
    int edge = 0, path = 0;
  };
  static Counts Count(const Image& shot) {
    Counts c;
    // Pixels are four bytes each; the fourth is ignored.
    for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
      const int r = shot.pixels[i], g = shot.pixels[i + 1], b = shot.pixels[i + 2];
      // The bounds leave room for blending at line edges. A path yellow of (1, 0.85, 0.1) is about
      // (255, 217, 26) in bytes and counts as path, while a mid grey of 128 in each channel counts
      // as neither.
      if (r < 70 && g > 200 && b > 220) ++c.edge;
      if (r > 220 && g > 190 && b < 70) ++c.path;
    }
    return c;
  }
  // Looks through the 7 x 7 pixels around the projected point, which allows for rounding and thin
  // lines. BuildLevel must have set camera_, and the point must project at least 3 pixels inside
  // the picture, because the indexes are not bounded here.
  bool PathNear(const Image& shot, glm::vec3 world) const {
    const glm::vec3 p = camera_->WorldToScreen(world);
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const uint8_t* px = &shot.pixels[(size_t(p.y + dy) * shot.width + size_t(p.x + dx)) * 4];
        if (px[0] > 220 && px[1] > 190 && px[2] < 70) return true;
      }
    }
    return false;
  }

  static inline std::unique_ptr<VirtualDisplay> server_;
  static inline std::string serverError_;
  // Members are destroyed in reverse order, so graphics_ goes before the display_ and world_ it
  // was created on, and view_ before world_ and input_.
  World world_;
  Input input_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<DebugView> view_;
  std::unique_ptr<Graphics> graphics_;
  Camera* camera_ = nullptr;
  const glm::vec3 destination_{-5, 0, 6};
};

TEST_F(DebugViewWindowed, F3ShowsTheNavigationMeshAndThePathAndF3HidesThem) {
  BuildLevel();
  for (int i = 0; i < 10; ++i) world_.Frame(kFrame);
  const Counts before = Count(Shoot("debug_view_off"));
  // A zero baseline shows that the level's own colours never pass the bounds in Count, so later
  // hits come from the debug lines.
  EXPECT_EQ(before.edge, 0);
  EXPECT_EQ(before.path, 0);

  PressF3();
  EXPECT_TRUE(view_->NavigationShown());
  const Image on = Shoot("debug_view_on");
  const Counts shown = Count(on);
  EXPECT_GT(shown.edge, 500) << "the mesh's outline round the floor and the wall";
  EXPECT_GT(shown.path, 40);
  // Only 13 frames, about 0.22 s, have run by this picture, and the way round the wall is over 20
  // units long, so the destination is still ahead of the racer.
  EXPECT_TRUE(PathNear(on, destination_ + glm::vec3(0, 0.1f, 0))) << "the cross on the destination";
  EXPECT_GT(graphics_->Stats().debugLines, 10);

  PressF3();
  EXPECT_FALSE(view_->NavigationShown());
  const Counts after = Count(Shoot("debug_view_off_again"));
  EXPECT_EQ(after.edge, 0);
  EXPECT_EQ(after.path, 0);
}

}  // namespace
}  // namespace app
