/*
 * Writes a scene's navigation mesh to a file and later checks such a file against the scene. Both
 * paths derive a key from LevelGeometry and Settings: baking encodes it with the mesh, checking
 * hands it to the decoder to compare.
 */
#include "nav/navigation_mesh_bake.h"

#include <fstream>
#include <system_error>

#include "core/world.h"
#include "nav/navigation_mesh.h"
#include "nav/navigation_mesh_file.h"
#include "nav/navigation_world.h"

namespace engine {
namespace {
// Lists a parent before its children, at most one mesh per entity.
void Collect(const Entity& e, std::vector<const NavigationMesh*>& out) {
  if (const auto* mesh = e.FindComponent<NavigationMesh>()) out.push_back(mesh);
  for (const Entity* child : e.Children()) Collect(*child, out);
}
}  // namespace

std::vector<const NavigationMesh*> NavigationMeshesIn(const std::vector<Entity*>& roots) {
  std::vector<const NavigationMesh*> found;
  for (const Entity* root : roots) {
    if (root) Collect(*root, found);
  }
  return found;
}

bool BakeNavigationMesh(const NavigationMesh& mesh, const std::filesystem::path& file, std::string& error) {
  const NavigationGeometry geometry = mesh.LevelGeometry();
  const NavigationBuildSettings settings = mesh.Settings();
  // Taken from the same geometry and settings that Build receives, so the key describes exactly
  // this mesh.
  const uint64_t key = NavigationGeometryKey(geometry, settings);
  // Built as the level would build it at run time, in a world of its own.
  World scratch;
  NavigationWorld& nav = NavigationWorld::Of(scratch);
  if (!nav.Build(geometry, settings) || !nav.Mesh()) {
    error = "no mesh built: " + nav.LastError();
    return false;
  }
  const std::vector<uint8_t> bytes = EncodeNavigationMesh(*nav.Mesh(), key);
  if (bytes.empty()) {
    error = "the built mesh has no tile";
    return false;
  }
  // The suffix goes after the full name, "a.bin" becoming "a.bin.part", in the same directory, so
  // the rename need not cross file systems.
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // Flushing brings out buffered write errors while the old file is still untouched.
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      error = "cannot write " + temporary.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The message is composed first because remove overwrites ec.
    error = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

void CheckBakedNavigationMesh(const NavigationMesh& mesh, const std::filesystem::path& file,
                              const std::string& bakedPath, LoadErrors& errors) {
  std::vector<uint8_t> bytes;
  bool missing = false;
  std::string problem;
  // A missing file returns quietly, while an unreadable or undecodable one falls through to be
  // reported with problem as its text.
  if (ReadNavigationMeshFile(file, bytes, missing, problem)) {
    if (DecodeNavigationMesh(bytes, NavigationGeometryKey(mesh.LevelGeometry(), mesh.Settings()), problem)) return;
  } else if (missing) {
    return;
  }
  LoadError e;
  e.file = bakedPath;
  e.message = problem + " (scraprush bake-navmesh makes it again; until then the level builds its mesh as it starts)";
  errors.Add(e);
}

}  // namespace engine
