// Particle effects, trails and world-space labels: their simulation and what they hand the GPU.
#include <gtest/gtest.h>

#include "core/random.h"
#include "core/world.h"
#include "render/font.h"
#include "render/frame_data.h"
#include "render/glyph_atlas.h"
#include "render/particle_effect.h"
#include "render/render_world.h"
#include "render/text_label.h"
#include "render/trail_renderer.h"
#include "scene_builder.h"

namespace engine {
namespace {

class Effects : public testing::Test {
 protected:
  Effects() { camera = test::AddCamera(world, {0, 0, -10}, {0, 0, 0}); }
  ParticleEffect* AddEffect() { return world.CreateEntity("effect")->AddComponent<ParticleEffect>(); }
  void Run(float seconds, float step = 0.01f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) world.Frame(step);
  }
  World world;
  RenderWorld rw{world};
  Camera* camera;
  FrameData frame;
};

TEST_F(Effects, ABurstLivesItsLifetimeAndThenTheEffectStopsPlaying) {
  ParticleEffect* e = AddEffect();
  e->burst = 20;
  e->lifetime = 0.5f;
  EXPECT_FALSE(e->IsPlaying());
  e->Play();
  EXPECT_EQ(e->Particles().size(), 20u);
  Run(0.3f);
  EXPECT_TRUE(e->IsPlaying());
  EXPECT_EQ(e->Particles().size(), 20u);
  BuildFrame(rw, frame);
  EXPECT_EQ(frame.particles.size(), 20u);
  Run(0.25f);
  EXPECT_TRUE(e->Particles().empty());
  EXPECT_FALSE(e->IsPlaying());
}

TEST_F(Effects, RateEmitsForTheDurationOrForEverWhenLooping) {
  ParticleEffect* once = AddEffect();
  ParticleEffect* looping = AddEffect();
  for (ParticleEffect* e : {once, looping}) {
    e->burst = 0;
    e->rate = 50.0f;
    e->duration = 1.0f;
    e->lifetime = 100.0f;
    e->maxParticles = 1000;
  }
  looping->loop = true;
  once->Play();
  looping->Play();
  Run(1.0f);
  EXPECT_NEAR(static_cast<float>(once->Particles().size()), 50.0f, 1.0f);
  Run(1.0f);
  EXPECT_NEAR(static_cast<float>(once->Particles().size()), 50.0f, 1.0f);
  EXPECT_FALSE(once->IsEmitting());
  EXPECT_NEAR(static_cast<float>(looping->Particles().size()), 100.0f, 1.0f);
  looping->Stop();
  Run(0.5f);
  EXPECT_NEAR(static_cast<float>(looping->Particles().size()), 100.0f, 1.0f) << "stop keeps the living";
  EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(Effects, ParticlesRiseFallAndChangeWithAge) {
  ParticleEffect* e = AddEffect();
  e->burst = 1;
  e->spread = 0.0f;  // straight up the entity's y axis
  e->radius = 0.0f;
  e->speed = 10.0f;
  e->speedVariance = 0.0f;
  e->gravity = 10.0f;
  e->lifetime = 2.0f;
  e->startColor = {1, 0, 0, 1};
  e->endColor = {0, 0, 1, 0};
  e->startSize = 1.0f;
  e->endSize = 3.0f;
  e->transform().SetPosition({5, 0, 0});
  e->Play();
  Run(1.0f);
  ASSERT_EQ(e->Particles().size(), 1u);
  const Particle& p = e->Particles()[0];
  EXPECT_NEAR(p.velocity.y, 0.0f, 1e-3f);    // 10 up, 10 per second down
  EXPECT_NEAR(p.position.y, 5.0f, 0.1f);     // at the top of its arc
  EXPECT_NEAR(p.position.x, 5.0f, 1e-4f);
  const Color c = e->ColorAt(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.g, 0.0f, 1e-3f);
  EXPECT_NEAR(c.b, 0.5f, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  EXPECT_NEAR(e->SizeAt(p), 2.0f, 1e-4f);
}

TEST_F(Effects, CapsClearsOnDisableAndLeavesTheGameRandomAlone) {
  ParticleEffect* e = AddEffect();
  e->burst = 500;
  e->maxParticles = 100;
  Random::Seed(7);
  const float expected = Random::Value();
  Random::Seed(7);
  e->Play();
  Run(0.2f);
  EXPECT_EQ(Random::Value(), expected);
  EXPECT_EQ(e->Particles().size(), 100u);
  e->entity().SetActive(false);
  EXPECT_FALSE(e->IsPlaying());
  e->entity().SetActive(true);
  EXPECT_TRUE(e->Particles().empty());
}

TEST_F(Effects, ATrailFollowsItsEntityAndForgetsOldPoints) {
  TrailRenderer* trail = world.CreateEntity("racer")->AddComponent<TrailRenderer>();
  trail->time = 0.52f;
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  trail->minVertexDistance = 0.05f;
  for (int i = 0; i < 20; ++i) {
    trail->transform().SetPosition({0, 0, i * 0.1f});
    world.Frame(0.05f);
  }
  // 0.52 s of points at 0.05 s apart: eleven, the newest at the entity.
  EXPECT_EQ(trail->Points().size(), 11u);
  EXPECT_NEAR(trail->Points().back().position.z, 1.9f, 1e-4f);
  BuildFrame(rw, frame);
  ASSERT_EQ(frame.worldRanges.size(), 1u);
  EXPECT_EQ(frame.worldRanges[0].image, nullptr);
  EXPECT_EQ(frame.worldVertices.size(), 10u * 6u);  // a quad between each point and the next
  // At the head the ribbon is startWidth wide, across the view.
  const TexturedVertex& right = frame.worldVertices[frame.worldVertices.size() - 4];
  const TexturedVertex& left = frame.worldVertices.back();
  EXPECT_NEAR(glm::distance(left.position, right.position), 0.4f, 1e-3f);

  trail->startWidth = 0.0f;  // a finished fade: nothing to draw
  BuildFrame(rw, frame);
  EXPECT_TRUE(frame.worldVertices.empty());
  trail->SetEnabled(false);
  EXPECT_TRUE(trail->Points().empty());
}

TEST_F(Effects, LabelsReadLeftToRightFromTheSideTheyFace) {
  TextLabel* label = world.CreateEntity("label")->AddComponent<TextLabel>();
  label->text = "AB";
  label->size = 1.0f;
  // The camera is on -z: turn the label's forward toward it, as a look-at-camera component would.
  label->transform().LookAt(camera->transform().Position());
  BuildFrame(rw, frame);
  ASSERT_EQ(frame.worldRanges.size(), 1u);
  ASSERT_EQ(frame.worldVertices.size(), 12u);
  ASSERT_NE(frame.worldRanges[0].image, nullptr);
  EXPECT_EQ(frame.worldRanges[0].image->format, PixelFormat::Alpha8);  // a glyph atlas page
  EXPECT_EQ(frame.worldVertices[0].source, TexelSource::Coverage);
  const float a = camera->WorldToScreen(frame.worldVertices[0].position).x;
  const float b = camera->WorldToScreen(frame.worldVertices[6].position).x;
  EXPECT_LT(a, b);
  // Centred on the entity, one line about `size` tall.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const TexturedVertex& v : frame.worldVertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0.0f, 0.1f);
  EXPECT_GT(hi.y - lo.y, 0.4f);
  EXPECT_LT(hi.y - lo.y, 1.0f);

  label->billboard = true;  // faces the camera whatever the entity's rotation
  label->transform().SetEulerAngles({0, 0, 0});
  BuildFrame(rw, frame);
  EXPECT_LT(camera->WorldToScreen(frame.worldVertices[0].position).x,
            camera->WorldToScreen(frame.worldVertices[6].position).x);
}

TEST_F(Effects, LabelsAreAsLargeAtAnyDistanceButRasterisedNearTheSizeTheyShowAt) {
  auto addLabel = [&](float z) {
    TextLabel* label = world.CreateEntity("label")->AddComponent<TextLabel>();
    label->text = "W";
    label->size = 1.0f;
    label->billboard = true;
    label->transform().SetPosition({0, 0, z});
  };
  addLabel(-5.0f);   // 5 units before the camera
  addLabel(150.0f);  // 160 units
  BuildFrame(rw, frame);
  ASSERT_EQ(frame.worldVertices.size(), 12u);
  auto quad = [&](int i) {
    const TexturedVertex* v = &frame.worldVertices[static_cast<size_t>(i) * 6];  // bl, br, tr, bl, tr, tl
    return std::make_pair(v[2].position - v[0].position,
                          (v[2].uv - v[0].uv) * glm::vec2(GlyphAtlas::kPageWidth, GlyphAtlas::kPageHeight));
  };
  const auto [nearSize, nearTexels] = quad(0);
  const auto [farSize, farTexels] = quad(1);
  // The same size in the world, to within the whole-pixel bitmap box of the coarse raster
  // (16 pixels an em: 0.054 units a pixel, up to two of them).
  EXPECT_NEAR(nearSize.x, farSize.x, 0.11f);
  EXPECT_NEAR(nearSize.y, farSize.y, 0.11f);
  // A line 1 unit tall 5 units away is about 160 pixels on a 960-pixel screen: the largest
  // raster size; 160 units away it is about 5 pixels: the smallest.
  EXPECT_GT(std::abs(nearTexels.y), 4 * std::abs(farTexels.y));
  EXPECT_GT(std::abs(farTexels.y), 5.0f);
}

}  // namespace
}  // namespace engine
