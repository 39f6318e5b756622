// The shipped rider: assets/templates/rider.json with assets/animations/rider.json. The graph
// has the parameters game code drives, the rig is a person about 1.2 units tall with its team
// colour on renderers of their own, and each parameter brings the pose it names: measured on
// the world positions of the body parts, frame by frame.
#include "anim_fixture.h"

#include <algorithm>
#include <functional>
#include <map>

#include "render/graphics.h"
#include "render/renderer.h"

namespace engine::animtest {
namespace {

// Clones the shipped rider into a world of its own, so each test starts from a fresh rig that no
// frame has moved. A test sets parameters on the controller, steps the world with Play, then reads
// body parts and bones through the helpers. These answer from the current world transforms, so a
// reading holds for the last frame played. The helpers are public because the pose checks further
// down are free lambdas that call them. If the template does not load, root and controller stay
// null, and the helpers need root.
class ShippedRider : public testing::Test {
 public:
  // Component types are registered before the load, so that the types the template names are known
  // when it is read. A failed load is recorded with EXPECT and a plain return, because ASSERT
  // macros cannot be used in a constructor.
  ShippedRider() {
    RegisterAnimationComponents();
    RegisterRenderComponents();
    world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    auto rider = world.assets().Load<EntityTemplate>("templates/rider.json", errors);
    EXPECT_TRUE(rider) << errors.Format();
    if (!rider) return;
    root = world.Clone(*rider->Root());
    controller = root->FindComponent<AnimationController>();
  }
  // Finds drawn parts by entity name alone, wherever they hang in the rig; the first match wins.
  // An unknown name fails the test but returns the root, so callers can still dereference the
  // result.
  Entity* Part(const char* name) const {
    std::vector<Renderer*> renderers;
    root->FindComponentsInDescendants(renderers);
    for (Renderer* r : renderers) {
      if (r->entity().Name() == name) return &r->entity();
    }
    ADD_FAILURE() << "no part " << name;
    return root;
  }
  Entity* Bone(const char* path) const { return root->FindDescendant(path); }
  glm::vec3 At(const char* part) const { return Part(part)->transform().Position(); }
  // Turns the bone's local +Z into world space. A y near 1 means the bone faces straight up, near
  // -1 straight down.
  glm::vec3 Facing(const char* bone) const { return Bone(bone)->transform().Rotation() * glm::vec3(0, 0, 1); }
  float HipHeight(const char* side) const {
    return Bone((std::string("Body/Hips/UpperLeg") + side).c_str())->transform().Position().y;
  }
  // The origin of the lower leg bone is the knee joint, just as the origin of the upper leg serves
  // as the hip in HipHeight.
  glm::vec3 Knee(const char* side) const {
    const std::string path = std::string("Body/Hips/UpperLeg") + side + "/LowerLeg" + side;
    return Bone(path.c_str())->transform().Position();
  }
  // The highest and lowest points of the drawn boxes and spheres.
  std::pair<float, float> Heights() const {
    std::vector<Renderer*> renderers;
    root->FindComponentsInDescendants(renderers);
    float top = -1e9f, bottom = 1e9f;
    for (Renderer* r : renderers) {
      const glm::mat4 m = r->transform().LocalToWorld();
      const glm::vec3 centre(m[3]);
      float reach = 0;  // half the height the part spans
      // glm matrices are indexed column first, so m[0][1], m[1][1] and m[2][1] are the world
      // heights of the three scaled local axes. A box reaches as far as their absolute sum, a
      // sphere only as far as their length. A unit cube rolled by 45 degrees reaches 0.5 * (0.707
      // + 0.707) = 0.707, a unit sphere turned the same way still 0.5.
      if (r->Mesh().Name() == "sphere") {
        reach = 0.5f * glm::length(glm::vec3(m[0][1], m[1][1], m[2][1]));
      } else {
        reach = 0.5f * (std::abs(m[0][1]) + std::abs(m[1][1]) + std::abs(m[2][1]));
      }
      top = std::max(top, centre.y + reach);
      bottom = std::min(bottom, centre.y - reach);
    }
    return {top, bottom};
  }
  // Plays `seconds` in frames of 1/60 s, calling `look` after each.
  void Play(float seconds, const std::function<void()>& look = {}) {
    // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
    // loses none: 1.3 s plays 78 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      world.Frame(1.0f / 60.0f);
      if (look) look();
    }
  }

  World world;
  LoadErrors errors;
  Entity* root = nullptr;
  AnimationController* controller = nullptr;
};

TEST_F(ShippedRider, GraphHasTheParametersGameCodeDrives) {
  ASSERT_TRUE(controller && controller->Graph());
  std::map<std::string, AnimationParameterKind> kinds;
  // Keyed by name, so the order in the graph does not matter. The whole map is compared below: an
  // extra parameter fails the test just as a missing one does.
  for (const AnimationParameter& p : controller->Graph()->parameters) kinds[p.name] = p.kind;
  using K = AnimationParameterKind;
  EXPECT_EQ(kinds, (std::map<std::string, AnimationParameterKind>{
                       {"Idle", K::Trigger}, {"Jump", K::Trigger}, {"Open", K::Trigger}, {"Death", K::Trigger},
                       {"FallBack", K::Trigger}, {"Win", K::Trigger}, {"Fail", K::Trigger}, {"Walk", K::Bool},
                       {"Run", K::Bool}, {"OnBicycle", K::Bool}, {"OnSkateboard", K::Bool}, {"OnBike", K::Bool},
                       {"Speed", K::Float}}));
  EXPECT_EQ(controller->CurrentState(), "Idle");
}

TEST_F(ShippedRider, IsTwelveBonesAboutOnePointTwoTallStandingOnTheGround) {
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->Graph()->Bones().size(), 12u);
  const auto [top, bottom] = Heights();
  EXPECT_NEAR(top, 1.2f, 0.05f);
  EXPECT_NEAR(bottom, 0.0f, 0.02f);
}

TEST_F(ShippedRider, TeamColourIsOnRenderersOfItsOwn) {
  // A repaint swaps the material of exactly these, and nothing else wears the team colour.
  std::vector<Renderer*> renderers;
  root->FindComponentsInDescendants(renderers);
  std::vector<std::string> painted;
  for (Renderer* r : renderers) {
    if (r->Material().Path() == "materials/rider_blue.json") painted.push_back(r->entity().Name());
    // The one component is the renderer the entity was found by, so a drawn part carries nothing
    // else.
    EXPECT_EQ(r->entity().Components().size(), 1u) << r->entity().Name();
  }
  // Sorted because the expected list is alphabetical, while the renderers come in the order of the
  // rig.
  std::sort(painted.begin(), painted.end());
  EXPECT_EQ(painted, (std::vector<std::string>{"Helmet", "Shirt", "SleeveL", "SleeveR", "Visor"}));
  for (const char* team : {"materials/rider_red.json", "materials/rider_yellow.json"}) {
    EXPECT_TRUE(world.assets().Load<Material>(team, errors)) << errors.Format();
  }
}

struct PoseCase {
  // Also the suffix of the generated test's name, so it may hold only letters, digits and
  // underscores.
  const char* name;
  const char* parameter;
  bool isBool;
  // Long enough for the pose to show and for stateAfter to be reached: Jump, Open and FallBack
  // must already be back in Idle by then.
  float seconds;
  const char* stateAfter;
  const char* what;  // what the check below looks for, in words
  // Looks at the rig after every frame; returns true once the pose showed what it should.
  std::function<bool(const ShippedRider&)> shows;
};

class RiderPoses : public ShippedRider, public testing::WithParamInterface<PoseCase> {};

TEST_P(RiderPoses, ParameterBringsThePoseItNamesWithTheFeetNeverBelowTheGround) {
  const PoseCase& c = GetParam();
  ASSERT_TRUE(controller);
  if (c.isBool) {
    controller->SetBool(c.parameter, true);
  } else {
    controller->SetTrigger(c.parameter);
  }
  bool shown = false;
  float lowest = 1;
  Play(c.seconds, [&] {
    // Latches: one frame that shows the pose is enough, so the top of a jump counts although the
    // rider has landed by the end. The ground check goes on for the remaining frames.
    shown = shown || c.shows(*this);
    lowest = std::min(lowest, Heights().second);
  });
  EXPECT_TRUE(shown) << c.what;
  EXPECT_GT(lowest, -0.05f) << "no part sinks into the ground";
  EXPECT_EQ(controller->CurrentState(), c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, RiderPoses,
    testing::Values(
        PoseCase{"Win", "Win", false, 1.0f, "Win", "both gloves over the helmet",
                 [](const ShippedRider& p) {
                   return std::min(p.At("GloveL").y, p.At("GloveR").y) > p.At("Helmet").y + 0.08f;
                 }},
        PoseCase{"Death", "Death", false, 1.0f, "Death", "flat on the back, face up",
                 [](const ShippedRider& p) {
                   // Both are needed: a low top alone would also pass face down. A y above 0.8
                   // puts the face within about 37 degrees of straight up.
                   return p.Heights().first < 0.45f && p.Facing("Body/Hips/Torso/Head").y > 0.8f;
                 }},
        PoseCase{"Fail", "Fail", false, 1.0f, "Fail", "the head hung",
                 [](const ShippedRider& p) { return p.Facing("Body/Hips/Torso/Head").y < -0.6f; }},
        PoseCase{"Jump", "Jump", false, 1.0f, "Idle", "off the ground by a quarter unit, then back to Idle",
                 [](const ShippedRider& p) { return p.Heights().second > 0.25f; }},
        PoseCase{"Open", "Open", false, 1.0f, "Idle", "the same hop as Jump",
                 [](const ShippedRider& p) { return p.Heights().second > 0.25f; }},
        PoseCase{"FallBack", "FallBack", false, 1.3f, "Idle", "tilted backwards, then back to Idle",
                 [](const ShippedRider& p) {
                   // The body's up axis leans towards -Z, away from the front: -0.3 is a tilt of
                   // about 17 degrees.
                   return (p.Bone("Body")->transform().Rotation() * glm::vec3(0, 1, 0)).z < -0.3f;
                 }},
        PoseCase{"OnSkateboard", "OnSkateboard", true, 1.0f, "OnSkateboard",
                 "turned sideways, knees bent, feet apart along the board",
                 [](const ShippedRider& p) {
                   const glm::vec3 facing = p.Facing("Body");
                   const float hip = p.HipHeight("L");
                   // Either side may face forward, hence the absolute value. With the body turned
                   // to X, the feet spread along Z.
                   return std::abs(facing.x) > 0.8f && hip < 0.44f &&
                          std::abs(p.At("ShoeL").z - p.At("ShoeR").z) > 0.2f;
                 }},
        PoseCase{"OnBicycle", "OnBicycle", true, 1.0f, "OnBicycle", "seated: knees forward at hip height, hands forward",
                 [](const ShippedRider& p) {
                   const glm::vec3 knee = p.Knee("L");
                   const float hip = p.HipHeight("L");
                   return knee.z > 0.12f && std::abs(knee.y - hip) < 0.15f && p.At("GloveL").z > 0.3f &&
                          p.At("GloveR").z > 0.3f;
                 }},
        PoseCase{"OnBike", "OnBike", true, 1.0f, "OnBike", "seated: knees forward at hip height, hands forward",
                 [](const ShippedRider& p) {
                   const glm::vec3 knee = p.Knee("R");
                   const float hip = p.HipHeight("R");
                   return knee.z > 0.12f && std::abs(knee.y - hip) < 0.1f && p.At("GloveL").z > 0.3f &&
                          p.At("GloveR").z > 0.3f;
                 }},
        PoseCase{"Walk", "Walk", true, 1.0f, "Walk", "a stride: feet a third of a unit apart",
                 [](const ShippedRider& p) {
                   return std::abs(p.At("ShoeL").z - p.At("ShoeR").z) > 0.3f;
                 }},
        PoseCase{"Run", "Run", true, 1.0f, "Run", "a long stride with a foot kicked up",
                 [](const ShippedRider& p) {
                   return std::abs(p.At("ShoeL").z - p.At("ShoeR").z) > 0.5f &&
                          std::max(p.At("ShoeL").y, p.At("ShoeR").y) > 0.25f;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShippedRider, SpeedWalksAndTheVehiclePoseFollowsTheVehicleSwitch) {
  // Speed alone must bring the walk; the Walk switch stays false.
  controller->SetFloat("Speed", 1.5f);
  Play(0.1f);
  EXPECT_EQ(controller->CurrentState(), "Walk");
  // Speed goes back to zero in the same step as the board comes on, so nothing asks for walking
  // any more.
  controller->SetFloat("Speed", 0);
  controller->SetBool("OnSkateboard", true);
  Play(0.5f);
  EXPECT_EQ(controller->CurrentState(), "OnSkateboard");
  // A gate switches the vehicle: the old pose goes, the new one comes, by way of Idle.
  controller->SetBool("OnSkateboard", false);
  // Both switches change before the next frame is played, and half a second must cover the whole
  // way from one pose to the other.
  controller->SetBool("OnBike", true);
  Play(0.5f);
  EXPECT_EQ(controller->CurrentState(), "OnBike");
  // OnBike stays true from here on. Death must still win over it and hold for the full second, and
  // the same switch brings the ride pose back after the hop.
  controller->SetTrigger("Death");
  Play(1.0f);
  EXPECT_EQ(controller->CurrentState(), "Death");
  controller->SetTrigger("Open");  // respawned on its vehicle: a hop, then the ride pose again
  Play(1.2f);
  EXPECT_EQ(controller->CurrentState(), "OnBike");
}

}  // namespace
}  // namespace engine::animtest
