// The shipped rider in every pose, rendered in a window on a private Xvfb: twelve riders from
// fixtures/scenes/rider_poses.json, each named after the parameter that puts it in its pose
// ("Painted" is an idle rider repainted in the red team colour). Screenshots are written to
// the test's temporary folder for a person to look at; the checks below read them for what
// must hold whatever the fine details: every rider is drawn in its team colour and skin, the
// repaint reaches every painted part, the dead rider lies flat, the biker sits. (The poses'
// geometry is checked exactly, without a window, in rider_test.cpp.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "anim/animation_controller.h"
#include "anim/register_animation.h"
#include "core/assets.h"
#include "core/entity_file.h"
#include "core/world.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "core/image.h"
#include "render/renderer.h"
#include "window/display.h"
#include "window/virtual_display.h"

namespace engine {
namespace {

constexpr const char* kTriggers[] = {"Jump", "Death", "FallBack", "Win", "Fail"};
constexpr const char* kBools[] = {"Walk", "Run", "OnSkateboard", "OnBicycle", "OnBike"};
constexpr const char* kPainted[] = {"Shirt", "SleeveL", "SleeveR", "Helmet", "Visor"};

struct Cell {
  int pixels = 0, team = 0, blue = 0, red = 0, skin = 0;
  int top = 1 << 30;  // the highest row of team-coloured or skin pixels
  int feet = 0;       // the row of the rider's feet
  int Rise() const { return feet - top; }
};

bool IsBlue(const uint8_t* p) { return p[2] > p[0] + 70 && p[2] > p[1] + 25; }
bool IsRed(const uint8_t* p) { return p[0] > p[1] + 70 && p[0] > p[2] + 70; }
bool IsSkin(const uint8_t* p) { return p[0] > 140 && p[0] > p[1] + 20 && p[1] > p[2] + 25; }

class WindowedRider : public testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = VirtualDisplay::Start({540, 960}, serverError_); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server_) << serverError_;
    RegisterAnimationComponents();
    RegisterRenderComponents();
    DisplayOptions options;
    options.vsync = false;
    std::string error;
    display_ = OpenWindowDisplay(options, error);
    ASSERT_TRUE(display_) << error;
    graphics_ = Graphics::Create(world_, *display_, nullptr, error);
    ASSERT_TRUE(graphics_) << error;
    world_.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
  }

  void LoadScene() {
    std::ifstream in(std::string(SCRAPRUSH_TEST_DIR) + "/fixtures/scenes/rider_poses.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json scene = Json::parse(text.str());
    LoadErrors errors;
    // Built dormant, in a scene not loaded yet, the way scenes load: components get their
    // fields before anything runs.
    const SceneId id = world_.CreateScene("RiderPoses", false);
    EntityFileBuilder builder(world_, world_.assets(), "rider_poses.json", errors);
    for (const Json& e : scene["entities"]) builder.Build(e, nullptr, id);
    builder.ResolveReferences();
    ASSERT_TRUE(errors.Empty()) << errors.Format();
    world_.ActivateScene(id);
  }

  Entity* Rider(const char* name) { return world_.FindEntity(name); }

  void PlayUntil(double seconds) {
    while (world_.time().GameTime() < seconds) world_.Frame(1.0f / 60.0f);
  }

  Image Shoot(const std::string& name) {
    const std::string path = testing::TempDir() + "/" + name + ".png";
    graphics_->RequestScreenshot(path);
    world_.Frame(1.0f / 60.0f);
    EXPECT_TRUE(graphics_->Screenshot().ok) << graphics_->Screenshot().error;
    std::printf("screenshot: %s\n", path.c_str());
    Image image;
    std::string error;
    EXPECT_TRUE(LoadImageFile(path, image, error)) << error;
    return image;
  }

  // The team-coloured and skin pixels in the screen rectangle around a rider's place.
  Cell Measure(const Image& image, const char* name) {
    Camera* camera = Camera::Main(world_);
    const glm::vec3 feet = Rider(name)->transform().Position();
    const glm::vec3 a = camera->WorldToScreen(feet + glm::vec3(0.78f, 1.7f, 0));
    const glm::vec3 b = camera->WorldToScreen(feet + glm::vec3(-0.78f, -0.02f, 0));
    Cell cell;
    cell.feet = int(camera->WorldToScreen(feet).y);
    for (int y = std::max(0, int(std::min(a.y, b.y))); y < std::min(image.height, int(std::max(a.y, b.y))); ++y) {
      for (int x = std::max(0, int(std::min(a.x, b.x))); x < std::min(image.width, int(std::max(a.x, b.x))); ++x) {
        const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
        ++cell.pixels;
        const bool blue = IsBlue(p), red = IsRed(p), skin = IsSkin(p);
        cell.blue += blue;
        cell.red += red;
        cell.skin += skin;
        if (blue || red || skin) cell.top = std::min(cell.top, y);
      }
    }
    cell.team = cell.blue + cell.red;
    return cell;
  }

  static inline std::unique_ptr<VirtualDisplay> server_;
  static inline std::string serverError_;
  World world_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Graphics> graphics_;
};

TEST_F(WindowedRider, EveryPoseReadsAsALittlePersonInItsTeamColour) {
  LoadScene();
  for (const char* n : kTriggers) Rider(n)->FindComponent<AnimationController>()->SetTrigger(n);
  for (const char* n : kBools) Rider(n)->FindComponent<AnimationController>()->SetBool(n, true);
  LoadErrors errors;
  auto red = world_.assets().Load<Material>("materials/rider_red.json", errors);
  ASSERT_TRUE(red) << errors.Format();
  for (const char* part : kPainted) {
    Entity* e = nullptr;
    for (Entity* d : {Rider("Painted")}) {
      std::vector<Renderer*> renderers;
      d->FindComponentsInDescendants(renderers);
      for (Renderer* r : renderers) {
        if (r->entity().Name() == part) e = &r->entity();
      }
    }
    ASSERT_TRUE(e) << part;
    e->FindComponent<Renderer>()->SetMaterial(AssetRef<Material>("materials/rider_red.json", red));
  }

  PlayUntil(0.3);
  Shoot("rider_poses_0.3s");
  PlayUntil(1.0);
  const Image shot = Shoot("rider_poses_1.0s");

  const char* all[] = {"Win", "Jump", "FallBack", "Walk", "Run", "Fail", "OnSkateboard", "OnBicycle", "OnBike",
                       "Idle", "Death", "Painted"};
  const Cell idle = Measure(shot, "Idle");
  for (const char* n : all) {
    const Cell c = Measure(shot, n);
    std::printf("%-13s team %5d  skin %5d  top %3d px above the feet\n", n, c.team, c.skin, c.Rise());
    EXPECT_GT(c.team, idle.team / 6) << n << ": shirt and helmet in the team colour";
    EXPECT_GT(c.skin, idle.skin / 8) << n << ": face and hands";
  }
  const Cell painted = Measure(shot, "Painted");
  EXPECT_EQ(painted.blue, 0) << "every painted part repainted";
  EXPECT_GT(painted.red, idle.blue / 2);
  EXPECT_LT(Measure(shot, "Death").Rise(), idle.Rise() * 0.5) << "lying flat";
  EXPECT_LT(Measure(shot, "OnBike").Rise(), idle.Rise()) << "seated lower than standing";
}

}  // namespace
}  // namespace engine
