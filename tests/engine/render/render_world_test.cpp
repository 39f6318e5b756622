// Batching and frame building without GL: what the GPU would be asked to draw.
#include "render/render_world.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "../asset_folder.h"
#include "core/entity_file.h"
#include "core/world.h"
#include "render/frame_data.h"
#include "render/graphics.h"
#include "render/highlight_effect.h"
#include "render/text_label.h"
#include "render/trail_renderer.h"
#include "core/scene_manager.h"
#include "physics/rigid_body.h"
#include "physics/shape_colliders.h"
#include "scene_builder.h"

namespace engine {
namespace {

using test::AddLight;
using test::AddShape;

// Compares element by element with an absolute tolerance of 1e-5, since the expected matrices are
// multiplied together in the test and may round differently from the drawn ones.
bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
  return true;
}

// Holds a world with a camera, the render world that watches it and the frame that BuildFrame
// fills. `world` has to be declared before `rw`, which is constructed from it and must be
// destroyed first. The camera is added in the constructor's body, when `rw` already exists; the
// tests then place shapes, build the frame and read it, often several times over the same `frame`.
class Batching : public testing::Test {
 protected:
  Batching() : rw(world) { test::AddCamera(world, {0, 10, -20}, {0, 0, 0}); }
  // Instances drawn in the colour of `m`.
  uint32_t DrawnWith(const AssetRef<Material>& m) {
    const glm::vec4 c(m->color.r, m->color.g, m->color.b, m->color.a);
    uint32_t n = 0;
    // Goes through the lit draws' ranges and not straight through `instances`, so an instance that
    // no draw covers is not counted. The colours are compared exactly, which works for materials
    // whose colour reaches the instance unchanged.
    for (const DrawRange& d : frame.draws)
      for (uint32_t i = d.first; i < d.first + d.count; ++i) n += frame.instances[i].color == c ? 1 : 0;
    return n;
  }
  World world;
  RenderWorld rw;
  FrameData frame;
};

// Materials that differ only in colour share a draw: each instance carries its own colour.
TEST_F(Batching, FiveThousandBoxesOfTenColoursAreOneDrawAndOneShadowDraw) {
  std::vector<AssetRef<Material>> materials;
  // The red channel alone tells the ten colours apart (0, 0.1, up to 0.9), which the lookup by
  // red, x and z below relies on.
  for (int i = 0; i < 10; ++i) materials.push_back(MakeMaterial({i / 10.0f, 0.5f, 0.5f, 1}));
  std::vector<Renderer*> boxes;
  for (int i = 0; i < 5000; ++i) {
    // A grid 70 wide gives each box its own x and z: box 0 stands at (-35, 0, 0) and box 71 at
    // (-34, 0, 1). With i % 10 as the colour, 5000 boxes make 500 of each.
    boxes.push_back(AddShape(world, BuiltinMesh::Box, {i % 70 - 35, 0, i / 70}, glm::vec3(0.5f), materials[i % 10]));
  }
  BuildFrame(rw, frame);
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(frame.instances.size(), 5000u);
  ASSERT_EQ(frame.draws.size(), 1u);
  EXPECT_EQ(frame.draws[0].count, 5000u);
  // The fixture adds a camera but no light, and the shadow draw is listed all the same.
  ASSERT_EQ(frame.shadowDraws.size(), 1u);
  EXPECT_EQ(frame.shadowDraws[0].first, 0u);
  EXPECT_EQ(frame.shadowDraws[0].count, 5000u);
  // Every instance carries the world matrix and the colour of a renderer's material.
  std::set<std::tuple<float, float, float>> placed;
  for (const Renderer* r : boxes) {
    const glm::vec3 p = r->transform().Position();
    placed.insert({r->DrawMaterial().color.r, p.x, p.z});
  }
  for (const AssetRef<Material>& m : materials) EXPECT_EQ(DrawnWith(m), 500u);
  for (const DrawRange& d : frame.draws) {
    for (uint32_t i = d.first; i < d.first + d.count; ++i) {
      const glm::mat4& m = frame.instances[i].model;
      // The position is read from the matrix's fourth column and looked up exactly, together with
      // the red of its colour, so a colour paired with another box's matrix is caught.
      ASSERT_EQ(placed.count({frame.instances[i].color.r, m[3].x, m[3].z}), 1u) << "instance " << i;
      // Same scale and rotation as every box, moved to its place.
      ASSERT_TRUE(SameMatrix(m, glm::translate(glm::mat4(1.0f), glm::vec3(m[3]) - boxes[0]->transform().Position()) *
                                    boxes[0]->transform().LocalToWorld()));
    }
  }
}

TEST_F(Batching, RepaintingMovesARendererToTheBatchOfItsNewMaterial) {
  const auto blue = MakeMaterial({0, 0, 1, 1}), red = MakeMaterial({1, 0, 0, 1});
  Renderer* a = AddShape(world, BuiltinMesh::Box, {0, 0, 0}, glm::vec3(1), blue);
  AddShape(world, BuiltinMesh::Box, {2, 0, 0}, glm::vec3(1), blue);
  BuildFrame(rw, frame);
  EXPECT_EQ(DrawnWith(blue), 2u);
  EXPECT_EQ(DrawnWith(red), 0u);
  // The material is changed between two builds with nothing else touched, so the next frame has to
  // pick it up from SetMaterial itself.
  a->SetMaterial(red);
  BuildFrame(rw, frame);
  EXPECT_EQ(DrawnWith(blue), 1u);
  EXPECT_EQ(DrawnWith(red), 1u);
  EXPECT_EQ(frame.shadowDraws.size(), 1u) << "both materials still share one shadow draw";
  a->SetMaterial({});  // no material: plain white
  BuildFrame(rw, frame);
  EXPECT_EQ(DrawnWith(red), 0u);
  // Neither colour count would show a renderer that had dropped out for want of a material; the
  // total of 2 proves it is still drawn.
  EXPECT_EQ(frame.instances.size(), 2u);
}

TEST_F(Batching, OnlyLiveRenderersWithAMeshAreDrawn) {
  const auto m = MakeMaterial(Color::White());
  Renderer* hidden = AddShape(world, BuiltinMesh::Box, {}, glm::vec3(1), m);
  Renderer* disabled = AddShape(world, BuiltinMesh::Sphere, {}, glm::vec3(1), m);
  Renderer* destroyed = AddShape(world, BuiltinMesh::Cylinder, {}, glm::vec3(1), m);
  Renderer* meshless = world.CreateEntity("meshless")->AddComponent<Renderer>();
  AddShape(world, BuiltinMesh::Plane, {}, glm::vec3(1), m);
  hidden->entity().SetActive(false);
  disabled->SetEnabled(false);
  world.Destroy(&destroyed->entity());
  // A frame of zero length runs between Destroy and the build, so the test does not ask for the
  // destroyed renderer to vanish at once.
  world.Frame(0.0f);
  BuildFrame(rw, frame);
  EXPECT_EQ(frame.instances.size(), 1u);
  // The plane alone is left. The count is of the render world's own renderers, so the other four
  // are not merely skipped while the frame is built.
  EXPECT_EQ(rw.RendererCount(), 1u);

  // Giving a mesh to the meshless renderer and reactivating the hidden entity bring both back:
  // plane, quad and box make 3, while the disabled sphere and the destroyed cylinder stay out.
  meshless->SetMesh(MeshRef::Builtin(BuiltinMesh::Quad));
  hidden->entity().SetActive(true);
  BuildFrame(rw, frame);
  EXPECT_EQ(frame.instances.size(), 3u);
}

TEST_F(Batching, AFlyingBodyAndItsPartsAreDrawnBetweenItsLastTwoSteps) {
  const auto m = MakeMaterial(Color::White());
  Renderer* hull = AddShape(world, BuiltinMesh::Box, {}, glm::vec3(1), m, "hull");
  Entity& piece = hull->entity();
  // The fin has no body of its own, so it can be drawn between two steps only by following its
  // parent. If it were drawn at the stepped pose it would run ahead of the hull.
  Entity* fin = world.CreateEntity("fin", &piece);
  fin->transform().SetLocalPosition({0, 1, 0});
  Renderer* finRenderer = fin->AddComponent<Renderer>();
  finRenderer->SetMesh(MeshRef::Builtin(BuiltinMesh::Quad));
  finRenderer->SetMaterial(m);
  piece.AddComponent<BoxCollider>();
  auto* body = piece.AddComponent<RigidBody>();
  body->useGravity = false;
  body->SetVelocity({10, 0, 0});
  for (int i = 0; i < 9; ++i) world.Frame(1.0f / 60.0f);
  BuildFrame(rw, frame);
  ASSERT_EQ(frame.instances.size(), 2u);
  // 0.15 s of game time, seven 0.02 s steps: the transform is at the seventh step's pose
  // (x = 1.4), the drawing halfway between the sixth's and the seventh's.
  EXPECT_NEAR(piece.transform().Position().x, 1.4f, 1e-4f);
  // At 10 units a second a step of 0.02 s moves the body by 0.2, from 1.2 to 1.4, and halfway is
  // 1.3. The fin is offset along y alone, so the same x holds for both instances.
  for (const InstanceData& d : frame.instances) EXPECT_NEAR(d.model[3].x, 1.3f, 1e-3f);
}

// A texture or unlit lighting is set per draw: such materials of a mesh are drawn apart.
TEST_F(Batching, MaterialsWithATextureOrUnlitAreDrawnApartFromPlainOnes) {
  auto textured = std::make_shared<Material>();
  // A default Sprite is enough here, because the frame is built without GL and what matters is
  // that the material has a texture.
  textured->texture = AssetRef<Sprite>("sprites/stripes.png", std::make_shared<Sprite>());
  auto unlit = std::make_shared<Material>();
  unlit->unlit = true;
  const AssetRef<Material> plain[] = {MakeMaterial({1, 0, 0, 1}), MakeMaterial({0, 1, 0, 1})};
  for (int i = 0; i < 4; ++i) AddShape(world, BuiltinMesh::Box, {i, 0, 0}, glm::vec3(1), plain[i % 2]);
  AddShape(world, BuiltinMesh::Box, {0, 2, 0}, glm::vec3(1), AssetRef<Material>("textured", textured));
  AddShape(world, BuiltinMesh::Box, {0, 4, 0}, glm::vec3(1), AssetRef<Material>("unlit", unlit));
  AddShape(world, BuiltinMesh::Sphere, {0, 6, 0}, glm::vec3(1), plain[0]);
  BuildFrame(rw, frame);
  ASSERT_EQ(frame.draws.size(), 4u);  // the plain boxes, the textured box, the unlit box, the sphere
  std::multiset<uint32_t> counts;
  for (const DrawRange& d : frame.draws) counts.insert(d.count);
  EXPECT_EQ(counts, (std::multiset<uint32_t>{4, 1, 1, 1}));
  // Texture and lighting make no difference to the shadow map, so the six boxes that needed three
  // lit draws share one shadow draw.
  EXPECT_EQ(frame.shadowDraws.size(), 2u);  // boxes, sphere
}

TEST_F(Batching, NonCastersAreLitButLeftOutOfTheShadowMap) {
  AddLight(world, {50, 30, 0});
  const auto m = MakeMaterial(Color::White());
  AddShape(world, BuiltinMesh::Box, {}, glm::vec3(1), m);
  AddShape(world, BuiltinMesh::Box, {1, 0, 0}, glm::vec3(1), m)->SetCastShadows(false);
  AddShape(world, BuiltinMesh::Plane, {}, glm::vec3(10), m)->SetCastShadows(false);
  BuildFrame(rw, frame);
  EXPECT_TRUE(frame.shadows);
  EXPECT_EQ(frame.draws.size(), 2u);  // the boxes, casting or not, in one; the plane
  ASSERT_EQ(frame.shadowDraws.size(), 1u);
  // Of the two boxes in the shared lit draw just the casting one is in the shadow range, so a lit
  // draw and its shadow draw may cover different numbers of instances.
  EXPECT_EQ(frame.shadowDraws[0].count, 1u);
}

// Every mesh made of boxes is drawn as instances of the unit box: two kinds of box mesh and
// plain boxes, in two colours, casting or not, are one lit draw and one shadow draw.
TEST_F(Batching, BoxMadeMeshesOfEveryKindShareTheUnitBoxDraws) {
  AddLight(world, {50, 30, 0});
  // The boxes differ in size, position, turn and colour, so a placement that is lost or applied in
  // the wrong order shows up in the matrix compared below. Fields left unset keep their defaults.
  BoxMesh kart, crate;
  kart.boxes.resize(2);
  kart.boxes[0].size = {0.6f, 0.1f, 1.4f};
  kart.boxes[1].position = {0, 0.45f, -0.3f};
  kart.boxes[1].size = {0.5f, 0.4f, 0.5f};
  kart.boxes[1].rotation = Transform::QuatFromEuler({0, 90, 0});
  kart.boxes[1].color = {0.2f, 0.2f, 0.2f, 1};
  crate.boxes.resize(3);
  for (int i = 0; i < 3; ++i) crate.boxes[i].position = {0, i, 0};
  const MeshRef kartMesh("kart", kart.Build("kart")), crateMesh("crate", crate.Build("crate"));
  const auto red = MakeMaterial({1, 0, 0, 1}), blue = MakeMaterial({0, 0, 1, 1});
  // AddShape takes a built-in mesh, so the shape starts as a plain box and is then given the
  // box-made mesh. The renderer therefore changes mesh while already live.
  auto place = [&](const MeshRef& mesh, glm::vec3 at, glm::vec3 scale, const AssetRef<Material>& m) {
    Renderer* r = AddShape(world, BuiltinMesh::Box, at, scale, m);
    r->SetMesh(mesh);
    return r;
  };
  // An uneven scale together with a turn makes the order of the matrix product matter: the box's
  // placement has to be applied first and the entity's matrix after it.
  Renderer* turned = place(kartMesh, {5, 0, 0}, {1, 2, 3}, red);
  turned->transform().SetLocalEulerAngles({0, 30, 0});
  place(kartMesh, {-5, 0, 0}, glm::vec3(1), blue);
  place(crateMesh, {0, 0, 5}, glm::vec3(1), blue)->SetCastShadows(false);
  AddShape(world, BuiltinMesh::Box, {0, 0, -5}, glm::vec3(1), red);
  AddShape(world, BuiltinMesh::Sphere, {0, 3, 0}, glm::vec3(1), red);
  BuildFrame(rw, frame);

  const Mesh* unitBox = GetBuiltinMesh(BuiltinMesh::Box).get();
  ASSERT_EQ(frame.draws.size(), 2u);  // the sphere; every box
  ASSERT_EQ(frame.shadowDraws.size(), 2u);
  // Taken by position: the test expects the sphere's draw first and the unit box's second, in both
  // lists.
  const DrawRange& boxes = frame.draws[1];
  EXPECT_EQ(boxes.mesh, unitBox);
  // Two karts of 2 boxes, the crate's 3 and the plain box make 8 instances.
  EXPECT_EQ(boxes.count, 2u + 2u + 3u + 1u);
  EXPECT_EQ(frame.shadowDraws[1].mesh, unitBox);
  EXPECT_EQ(frame.shadowDraws[1].count, 2u + 2u + 1u) << "the crate casts no shadow";
  // The turned kart's dark box: the entity's matrix times the box's placement, in the material's
  // colour times the box's.
  const glm::mat4 expected = turned->transform().LocalToWorld() * glm::translate(glm::mat4(1.0f), {0, 0.45f, -0.3f}) *
                             glm::mat4_cast(kart.boxes[1].rotation) * glm::scale(glm::mat4(1.0f), {0.5f, 0.4f, 0.5f});
  // Exactly one instance may match. Counting the matches catches a box that is missing as well as
  // one drawn twice, and the colour is checked on the match: red (1, 0, 0) times 0.2 gives (0.2,
  // 0, 0).
  int found = 0;
  for (uint32_t i = boxes.first; i < boxes.first + boxes.count; ++i) {
    if (!SameMatrix(frame.instances[i].model, expected)) continue;
    ++found;
    EXPECT_EQ(frame.instances[i].color, glm::vec4(0.2f, 0, 0, 1));
  }
  EXPECT_EQ(found, 1);
  // The blue kart's second box is tinted to (0, 0, 0.2), so it does not count as blue.
  EXPECT_EQ(DrawnWith(blue), 1u + 3u) << "the blue kart's white box and the crate's";
}

TEST_F(Batching, ARenderWorldMadeLaterPicksUpWhatIsAlreadyLive) {
  World other;
  test::AddCamera(other, {0, 0, -5}, {0, 0, 0});
  AddShape(other, BuiltinMesh::Box, {}, glm::vec3(1), MakeMaterial(Color::White()));
  {
    // The camera and the box were live before this render world existed, so it has to find them by
    // itself on construction. The inner scope ends its life before `other` is used again.
    RenderWorld late(other);
    BuildFrame(late, frame);
    EXPECT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.instances.size(), 1u);
  }
  // Gone again: the components carry on without it.
  other.Destroy(other.FindEntity("shape"));
  // The box is torn down after the render world has gone. A renderer that still held a link to it
  // would reach into a destroyed object here.
  other.Frame(0.0f);
}

TEST_F(Batching, HighlightLightsTheRimsOfEveryRendererBelowItWhileEnabled) {
  Entity* body = world.CreateEntity("body");
  auto* highlight = body->AddComponent<HighlightEffect>();
  // The effect is off while the box is moved under the body and re-enabled, so the link between
  // them has to be made even though nothing is lit yet.
  highlight->SetEnabled(false);
  Renderer* piece = AddShape(world, BuiltinMesh::Box, {}, glm::vec3(1), MakeMaterial(Color::White()));
  piece->entity().SetParent(body);
  piece->SetEnabled(false);
  piece->SetEnabled(true);  // re-enabled under the body: finds the effect
  BuildFrame(rw, frame);
  EXPECT_EQ(frame.instances[0].highlight, glm::vec4(0.0f));
  // Nothing is changed on the renderer itself from here on; switching the effect has to reach it
  // through the entity tree.
  highlight->SetEnabled(true);
  BuildFrame(rw, frame);
  EXPECT_GT(frame.instances[0].highlight.r, 0.0f);
  EXPECT_GT(frame.instances[0].highlight.w, 0.0f);
  highlight->SetEnabled(false);
  BuildFrame(rw, frame);
  EXPECT_EQ(frame.instances[0].highlight, glm::vec4(0.0f));
}

TEST_F(Batching, TheShadowMapCoversWhatTheCameraSeesNearby) {
  AddLight(world, {60, -40, 0});
  BuildFrame(rw, frame);
  ASSERT_TRUE(frame.shadows);
  Camera* camera = rw.MainCamera();
  // Four screen points are taken out to world space at 15 and projected through the light's
  // matrix. After the division by w each axis must lie within -1 to 1; depth is included, since a
  // point outside the light's depth range would be missing from the map too.
  for (glm::vec2 s : {glm::vec2(270, 480), glm::vec2(10, 950), glm::vec2(530, 950), glm::vec2(270, 700)}) {
    const glm::vec3 p = camera->ScreenToWorld(s, 15.0f);
    const glm::vec4 clip = frame.shadowViewProjection * glm::vec4(p, 1.0f);
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(clip[k] / clip.w), 1.0f) << s.x << "," << s.y;
  }
}

// Loads scenes from files and not from code. The component types are registered and the asset root
// is set in the constructor, before a test asks for a scene, and `errors` collects what the loader
// reports.
class RenderDesignerData : public testing::Test {
 protected:
  RenderDesignerData() {
    RegisterRenderComponents();
    world.assets().SetRoot(std::string(SCRAPRUSH_TEST_DIR) + "/fixtures");
  }
  World world;
  RenderWorld rw{world};
  LoadErrors errors;
};

TEST_F(RenderDesignerData, ASceneOfRenderComponentsLoadsAndDraws) {
  ASSERT_TRUE(world.scenes().LoadScene("Kart", errors)) << errors.Format();
  FrameData frame;
  BuildFrame(rw, frame);
  ASSERT_TRUE(frame.hasCamera);
  EXPECT_EQ(rw.MainCamera()->fieldOfView, 50.0f);
  EXPECT_TRUE(frame.shadows);
  EXPECT_EQ(frame.shadowStrength, 0.8f);
  // The kart's two boxes, drawn as two instances of the unit box.
  ASSERT_EQ(frame.draws.size(), 1u);
  EXPECT_EQ(frame.draws[0].mesh, GetBuiltinMesh(BuiltinMesh::Box).get());
  EXPECT_EQ(frame.draws[0].count, 2u);
  EXPECT_EQ(frame.draws[0].material->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(frame.instances[0].highlight, glm::vec4(0.0f));  // loaded switched off
  ASSERT_EQ(rw.Trails().size(), 1u);
  EXPECT_EQ(rw.Trails()[0]->startWidth, 0.5f);
  ASSERT_EQ(rw.Labels().size(), 1u);
  EXPECT_EQ(rw.Labels()[0]->text, "3/10");
  // "3/10" has four characters, each drawn as two triangles of three vertices, which makes 24 and
  // leaves no room for vertices from anything else.
  EXPECT_EQ(frame.worldVertices.size(), 4u * 6u);  // four glyphs
}

TEST_F(RenderDesignerData, BrokenValuesAreReportedByEntityComponentAndField) {
  // One load has to report the faults of three different entities, so the loader may not stop at
  // the first one it meets.
  EXPECT_FALSE(world.scenes().LoadScene("Broken", errors));
  auto has = [&](const char* entity, const char* component, const char* field) {
    for (const LoadError& e : errors.All())
      if (e.entity == entity && e.component == component && e.field == field) return true;
    return false;
  };
  EXPECT_TRUE(has("Cam", "Camera", "nearClip")) << errors.Format();
  EXPECT_TRUE(has("Kart", "Renderer", "mesh")) << errors.Format();
  EXPECT_TRUE(has("Sparks", "ParticleEffect", "spread")) << errors.Format();
}

TEST_F(RenderDesignerData, CountsAndSizesAreLimited) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // The large numbers are finite and fit their types: 3e38 is below the largest float, about
  // 3.4e38, and 2000000000 fits a 32-bit int. A check for infinity or overflow would let them
  // through, so the ranges themselves are tested.
  const Case cases[] = {
      // The rate becomes a count of particles each frame, the burst one at once.
      {R"({"type": "ParticleEffect", "rate": 1e30})", "field 'rate': must be from 0 to 100000, got 1e+30"},
      {R"({"type": "ParticleEffect", "burst": 2000000000})", "field 'burst': must be from 0 to 10000, got 2000000000"},
      {R"({"type": "ParticleEffect", "maxParticles": 0})", "field 'maxParticles': must be from 1 to 10000, got 0"},
      {R"({"type": "ParticleEffect", "startSize": 3e38})", "field 'startSize': must be from 0 to 1000, got 3e+38"},
      {R"({"type": "TrailRenderer", "startWidth": -1})", "field 'startWidth': must be from 0 to 1000, got -1"},
      {R"({"type": "TextLabel", "size": 1e30})", "field 'size': must be more than 0 and at most 1000, got 1e+30"},
      {R"({"type": "DirectionalLight", "shadowDistance": 1e30})",
       "field 'shadowDistance': must be more than 0 and at most 10000, got 1e+30"},
      {R"({"type": "HighlightEffect", "width": 2})", "field 'width': must be from 0 to 1, got 2"},
  };
  testsupport::AssetFolder folder;
  // Replaces the fixtures folder that the constructor set as root, so that the test can write its
  // own scene files.
  world.assets().SetRoot(folder.Root());
  for (const Case& c : cases) {
    // The closing "]}]}" ends the component list, the entity, the entity list and the file's
    // object. The same path is rewritten for each case, so the loader has to read the file again
    // on each load.
    folder.Write("scenes/Bad.json", std::string(R"({"entities": [{"name": "A", "components": [)") + c.component + "]}]}");
    errors.Clear();
    EXPECT_FALSE(world.scenes().LoadScene("Bad", errors)) << c.component;
    // Searches for a part of the report, which leaves the text around the field's message free to
    // change.
    EXPECT_NE(errors.Format().find(c.expected), std::string::npos) << c.component << "\n" << errors.Format();
  }
}

}  // namespace
}  // namespace engine
