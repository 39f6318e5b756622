// Layers: the collision matrix from project data, and pairs it keeps apart.
#include <fstream>

#include "physics/collision_matrix.h"
#include "physics_fixture.h"

using namespace physicstest;

namespace {

using Lines = std::vector<std::string>;

Json Parse(const char* text) { return Json::parse(text); }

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
  EXPECT_TRUE(m.Collides(1, 63));
}

TEST(CollisionMatrixData, DefaultIsLayerZeroEvenWhenLeftOut) {
  CollisionMatrix m;
  LoadErrors errors;
  ASSERT_TRUE(m.Read(Parse(R"({"layers": ["Picked"], "collisionMatrix": {"ignore": [["Default", "Picked"]]}})"),
                     "project.json", errors));
  EXPECT_FALSE(m.Collides(0, 1));
}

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
  static constexpr int kRacer = 1, kPicked = 2;
  Layers() {
    CollisionMatrix m;
    m.SetCollides(kRacer, kPicked, false);
    physics.SetMatrix(m);
  }
};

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
  Frames(2);
  EXPECT_EQ(log, (Lines{"Brick exit Racer", "Racer exit Brick"}));
}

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

}  // namespace
