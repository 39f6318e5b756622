// A level's shipped navigation mesh (scenes/NAME.navmesh), read as a level start reads it: the
// NavigationMesh component of Level1, loaded once, starts again on each input written as its
// file (read, checked against the level's own key, handed to Detour, path queries and the
// crowd set up, agents placed). An accepted mesh then answers a nearest-point lookup and a path
// between two of its points, and the crowd steps on it; a refused file must be named in the
// warning with the reason.
//
// Each input runs twice: as it is, and with its key, size and checksum made good again (a
// fuzzer would hardly ever hit a 32-bit checksum by chance), so that mutated tile data reaches
// the decoder's checks of Detour's counts, indices and tree, and Detour itself. The game's own
// checks stay as they are; only the input is forged, as a hand-edited file would be.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <DetourNavMesh.h>

#include "app/modules.h"
#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "fuzz_support.h"
#include "nav/navigation_mesh.h"
#include "nav/navigation_mesh_file.h"
#include "nav/navigation_world.h"

namespace {

constexpr size_t kHeaderBytes = 28;  // magic, version, key, size, checksum (navigation_mesh_file.h)
constexpr size_t kKeyAt = 12, kSizeAt = 20, kChecksumAt = 24;

uint32_t Fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

void Put(std::vector<uint8_t>& b, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

struct Level {
  engine::World world;
  engine::NavigationMesh* component = nullptr;
  std::vector<uint8_t> key;  // the shipped file's key: the level's geometry and settings
  std::string path;
};

Level& TheLevel() {
  static Level* level = [] {
    app::RegisterModules();
    auto* made = new Level();  // kept to exit: a level per input would cost more than the input
    made->world.assets().SetRoot(fuzz::ScratchAssets::Get().Root());
    engine::LoadErrors errors;
    // As the game comes to a level: its managers (Main) first, which the level's parts look for.
    for (const char* scene : {"Main", "Level1"}) {
      if (!made->world.scenes().LoadScene(scene, errors)) fuzz::Fail(std::string("cannot load ") + scene + ": " + errors.Format());
      made->world.Frame(1.0f / 60.0f);
    }
    made->component = made->world.FindLoadedComponent<engine::NavigationMesh>();
    if (!made->component) fuzz::Fail("Level1 has no NavigationMesh");
    if (!engine::NavigationWorld::Of(made->world).MeshFromFile()) {
      fuzz::Fail("Level1 does not start with its shipped mesh: the seeds are stale (scraprush bake-navmesh)");
    }
    made->path = made->component->BakedPath();
    std::vector<uint8_t> shipped;
    bool missing = false;
    std::string error;
    if (!engine::ReadNavigationMeshFile(fuzz::ScratchAssets::Get().Root() / made->path, shipped, missing, error) ||
        shipped.size() < kHeaderBytes) {
      fuzz::Fail(made->path + ": " + error);
    }
    made->key.assign(shipped.begin() + kKeyAt, shipped.begin() + kKeyAt + 8);
    return made;
  }();
  return *level;
}

// The level starts with `bytes` as its shipped mesh, as NavigationMesh::OnStart does.
void StartWith(Level& level, const std::vector<uint8_t>& bytes, const char* how) {
  const fuzz::ScratchAssets& assets = fuzz::ScratchAssets::Get();
  assets.Write(level.path, bytes.data(), bytes.size());
  fuzz::CapturedLog::Get().Clear();
  engine::NavigationWorld& nav = engine::NavigationWorld::Of(level.world);
  level.component->OnStart();
  const std::string context = level.path + " (" + how + ")";
  if (!nav.MeshFromFile()) {
    // "navigation: FILE: REASON; building the mesh as the level starts ..."
    const std::string prefix = "navigation: " + level.path + ": ";
    bool named = false;
    for (const std::string& line : fuzz::CapturedLog::Get().Lines()) {
      const size_t at = line.find(prefix);
      const size_t end = line.find("; building the mesh");
      if (at != std::string::npos && end != std::string::npos && end > at + prefix.size()) named = true;
    }
    fuzz::Require(named, context + ": refused without a warning naming the file and the reason");
    fuzz::Require(nav.Building(), context + ": refused, and no build runs in its place");
    nav.Clear();
    return;
  }
  fuzz::Require(nav.HasMesh() && nav.PolygonCount() > 0, context + ": accepted, with no polygons");
  // Two points of the mesh: the first vertex of its first polygon and of its last.
  const dtMeshTile* tile = nullptr;
  for (int t = 0; t < nav.Mesh()->getMaxTiles() && !tile; ++t) {
    const dtMeshTile* at = nav.Mesh()->getTile(t);
    if (at && at->header && at->header->polyCount > 0) tile = at;
  }
  fuzz::Require(tile != nullptr, context + ": accepted, with no tile");
  auto vertex = [&](int poly) {
    const float* v = &tile->verts[3 * tile->polys[poly].verts[0]];
    return glm::vec3(v[0], v[1], v[2]);
  };
  const glm::vec3 from = vertex(0), to = vertex(tile->header->polyCount - 1);
  (void)nav.NearestPoint(from, 2.0f);
  (void)nav.NearestPoint((from + to) * 0.5f, 50.0f);
  (void)nav.PathLength(from, to);
  for (int i = 0; i < 3; ++i) nav.Update(1.0f / 60.0f);
  nav.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Level& level = TheLevel();
  std::vector<uint8_t> bytes(data, data + size);
  StartWith(level, bytes, "as it is");
  if (size >= kHeaderBytes) {
    std::memcpy(bytes.data() + kKeyAt, level.key.data(), 8);
    Put(bytes, kSizeAt, size - kHeaderBytes, 4);
    Put(bytes, kChecksumAt, Fnv1a(bytes.data() + kHeaderBytes, size - kHeaderBytes), 4);
    StartWith(level, bytes, "key, size and checksum made good");
  }
  return 0;
}
