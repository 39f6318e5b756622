// Navigation settings and level geometry from designer data. Whatever would make the height
// field absurd (a cell 1e-30 high, a road scaled 3e9) is refused with a named error before
// anything is built: by the level load and by check alike, and by the build itself for settings
// and geometry that come from code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../asset_folder.h"
#include "core/asset_check.h"
#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "nav/navigation_mesh.h"
#include "nav/navigation_world.h"
#include "physics/physics_world.h"

using namespace engine;

namespace {

// Each test writes a small scene into a temporary asset folder, loads it through a real world and
// looks for the exact wording of the refusal in the collected errors. Level cases go through
// WriteLevel and then Refusal, which also holds the load and the offline check to the same text.
// The tests at the end of the fixture's reach use the same limits on agents, and on builds called
// straight from code.
class NavigationData : public ::testing::Test {
 protected:
  // Scene files name components by type string, so both sets of types are registered before a test
  // loads anything.
  NavigationData() {
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    world.assets().SetRoot(folder.Root());
  }
  // A level: a walkable road 40 x 400 under `roadScale`, a walkable deck `deckHeight` above it,
  // and a navigation mesh with `meshFields`.
  void WriteLevel(const std::string& meshFields, const std::string& roadScale = "1", const std::string& deckHeight = "1") {
    // The arguments are spliced in as raw JSON, so roadScale may be a number or an array such as
    // [3e9, 1, 3e9]. Empty meshFields also drops the comma before it, or the file would not parse.
    // deckHeight is the deck's centre: its top lies 0.25 higher, while the unscaled road's top is
    // at 0.
    folder.Write("scenes/Level.json", R"({"entities": [
      {"name": "Road", "position": [0, -0.5, 0], "scale": )" + roadScale + R"(,
       "components": [{"type": "BoxCollider", "size": [40, 1, 400], "walkable": true}]},
      {"name": "Deck", "position": [0, )" + deckHeight + R"(, 0],
       "components": [{"type": "BoxCollider", "size": [4, 0.5, 4], "walkable": true}]},
      {"name": "Navigation", "components": [{"type": "NavigationMesh")" +
                                            (meshFields.empty() ? "" : ", " + meshFields) + "}]}]}");
  }
  // The level's errors, from loading it and from check, which must agree.
  std::string Refusal() {
    // Two separate error lists keep one pass from hiding what the other missed. The expectations
    // are non-fatal, so the text still comes back for the caller to search when they fail.
    LoadErrors load, check;
    EXPECT_FALSE(world.scenes().LoadScene("Level", load));
    CheckAssets(folder.Root(), check);
    EXPECT_EQ(load.Format(), check.Format());
    return load.Format();
  }
  // Declared before the world, so it is constructed first and destroyed after it.
  testsupport::AssetFolder folder;
  World world;
};

TEST_F(NavigationData, SettingsThatBecomeCellCountsAreLimited) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  // The last case passes both single-field ranges and fails only on the pair: 10 / 0.05 = 200
  // cells, over 127.
  const Case cases[] = {
      {R"("cellHeight": 1e-30)", "field 'cellHeight': must be from 0.01 to 100, got 1e-30"},
      {R"("cellSize": 1e30)", "field 'cellSize': must be from 0.01 to 100, got 1e+30"},
      {R"("agentRadius": 3e9)", "field 'agentRadius': must be from 0 to 100, got 3000000000"},
      {R"("agentHeight": 0)", "field 'agentHeight': must be more than 0 and at most 100, got 0"},
      {R"("agentMaxSlope": 90)", "field 'agentMaxSlope': must be at least 0 and less than 90, got 90"},
      {R"("cellSize": 0.05, "agentRadius": 10)",
       "field 'agentRadius': is 200 cells wide at cellSize 0.05; at most 127 (raise cellSize or narrow the agent)"},
  };
  for (const Case& c : cases) {
    WriteLevel(c.fields);
    const std::string text = Refusal();
    EXPECT_NE(text.find(std::string("scenes/Level.json: entity 'Navigation', component 'NavigationMesh', ") + c.expected),
              std::string::npos)
        << c.fields << "\n" << text;
  }
  // Ordinary settings must still load, in the same world that has just refused the others;
  // otherwise a loader that rejects everything would pass.
  WriteLevel(R"("cellSize": 0.5, "cellHeight": 0.25, "agentRadius": 0.6)");
  LoadErrors errors;
  EXPECT_TRUE(world.scenes().LoadScene("Level", errors)) << errors.Format();
}

TEST_F(NavigationData, LevelsThatMakeAnAbsurdGridAreRefusedAtLoad) {
  struct Case {
    const char* roadScale;
    const char* deckHeight;
    const char* fields;
    const char* expected;
  };
  // Each case keeps its fields within their own ranges, so only the size of the geometry can cause
  // the refusal. In the last, cellSize 100 is the highest allowed, and the road's 40 side is 0.4
  // of a cell; the 400 side would give 4, so one short side is enough.
  const Case cases[] = {
      // 1.2e11 x 1.2e12 units at 0.35: (1.2e11 / 0.35) x (1.2e12 / 0.35) = 1.176e24 cells.
      {"[3e9, 1, 3e9]", "1", "",
       "field 'cellSize': the level's walkable geometry, 1.2e+11 x 1.2e+12 units, makes a grid of 1.176e+24 cells at "
       "cellSize 0.35; at most 40000000 (raise cellSize or make the level smaller)"},
      // The road's top at 0, the deck's at 1e6; 2 more for the agent.
      {"1", "999999.75", "",
       "field 'cellHeight': the level's walkable geometry with room for an agent above, 1000002 units tall, makes "
       "5000010 layers at cellHeight 0.2; at most 8191 (raise cellHeight)"},
      {"1", "1", R"("cellSize": 100)",
       "field 'cellSize': the level's walkable geometry, 40 x 400 units, is less than one cell across at cellSize 100 "
       "(lower cellSize)"},
  };
  for (const Case& c : cases) {
    WriteLevel(c.fields, c.roadScale, c.deckHeight);
    const std::string text = Refusal();
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.roadScale << "\nexpected: " << c.expected << "\n" << text;
  }
}

TEST_F(NavigationData, AgentSizesAndPaceAreLimited) {
  // The crowd's search ranges grow with an agent's radius and speed.
  struct Case {
    const char* fields;
    const char* expected;
  };
  // Zero is refused for the two sizes but lies within the range for speed and acceleration.
  const Case cases[] = {
      {R"("radius": 1e30)", "field 'radius': must be more than 0 and at most 100, got 1e+30"},
      {R"("height": 0)", "field 'height': must be more than 0 and at most 100, got 0"},
      {R"("speed": 1e30)", "field 'speed': must be from 0 to 1000, got 1e+30"},
      {R"("acceleration": -1)", "field 'acceleration': must be from 0 to 10000, got -1"},
  };
  for (const Case& c : cases) {
    folder.Write("scenes/Agent.json", std::string(R"({"entities": [{"name": "Rival", "components": [
      {"type": "NavigationAgent", )") + c.fields + "}]}]}");
    LoadErrors errors;
    EXPECT_FALSE(world.scenes().LoadScene("Agent", errors)) << c.fields;
    EXPECT_NE(errors.Format().find(std::string("entity 'Rival', component 'NavigationAgent', ") + c.expected),
              std::string::npos)
        << errors.Format();
  }
}

TEST(NavigationBuild, AbsurdSettingsOrGeometryFromCodeAreRefusedBeforeTheHeightField) {
  // A flat square reaching scale each way from the origin, so 20 gives 40 x 40 and 3e9 gives 6e9 x
  // 6e9. Both triangles are wound to face up, and walkable holds one entry per triangle.
  auto floor = [](float scale) {
    NavigationGeometry g;
    g.vertices = {{-scale, 0, -scale}, {scale, 0, -scale}, {scale, 0, scale}, {-scale, 0, scale}};
    g.indices = {0, 2, 1, 0, 3, 2};
    g.walkable = {1, 1};
    return g;
  };
  struct Case {
    const char* name;
    NavigationGeometry geometry;
    NavigationBuildSettings settings;
    const char* expected;
  };
  NavigationBuildSettings thin, huge, wide, blank;
  thin.cellHeight = 1e-30f;
  huge.cellSize = 1e30f;
  // NaN compares false with everything, so a check that only asks whether a value is below or
  // above a limit would let it through.
  wide.agentRadius = std::numeric_limits<float>::quiet_NaN();
  NavigationGeometry endless = floor(20);
  // One infinite corner among finite ones is enough to be refused; both triangles use this vertex.
  endless.vertices[2].x = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"thin cells", floor(20), thin, "cellHeight: must be from 0.01 to 100, got 1e-30"},
      {"huge cells", floor(20), huge, "cellSize: must be from 0.01 to 100, got 1e+30"},
      {"agent of no size", floor(20), wide, "agentRadius: must be from 0 to 100, got nan"},
      {"floor scaled 3e9", floor(3e9f), blank, "cellSize: the level's walkable geometry, 6e+09 x 6e+09 units"},
      {"endless floor", endless, blank, "the level's static geometry reaches past finite coordinates"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(BuildNavigationMesh(c.geometry, c.settings, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
  // The same floor and default settings that the cases above start from do build, so those
  // refusals come from the changed values alone.
  std::string error;
  EXPECT_NE(BuildNavigationMesh(floor(20), blank, error), nullptr) << error;
}

}  // namespace
