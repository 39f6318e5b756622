// Navigation meshes made ahead of time: a level that ships its mesh starts with it in its first
// frame; an edited level (its file now stale) builds at run time and says which file is stale;
// the file's key follows the geometry and settings and nothing else; and a damaged file is
// refused with a named reason, never read past its end.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "../asset_folder.h"
#include "core/asset_check.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "nav/navigation_mesh.h"
#include "nav/navigation_mesh_bake.h"
#include "nav/navigation_mesh_file.h"
#include "nav/navigation_world.h"
#include "physics/physics_world.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 40 x 40 floor, a wall across part of it at `wallX`, and the mesh settings.
std::string Level(float wallX) {
  return R"({"entities": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40], "walkable": true}]},
    {"name": "Wall", "position": [)" + std::to_string(wallX) + R"(, 1.5, 0],
     "components": [{"type": "BoxCollider", "size": [32, 3, 1]}]},
    {"name": "Navigation", "components": [{"type": "NavigationMesh"}]}]})";
}

class BakedNavigationMesh : public ::testing::Test {
 protected:
  BakedNavigationMesh() {
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    folder.Write("scenes/Level.json", Level(-4));
    previousSink = Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) warnings += std::string(line) + "\n";
    });
  }
  ~BakedNavigationMesh() override { Log::SetSink(previousSink); }

  // What `scraprush bake-navmesh` does for the scene, or check (with `check`): on the scene as
  // built and not run.
  LoadErrors Bake(bool check = false) {
    World scratch;
    scratch.assets().SetRoot(folder.Root());
    LoadErrors errors;
    CheckAssetFile(scratch, "scenes/Level.json", errors,
                   [&](const std::string&, const std::vector<Entity*>& roots, LoadErrors& found) {
                     const std::vector<const NavigationMesh*> meshes = NavigationMeshesIn(roots);
                     ASSERT_EQ(meshes.size(), 1u);
                     const std::filesystem::path file = folder.Root() / BakedNavigationMeshPath("Level");
                     if (check) return CheckBakedNavigationMesh(*meshes[0], file, "scenes/Level.navmesh", found);
                     std::string error;
                     EXPECT_TRUE(BakeNavigationMesh(*meshes[0], file, error)) << error;
                   });
    return errors;
  }
  // Loads the level into a fresh world and runs its first frame.
  NavigationWorld& Start(World& world) {
    world.assets().SetRoot(folder.Root());
    LoadErrors errors;
    EXPECT_TRUE(world.scenes().LoadScene("Level", errors)) << errors.Format();
    world.Frame(kFrame);
    return NavigationWorld::Of(world);
  }

  testsupport::AssetFolder folder;
  std::string warnings;
  Log::Sink previousSink;
};

TEST_F(BakedNavigationMesh, TheLevelStartsWithItsShippedMeshTheSameAsABuildOfItsOwn) {
  ASSERT_TRUE(Bake().Empty());
  EXPECT_TRUE(Bake(true).Empty());

  World world;
  NavigationWorld& nav = Start(world);
  EXPECT_TRUE(nav.HasMesh());
  EXPECT_TRUE(nav.MeshFromFile());
  EXPECT_EQ(warnings, "");
  // Paths go round the wall's free end (x > 12) on the shipped mesh as on one built now.
  const int shippedPolygons = nav.PolygonCount();
  const std::optional<float> around = nav.PathLength(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5));
  ASSERT_TRUE(around.has_value());
  EXPECT_GT(*around, 24.0f);
  ASSERT_TRUE(NavigationWorld::Of(world).Build(NavigationBuildSettings{}));
  EXPECT_EQ(nav.PolygonCount(), shippedPolygons);
  EXPECT_NEAR(*nav.PathLength(glm::vec3(0, 0, -5), glm::vec3(0, 0, 5)), *around, 1e-3f);
}

TEST_F(BakedNavigationMesh, AnEditedLevelBuildsItsMeshAtRunTimeAndNamesTheStaleFile) {
  ASSERT_TRUE(Bake().Empty());
  folder.Write("scenes/Level.json", Level(4));  // the wall moved 8 m: -12 to 20; the file was not made again

  const LoadErrors check = Bake(true);
  ASSERT_EQ(check.Count(), 1u);
  EXPECT_EQ(check.All().front().file, "scenes/Level.navmesh");
  EXPECT_NE(check.Format().find("made from other geometry"), std::string::npos) << check.Format();

  World world;
  NavigationWorld& nav = Start(world);
  EXPECT_FALSE(nav.HasMesh());
  EXPECT_TRUE(nav.Building());
  EXPECT_NE(warnings.find("scenes/Level.navmesh: made from other geometry"), std::string::npos) << warnings;
  for (int i = 0; i <= NavigationMeshBuild::kSteps && !nav.HasMesh(); ++i) world.Frame(kFrame);
  ASSERT_TRUE(nav.HasMesh());
  EXPECT_FALSE(nav.MeshFromFile());
  // The mesh is the edited level's: the way round is at x < -12 now, and x = 16 is under the wall.
  EXPECT_FALSE(nav.NearestPoint(glm::vec3(16, 0, 0), 0.3f).has_value());
  EXPECT_TRUE(nav.NearestPoint(glm::vec3(-16, 0, 0), 0.3f).has_value());
}

TEST_F(BakedNavigationMesh, ALevelWithNoFileBuildsQuietlyAndCheckAsksNothing) {
  EXPECT_TRUE(Bake(true).Empty());
  World world;
  NavigationWorld& nav = Start(world);
  EXPECT_TRUE(nav.Building());
  EXPECT_EQ(warnings, "");
}

// Two boxes' triangles, the first `walkable`.
NavigationGeometry TwoBoxes(bool firstFirst) {
  NavigationGeometry g;
  auto add = [&](const glm::vec3& at, bool walkable) {
    const int base = static_cast<int>(g.vertices.size());
    const int firstTri = static_cast<int>(g.indices.size() / 3);
    // A unit cube's 12 triangles, wound outwards.
    for (int i = 0; i < 8; ++i) g.vertices.push_back(at + glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1));
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces) g.indices.insert(g.indices.end(), {base + f[0], base + f[1], base + f[2]});
    g.walkable.insert(g.walkable.end(), 12, walkable ? 1 : 0);
    g.solids.push_back({firstTri, 12});
  };
  if (firstFirst) {
    add(glm::vec3(0), true);
    add(glm::vec3(5, 0, 0), false);
  } else {
    add(glm::vec3(5, 0, 0), false);
    add(glm::vec3(0), true);
  }
  return g;
}

TEST(NavigationGeometryKey, FollowsTheGeometryAndSettingsButNotTheOrderOfColliders) {
  const NavigationBuildSettings settings;
  const uint64_t key = NavigationGeometryKey(TwoBoxes(true), settings);
  EXPECT_EQ(NavigationGeometryKey(TwoBoxes(false), settings), key);

  struct Change {
    const char* what;
    void (*apply)(NavigationGeometry&, NavigationBuildSettings&);
  } changes[] = {
      {"a vertex nudged by the smallest step", [](NavigationGeometry& g, NavigationBuildSettings&) {
         g.vertices[3].y = std::nextafter(g.vertices[3].y, 2.0f);
       }},
      {"a triangle no longer walkable", [](NavigationGeometry& g, NavigationBuildSettings&) { g.walkable[0] = 0; }},
      {"the two solids taken as one", [](NavigationGeometry& g, NavigationBuildSettings&) { g.solids = {{0, 24}}; }},
      {"a triangle dropped", [](NavigationGeometry& g, NavigationBuildSettings&) { g.indices.resize(g.indices.size() - 3); }},
      {"cellSize", [](NavigationGeometry&, NavigationBuildSettings& s) { s.cellSize = 0.3f; }},
      {"agentRadius", [](NavigationGeometry&, NavigationBuildSettings& s) { s.agentRadius = 0.6f; }},
  };
  for (const Change& c : changes) {
    NavigationGeometry g = TwoBoxes(true);
    NavigationBuildSettings s = settings;
    c.apply(g, s);
    EXPECT_NE(NavigationGeometryKey(g, s), key) << c.what;
  }
}

// Where a tile's parts lie in its data, as Detour lays them out (each 4-byte aligned).
size_t Aligned(size_t n) { return (n + 3) & ~size_t{3}; }
float* TileVerts(uint8_t* data) { return reinterpret_cast<float*>(data + Aligned(sizeof(dtMeshHeader))); }
dtPoly* TilePolys(const dtMeshHeader& h, uint8_t* data) {
  return reinterpret_cast<dtPoly*>(data + Aligned(sizeof(dtMeshHeader)) + Aligned(sizeof(float) * 3 * static_cast<size_t>(h.vertCount)));
}
dtPolyDetail* TileDetailMeshes(const dtMeshHeader& h, uint8_t* data) {
  return reinterpret_cast<dtPolyDetail*>(reinterpret_cast<uint8_t*>(TilePolys(h, data)) +
                                         Aligned(sizeof(dtPoly) * static_cast<size_t>(h.polyCount)) +
                                         Aligned(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount)));
}

uint8_t* TileDetailTris(const dtMeshHeader& h, uint8_t* data) {
  return reinterpret_cast<uint8_t*>(TileDetailMeshes(h, data)) +
         Aligned(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount)) +
         Aligned(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
}

uint32_t Fnv(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

TEST(NavigationMeshFile, DamagedOrForeignBytesAreRefusedWithTheirReason) {
  NavigationGeometry floor;
  floor.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  floor.indices = {0, 2, 1, 0, 3, 2};
  floor.walkable = {1, 1};
  std::string error;
  const NavMeshPtr mesh = BuildNavigationMesh(floor, NavigationBuildSettings{}, error);
  ASSERT_TRUE(mesh) << error;
  const std::vector<uint8_t> good = EncodeNavigationMesh(*mesh, 42);
  ASSERT_GT(good.size(), 28u + sizeof(dtMeshHeader));
  ASSERT_TRUE(DecodeNavigationMesh(good, 42, error)) << error;

  constexpr size_t kData = 28;  // the header before the tile data
  // Changes to the tile data with the checksum made good again, as a hand-made file would be.
  auto forged = [&](void (*edit)(dtMeshHeader&, uint8_t* data)) {
    std::vector<uint8_t> b = good;
    dtMeshHeader h;
    std::memcpy(&h, &b[kData], sizeof h);
    edit(h, &b[kData]);
    std::memcpy(&b[kData], &h, sizeof h);
    const uint32_t sum = Fnv(&b[kData], b.size() - kData);
    for (int i = 0; i < 4; ++i) b[24 + static_cast<size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint64_t key;
    const char* reason;
  };
  std::vector<uint8_t> versioned = good, cut = good, flipped = good, padded = good;
  versioned[8] += 1;
  cut.resize(cut.size() - 10);
  flipped[kData + sizeof(dtMeshHeader) + 5] ^= 0x40;
  padded.push_back(0);
  const Case cases[] = {
      {"nothing", {}, 42, "not a navigation mesh file"},
      {"a JSON file", {'{', '}'}, 42, "not a navigation mesh file"},
      {"another format version", versioned, 42, "made by another version of the game (format 2"},
      {"another level's", good, 43, "made from other geometry or settings"},
      {"cut short", cut, 42, "cut short or padded"},
      {"a byte more", padded, 42, "cut short or padded"},
      {"a flipped bit", flipped, 42, "damaged: the mesh data's checksum does not match"},
      {"more polygons than the data holds", forged([](dtMeshHeader& h, uint8_t*) {
         h.polyCount += 1000;
         h.detailMeshCount += 1000;
         h.offMeshBase += 1000;
       }), 42,
       "the mesh data's size does not match its counts"},
      {"a negative count", forged([](dtMeshHeader& h, uint8_t*) { h.bvNodeCount = -1; }), 42,
       "the mesh data's counts are out of range"},
      {"not Detour's", forged([](dtMeshHeader& h, uint8_t*) { h.magic = 0; }), 42, "not Detour's"},
      {"a polygon naming a vertex past the tile's",
       forged([](dtMeshHeader& h, uint8_t* data) {
         TilePolys(h, data)->verts[0] = static_cast<unsigned short>(h.vertCount + 7);
       }),
       42, "names what the tile does not have"},
      // Detour's nearest-point lookup takes the closest of a polygon's detail triangles (or of
      // their edges) and reads through a null pointer when there is none, or when no distance
      // to one compares as smaller, as with a coordinate that is not a number or is too big.
      {"a polygon with no detail triangles",
       forged([](dtMeshHeader& h, uint8_t* data) { TileDetailMeshes(h, data)[0].triCount = 0; }), 42,
       "detail mesh 0 of the mesh data has no triangles"},
      // A triangle whose corners repeat has no edge the lookup takes (it takes each inner
      // edge once, from its lower corner), so a polygon of such triangles has none either.
      {"a detail triangle with a repeated corner",
       forged([](dtMeshHeader& h, uint8_t* data) {
         uint8_t* tri = TileDetailTris(h, data) + 4 * TileDetailMeshes(h, data)[0].triBase;
         tri[0] = tri[1] = tri[2] = 0;
       }),
       42, "detail mesh 0 of the mesh data has a triangle with a repeated corner"},
      {"a vertex that is not a number",
       forged([](dtMeshHeader&, uint8_t* data) { TileVerts(data)[4] = std::nanf(""); }), 42,
       "vertex 1 of the mesh data lies outside its bounds"},
      {"a vertex far outside the tile",
       forged([](dtMeshHeader&, uint8_t* data) { TileVerts(data)[0] = 3e38f; }), 42,
       "vertex 0 of the mesh data lies outside its bounds"},
      {"bounds that are not finite",
       forged([](dtMeshHeader& h, uint8_t*) { h.bmax[2] = INFINITY; }), 42,
       "the mesh data's bounds are not"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(DecodeNavigationMesh(c.bytes, c.key, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
