// Layers: the collision matrix from project data, and pairs it keeps apart.
#include <fstream>

#include "physics/collision_matrix.h"
#include "physics_fixture.h"

using namespace physicstest;

namespace {

using Lines = std::vector<std::string>;

// Json::parse throws on malformed text, so a slip in one of the literals below ends the test with
// an exception instead of passing for an error that Read reported.
Json Parse(const char* text) { return Json::parse(text); }

// A layer's number is its place in the "layers" array, so here Racer is 1 and Picked is 2. The
// file names the pair once, as Picked then Racer, and both argument orders must come out ignored.
// A layer can also be ignored against itself, as Picked is.
TEST(CollisionMatrixData, IgnoredPairsAreSymmetricAndOthersCollide) {
  CollisionMatrix m;
  LoadErrors errors;
  ASSERT_TRUE(m.Read(Parse(R"({"layers": ["Default", "Racer", "Picked"], "theme": "ignored by physics",
                               "collisionMatrix": {"ignore": [["Picked", "Racer"], ["Picked", "Picked"]]}})"),
                     "project.json", errors))
      << errors.Format();
  EXPECT_FALSE(m.Collides(2, 1));
  EXPECT_FALSE(m.Collides(1, 2));
  EXPECT_FALSE(m.Collides(2, 2));
  EXPECT_TRUE(m.Collides(0, 2));
  EXPECT_TRUE(m.Collides(1, 1));
  // Number 63 has no name in this list: layers that the file never mentions collide by default.
  EXPECT_TRUE(m.Collides(1, 63));
}

// Picked stands first in the array yet gets number 1, because 0 stays with Default whether or not
// the file lists it. The name Default can still be used in an ignore pair.
TEST(CollisionMatrixData, DefaultIsLayerZeroEvenWhenLeftOut) {
  CollisionMatrix m;
  LoadErrors errors;
  ASSERT_TRUE(m.Read(Parse(R"({"layers": ["Picked"], "collisionMatrix": {"ignore": [["Default", "Picked"]]}})"),
                     "project.json", errors));
  EXPECT_FALSE(m.Collides(0, 1));
}

// Each document holds exactly one mistake, so exactly one error is expected. The field must match
// in full, with the index of the bad pair, while the message needs only to contain the given
// words.
TEST(CollisionMatrixData, MistakesAreNamedWithFileAndPlace) {
  struct Case {
    const char* json;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {R"({"layers": ["Default"], "collisionMatrix": {"ignore": [["Default", "Pickd"]]}})",
       "collisionMatrix.ignore[0]", "unknown layer \"Pickd\""},
      {R"({"collisionMatrix": {"ignore": [["Default"]]}})", "collisionMatrix.ignore[0]", "pair of layer names"},
      {R"({"collisionMatrix": {"ignore": "all"}})", "collisionMatrix.ignore", "expected an array"},
      {R"({"collisionMatrix": {"ignored": []}})", "collisionMatrix.ignored", "unknown key"},
      {R"({"layers": "Default"})", "layers", "expected an array"},
      {R"([1, 2])", "", "top level"},
  };
  for (const Case& c : cases) {
    CollisionMatrix m;
    LoadErrors errors;
    EXPECT_FALSE(m.Read(Parse(c.json), "project.json", errors)) << c.json;
    // An ASSERT, since the lines below read the first error and must not run on an empty list.
    ASSERT_EQ(errors.Count(), 1u) << c.json;
    EXPECT_EQ(errors.All()[0].file, "project.json");
    EXPECT_EQ(errors.All()[0].field, c.field) << c.json;
    EXPECT_NE(errors.All()[0].message.find(c.message), std::string::npos) << errors.All()[0].message;
  }
}

TEST(CollisionMatrixData, TheProjectFileReadsCleanlyAndHasPicked) {
  std::ifstream in(std::string(SCRAPRUSH_ASSETS_DIR) + "/project.json");
  ASSERT_TRUE(in.good());
  const Json project = Json::parse(in);
  CollisionMatrix m;
  LoadErrors errors;
  EXPECT_TRUE(m.Read(project, "project.json", errors)) << errors.Format();
  const auto& layers = project["layers"];
  EXPECT_NE(std::find(layers.begin(), layers.end(), "Picked"), layers.end());
}

class Layers : public PhysicsScene {
 protected:
  // These numbers belong to the matrix built by hand below, not to the order of names in any
  // project file.
  static constexpr int kRacer = 1, kPicked = 2;
  Layers() {
    CollisionMatrix m;
    m.SetCollides(kRacer, kPicked, false);
    physics.SetMatrix(m);
  }
};

// Both boxes sit at the origin and overlap from the start, so only the layers decide whether they
// pair. The layers are set before the first frame, which is why the log can be expected to stay
// wholly empty, stays included.
TEST_F(Layers, IgnoredLayersNeverPairAndOthersDo) {
  Entity* brick = Box("Brick", glm::vec3(0, 0, 0), glm::vec3(2.0f), true);
  Entity* racer = Box("Racer", glm::vec3(0, 0, 0), glm::vec3(1.0f), false, Kind::Kinematic);
  brick->SetLayer(kPicked);
  racer->SetLayer(kRacer);
  Frames(3);
  EXPECT_EQ(log, Lines{});
  brick->SetLayer(0);
  Frames(1);
  EXPECT_EQ(Only("enter"), (Lines{"Brick enter Racer", "Racer enter Brick"}));
}

TEST_F(Layers, MovingToAnIgnoredLayerWhileOverlappingExits) {
  Entity* brick = Box("Brick", glm::vec3(0, 0, 0), glm::vec3(2.0f), true);
  Entity* racer = Box("Racer", glm::vec3(0, 0, 0), glm::vec3(1.0f), false, Kind::Kinematic);
  racer->SetLayer(kRacer);
  Frames(2);
  log.clear();
  brick->SetLayer(kPicked);  // a knocked brick leaves the racers alone
  // The second frame shows that the exit is told once and that no stay or new enter follows it.
  Frames(2);
  EXPECT_EQ(log, (Lines{"Brick exit Racer", "Racer exit Brick"}));
}

// Sixty frames of 0.02 s are 1.2 s of fall, about 7 units, which takes the crate from y = 1 to
// about -6. Had the ground held it, it would rest at 0.5 and the probes would have logged a hit.
TEST_F(Layers, IgnoredLayersDoNotCollideEither) {
  physics.SetGravity(glm::vec3(0, -9.81f, 0));
  Entity* ground = Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
  Entity* crate = Box("Crate", glm::vec3(0, 1, 0), glm::vec3(1.0f), false, Kind::Dynamic);
  ground->SetLayer(kRacer);
  crate->SetLayer(kPicked);
  Frames(60);
  EXPECT_LT(crate->transform().Position().y, -5.0f);  // fell through
  EXPECT_EQ(log, Lines{});
}

// Rays straight down from y = 10 over a ground (Default, top at 0), a racer (1.5..2.5), a loose
// piece (3.5..4.5) and a trigger (which no ray sees); beside them a truck whose body has its own
// box (0.5..1.5, racer layer) and a cab on a child entity (2.5..3.5, picked layer).
class Rays : public Layers {
 protected:
  // The scene has no gravity, so the dynamic piece and truck keep their heights through the frame.
  // The gate spans y 4 to 8 around x = 0, so a ray that saw triggers would stop at 8, before the
  // piece. The cab's height comes from its parent: 1 + 2 = 3, give or take half a box.
  Rays() {
    Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
    Box("Racer", glm::vec3(0, 2, 0), glm::vec3(1.0f), false, Kind::Kinematic)->SetLayer(kRacer);
    Box("Piece", glm::vec3(0, 4, 0), glm::vec3(1.0f), false, Kind::Dynamic)->SetLayer(kPicked);
    Box("Gate", glm::vec3(0, 6, 0), glm::vec3(4.0f), true);
    Entity* truck = Box("Truck", glm::vec3(5, 1, 0), glm::vec3(1.0f), false, Kind::Dynamic);
    truck->SetLayer(kRacer);
    Entity* cab = world.CreateEntity("Cab", truck);
    cab->transform().SetLocalPosition(glm::vec3(0, 2, 0));
    cab->AddComponent<BoxCollider>();
    cab->SetLayer(kPicked);
    Frames(1);
  }
};

TEST_F(Rays, SeeOnlyTheLayersOfTheirMaskAndNeverTriggers) {
  struct Case {
    float x;
    LayerMask mask;
    const char* hit;  // nullptr: nothing
    float y;
  };
  const Case cases[] = {
      {0, kAllLayers, "Piece", 4.5f},
      {0, kAllLayers & ~LayerBit(kPicked), "Racer", 2.5f},
      {0, LayerBit(0), "Ground", 0.0f},  // a ground probe
      {0, LayerBit(kPicked) | LayerBit(0), "Piece", 4.5f},
      {0, LayerBit(7), nullptr, 0},
      {0, 0, nullptr, 0},
      {5, kAllLayers, "Cab", 3.5f},
      {5, ~LayerBit(kPicked), "Truck", 1.5f},  // through the body's cab to its own box
      {5, LayerBit(0), "Ground", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " mask " << c.mask);
    // With a length of 20 the ray reaches y = -10, well past the ground, so a miss can only come
    // from the mask.
    const auto hit = physics.Raycast(glm::vec3(c.x, 10, 0), glm::vec3(0, -1, 0), 20.0f, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->entity().Name(), c.hit);
    EXPECT_NEAR(hit->point.y, c.y, 1e-3f);
    EXPECT_NEAR(hit->distance, 10.0f - c.y, 1e-3f);
  }
  // Left out, the mask is every layer.
  EXPECT_EQ(physics.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 20.0f)->collider->entity().Name(), "Piece");
}

// No frame runs between the layer change and the ray. The mask leaves out the racer layer, which
// now hides both the racer and the piece; a ray still using the piece's old layer would stop at
// 4.5 instead of reaching the ground.
TEST_F(Rays, ALayerChangedSinceTheLastStepCountsAtOnce) {
  Entity* piece = world.FindEntity("Piece");
  piece->SetLayer(kRacer);
  const auto hit = physics.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 20.0f, ~LayerBit(kRacer));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->entity().Name(), "Ground");
}

TEST_F(Layers, StaticGeometryCanBeCollectedForSomeLayersOnly) {
  Box("Road", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
  Box("Wall", glm::vec3(0, 1, 5), glm::vec3(20, 2, 1), false)->SetLayer(3);
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<uint8_t> walkable;
  physics.CollectStaticGeometry(vertices, indices, walkable);
  EXPECT_EQ(walkable.size(), 24u);  // two boxes of 12 triangles
  // Emptied so that the counts and indices checked next come from the second call alone.
  walkable.clear();
  indices.clear();
  vertices.clear();
  physics.CollectStaticGeometry(vertices, indices, walkable, nullptr, LayerBit(0));
  ASSERT_EQ(walkable.size(), 12u);
  // The road's top is at 0 and the wall's at 2, so any wall triangle reaching its top edge would
  // fail here. Going through the indices checks the vertices that triangles really use.
  for (int i : indices) EXPECT_LT(vertices[static_cast<size_t>(i)].y, 0.01f);  // the road's alone
}

}  // namespace
