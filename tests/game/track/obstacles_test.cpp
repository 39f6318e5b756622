// Obstacles on the Track fixture: the oil patch (speedReduceValue 0.5, defaults spinTime 0.8 and
// spinCount 2) and the wall (0.25) with its loose brick (power 6, torque 1), through real
// triggers. Racers stand still (MENU) and are teleported in and out.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/layers.h"
#include "game/track/brick.h"
#include "game/track/oil_obstacle.h"
#include "nav/navigation_agent.h"
#include "render/trail_renderer.h"
#include "track_harness.h"

namespace {

using Lines = std::vector<std::string>;
using Players::VehicleFolder::VehicleType;

class Obstacles : public TrackWithTwoRacers {};

// The worked drift case: the second racer in leaves first, then the first. Each racer's
// multiplier is lowered while it is inside and comes back exactly, whoever leaves first; a
// vehicle switch inside (the multiplier reset to 1) is not undone again on the way out.
struct PaceCase {
  const char* obstacle;
  glm::vec3 at;
  float reduce;
};
class PaceRoundTrip : public Obstacles, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceRoundTrip, TwoRacersComeOutAtThePaceTheyWentInWith) {
  const PaceCase c = GetParam();
  const glm::vec3 left = c.at + glm::vec3(-1, 0, 0), right = c.at + glm::vec3(1, 0, 0);
  ASSERT_TRUE(t.MoveTo(user, left));
  EXPECT_EQ(Track::Multiplier(user), 1 - c.reduce);
  ASSERT_TRUE(t.MoveTo(rival, right));
  EXPECT_EQ(Track::Multiplier(rival), 1 - c.reduce);
  EXPECT_FLOAT_EQ(rival->NavigationAgent()->speed, (1 - c.reduce) * 4);
  ASSERT_TRUE(t.MoveTo(rival, {20, 0, 0}));
  EXPECT_EQ(Track::Multiplier(rival), 1);
  EXPECT_FLOAT_EQ(rival->NavigationAgent()->speed, 4);
  EXPECT_EQ(Track::Multiplier(user), 1 - c.reduce);
  ASSERT_TRUE(t.MoveTo(user, {-20, 0, 0}));
  EXPECT_EQ(Track::Multiplier(user), 1);
  const std::string kind = c.obstacle == std::string("Oil") ? "oil" : "wall";
  EXPECT_EQ(t.Trace("obstacle"), (Lines{"obstacle User " + kind, "obstacle Enemy1 " + kind}));

  // In again, switch vehicles inside (multiplier 1), out again: still 1.
  ASSERT_TRUE(t.MoveTo(user, left));
  user->VehicleMeshController()->OpenVehicle(VehicleType::Bicycle);
  EXPECT_EQ(Track::Multiplier(user), 1);
  ASSERT_TRUE(t.MoveTo(user, {-20, 0, 0}));
  EXPECT_EQ(Track::Multiplier(user), 1);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, PaceRoundTrip,
                         ::testing::Values(PaceCase{"Oil", {0, 0, 20}, 0.5f}, PaceCase{"Wall", {12, 0, 20}, 0.25f}),
                         [](const auto& info) { return std::string(info.param.obstacle); });

// A patch that goes away (deactivated) with racers inside lets them out at the pace they came in
// with.
TEST_F(Obstacles, AnObstacleThatGoesLetsTheRacersInsideOut) {
  ASSERT_TRUE(t.MoveTo(user, {11, 0, 20}));
  ASSERT_TRUE(t.MoveTo(rival, {13, 0, 20}));
  ASSERT_EQ(Track::Multiplier(user), 0.75f);
  t.Find("Wall")->SetActive(false);
  EXPECT_EQ(Track::Multiplier(user), 1);
  EXPECT_EQ(Track::Multiplier(rival), 1);
  t.Frames(3);
  t.Find("Wall")->SetActive(true);
  ASSERT_TRUE(t.MoveTo(user, {-20, 0, 0}));
  EXPECT_EQ(Track::Multiplier(user), 1);
}

glm::vec3 Facing(const engine::Entity& body) { return body.transform().Rotation() * glm::vec3(0, 0, 1); }

// With the defaults a racer's body makes two full turns in 1.6 s and ends facing world +Z; its
// trails come on and the patch's effects play, once per racer and patch.
TEST_F(Obstacles, OilSpinsEachRacerOnceWithTrailsAndEffects) {
  auto* oil = t.Get<OilObstacle>("Oil");
  auto* splash = t.Get<engine::ParticleEffect>("Oil/Splash");
  engine::Entity& body = *user->dieMesh;
  engine::TrailRenderer* trail = t.Vehicle(user)->trailRenderers[0].Get();
  trail->SetEnabled(false);
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 20}));
  EXPECT_TRUE(trail->Enabled());
  EXPECT_TRUE(splash->IsEmitting());
  t.Seconds(0.4f);  // half a turn
  EXPECT_NEAR(Facing(body).z, -1, 0.1f);
  t.Seconds(0.8f);  // one and a half turns
  EXPECT_NEAR(Facing(body).z, -1, 0.1f);
  t.Seconds(0.5f);  // done at 1.6 s
  EXPECT_NEAR(Facing(body).z, 1, 1e-4f);
  EXPECT_NEAR(Facing(body).x, 0, 1e-4f);

  ASSERT_TRUE(t.MoveTo(user, {0, 0, 10}));
  EXPECT_FALSE(splash->IsEmitting());
  t.Seconds(1.1f);  // the trails fade out over 1 s
  EXPECT_FALSE(trail->Enabled());

  // In again: slowed again, but no spin, no trails, no effects.
  ASSERT_TRUE(t.MoveTo(user, {0, 0, 20}));
  EXPECT_EQ(Track::Multiplier(user), 0.5f);
  EXPECT_FALSE(trail->Enabled());
  EXPECT_FALSE(splash->IsEmitting());
  t.Seconds(0.4f);
  EXPECT_NEAR(Facing(body).z, 1, 1e-4f);
  EXPECT_EQ(oil->Spun().size(), 1u);

  // Another racer coming in while the user is inside is spun too.
  ASSERT_TRUE(t.MoveTo(rival, {1, 0, 20}));
  EXPECT_EQ(oil->Spun().size(), 2u);
  EXPECT_TRUE(splash->IsEmitting());
}

// The first racer to touch the brick knocks it straight away from itself (impulse power / mass 1
// = 6 units/s along the line from racer to brick); later contacts do nothing; it vanishes 3 s on.
struct BrickCase {
  const char* name;
  glm::vec3 racerAt;
  glm::vec3 velocity;
};
class BrickKnock : public Obstacles, public ::testing::WithParamInterface<BrickCase> {};

TEST_P(BrickKnock, TheFirstRacerKnocksItAwayOnce) {
  const BrickCase c = GetParam();
  auto* brick = t.Get<Brick>("Wall/Brick");
  engine::Entity& e = brick->entity();
  auto* body = e.FindComponent<engine::RigidBody>();
  ASSERT_TRUE(t.MoveTo(user, c.racerAt));
  EXPECT_EQ(t.Trace("obstacle"), (Lines{"obstacle User wall", "obstacle User brick"}));
  EXPECT_EQ(e.Parent(), nullptr);
  EXPECT_EQ(engine::LayerNames::Global().Name(e.Layer()), "Picked");
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_FALSE(e.FindComponent<engine::Collider>()->IsTrigger());
  const glm::vec3 v = body->Velocity();
  EXPECT_NEAR(v.x, c.velocity.x, 0.05f);
  EXPECT_NEAR(v.y, c.velocity.y, 0.3f);  // gravity may have had one step at it
  EXPECT_NEAR(v.z, c.velocity.z, 0.05f);

  t.ClearTrace();
  ASSERT_TRUE(t.MoveTo(rival, e.transform().Position()));
  EXPECT_TRUE(t.Trace("obstacle").empty() || t.Trace("obstacle") == Lines{"obstacle Enemy1 wall"});
  t.Seconds(2.9f);
  EXPECT_TRUE(e.ActiveSelf());
  t.Seconds(0.15f);
  EXPECT_FALSE(e.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, BrickKnock,
    ::testing::Values(BrickCase{"FromBehind", {12, 0, 19.3f}, 6.0f * glm::normalize(glm::vec3(0, 0.5f, 0.7f))},
                      BrickCase{"AtItsPlace", {12, 0.5f, 20}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
