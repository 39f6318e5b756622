// Physics components from designer data, and the collision matrix from the project file.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/assets.h"
#include "core/log.h"
#include "core/scene_manager.h"
#include "physics/constant_force.h"
#include "physics/triangle_mesh_collider.h"
#include "physics_fixture.h"

using namespace physicstest;

namespace {

// Each test writes JSON into its own temporary folder, points the world's assets at it and loads a
// scene or runs a frame. The results are then read back from the simulated bodies, from the text
// gathered in LoadErrors or from captured log lines. Scene text goes to disk before LoadScene asks
// for it, and a project.json before SetRoot. The folder lasts as long as the fixture and is
// removed with it.
class DataFolder : public PhysicsScene {
 protected:
  DataFolder() {
    RegisterPhysicsComponents();
    // The process id keeps test processes running side by side apart, and the counter separates
    // fixtures within one process: the first gets a name ending in -0, the next -1.
    static int n = 0;
    root = std::filesystem::temp_directory_path() /
           ("scraprush-physics-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // This makes root as well as scenes. An ofstream creates no folders, so without them Write
    // would fail silently.
    std::filesystem::create_directories(root / "scenes");
  }
  ~DataFolder() override { std::filesystem::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk when Write
  // returns. Writing the same path again replaces the old content.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
  std::filesystem::path root;
};

TEST_F(DataFolder, ALevelOfBodiesAndCollidersLoadsAndRuns) {
  Write("project.json", R"({"layers": ["Default", "Picked"], "collisionMatrix": {"ignore": [["Picked", "Default"]]}})");
  Write("scenes/Level.json", R"({"entities": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20], "walkable": true}]},
    {"name": "Crate", "position": [0, 2, 0],
     "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2, "drag": 0.5},
                    {"type": "ConstantForce", "force": [0, 0, 10]}]},
    {"name": "Ghost", "layer": "Picked", "position": [3, 2, 0],
     "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody"}]},
    {"name": "Ramp", "components": [{"type": "TriangleMeshCollider",
      "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2]}]}
  ]})");
  world.assets().SetRoot(root);
  physics.SetGravity(glm::vec3(0, -9.81f, 0));
  LoadErrors errors;
  ASSERT_TRUE(world.scenes().LoadScene("Level", errors)) << errors.Format();
  for (int i = 0; i < 100; ++i) world.Frame(0.02f);
  Entity* crate = world.FindEntity("Crate");
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f);  // landed on the ground
  EXPECT_GT(crate->transform().Position().z, 1.0f);  // pushed along the ground
  EXPECT_EQ(crate->FindComponent<RigidBody>()->mass, 2.0f);
  // Two seconds of free fall from y = 2 reach about -17.6 without drag, while a sphere of radius
  // 0.5 held by the ground would stay at 0.5.
  EXPECT_LT(world.FindEntity("Ghost")->transform().Position().y, -5.0f);  // its layer ignores the ground
}

// One scene carries all three mistakes, so a single load has to go on past the first and report
// each of them.
TEST_F(DataFolder, BrokenValuesAreNamed) {
  Write("scenes/Bad.json", R"({"entities": [{"name": "A", "components": [
    {"type": "RigidBody", "mass": 0}, {"type": "BoxCollider", "size": [1, -1, 1]},
    {"type": "TriangleMeshCollider", "vertices": [[0, 0, 0]], "triangles": [0, 1, 2]}]}]})");
  world.assets().SetRoot(root);
  LoadErrors errors;
  world.scenes().LoadScene("Bad", errors);
  const std::string all = errors.Format();
  EXPECT_NE(all.find("component 'RigidBody', field 'mass': must be more than 0"), std::string::npos) << all;
  EXPECT_NE(all.find("component 'BoxCollider', field 'size'"), std::string::npos) << all;
  // With one vertex only index 0 is valid, so the first bad entry is the 1.
  EXPECT_NE(all.find("component 'TriangleMeshCollider', field 'triangles': index 1"), std::string::npos) << all;
}

TEST_F(DataFolder, ShapeSizesAndMeshSizesAreLimited) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // 3e38 and 1e30 still fit in a float, so it is the range limit that has to refuse them.
  // Components count from 0, which makes component 1 the y size.
  const Case cases[] = {
      {R"({"type": "BoxCollider", "size": [1, 3e38, 1]})",
       "field 'size': every component must be from 0 to 100000, component 1 is 3e+38"},
      {R"({"type": "SphereCollider", "radius": -1})", "field 'radius': must be from 0 to 100000, got -1"},
      {R"({"type": "CapsuleCollider", "height": 1e30})", "field 'height': must be from 0 to 100000, got 1e+30"},
  };
  world.assets().SetRoot(root);
  for (const Case& c : cases) {
    Write("scenes/Bad.json", std::string(R"({"entities": [{"name": "A", "components": [)") + c.component + "]}]}");
    LoadErrors errors;
    EXPECT_FALSE(world.scenes().LoadScene("Bad", errors)) << c.component;
    EXPECT_NE(errors.Format().find(std::string("scenes/Bad.json: entity 'A', component '")), std::string::npos);
    EXPECT_NE(errors.Format().find(c.expected), std::string::npos) << c.component << "\n" << errors.Format();
  }
  // A mesh longer than the limit is refused before it is read.
  std::string indices = "[0";
  // The string already holds one entry, so the loop ends at kMaxIndices + 1. Every index is 0 and
  // valid for the single vertex, leaving only the length to object to.
  for (size_t i = 1; i <= TriangleMeshCollider::kMaxIndices; ++i) indices += ",0";
  Write("scenes/Bad.json", R"({"entities": [{"name": "A", "components": [{"type": "TriangleMeshCollider",
    "vertices": [[0, 0, 0]], "triangles": )" + indices + "]}]}]}");
  LoadErrors errors;
  EXPECT_FALSE(world.scenes().LoadScene("Bad", errors));
  EXPECT_NE(errors.Format().find("field 'triangles': must have at most 3000000 entries, got 3000001"), std::string::npos)
      << errors.Format().substr(0, 500);
}

TEST_F(DataFolder, ABrokenProjectMatrixIsLoggedAndEverythingStillCollides) {
  Write("project.json", R"({"layers": ["Default"], "collisionMatrix": {"ignore": [["Default", "Nope"]]}})");
  std::vector<std::string> lines;
  // The sink holds a reference to the local lines, so it must be put back before the test returns.
  // That is why no ASSERT, which would return early, stands between here and the restore. Each
  // view is copied into a string because its text may not outlive the call.
  auto previous = Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const bool wasEnabled = Log::Enabled();
  Log::SetEnabled(true);
  world.assets().SetRoot(root);
  Frames(1);
  Log::SetSink(previous);
  Log::SetEnabled(wasEnabled);
  // Exactly one line: the fault is reported once, and lines[0] below is only read if it exists.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("project.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("unknown layer \"Nope\""), std::string::npos) << lines[0];
  EXPECT_TRUE(physics.Matrix().Collides(0, 0));
}

}  // namespace
