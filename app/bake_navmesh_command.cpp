/*
 * Writes a navigation mesh file for each scene that has a mesh, and checks such files against
 * their scenes. RunBakeNavmesh lists the scenes folder, then passes each scene to CheckAssetFile
 * with a callback that bakes from the built entities. Both entry points derive the file's path
 * from SceneNameOf, so the check looks where the bake wrote. A scene with errors is reported and
 * counted, and the next one still gets its turn.
 */
#include "bake_navmesh_command.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/asset_check.h"
#include "core/assets.h"
#include "core/world.h"
#include "file_system_errors.h"
#include "nav/navigation_mesh_bake.h"
#include "nav/navigation_mesh_file.h"

namespace app {
namespace {

// "scenes/Level1.json" -> "Level1"; empty for anything else.
std::string SceneNameOf(const std::string& path) {
  constexpr std::string_view kFolder = "scenes/", kJson = ".json";
  // The length test rejects "scenes/.json", whose name is empty, and keeps the subtraction below
  // from wrapping. "scenes/Level1.json" has 18 characters, 18 - 7 - 5 = 6 of them the name.
  if (!path.starts_with(kFolder) || !path.ends_with(kJson) || path.size() <= kFolder.size() + kJson.size()) return {};
  std::string name = path.substr(kFolder.size(), path.size() - kFolder.size() - kJson.size());
  // A scene in a subfolder does not count.
  return name.find('/') == std::string::npos ? name : std::string();
}

}  // namespace

void CheckSceneNavigationMeshes(const std::filesystem::path& assetsRoot, const std::string& path,
                                const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors) {
  const std::string name = SceneNameOf(path);
  // Paths that are not scenes have no baked file to compare.
  if (name.empty()) return;
  const std::string baked = engine::BakedNavigationMeshPath(name);
  for (const engine::NavigationMesh* mesh : engine::NavigationMeshesIn(roots)) {
    engine::CheckBakedNavigationMesh(*mesh, assetsRoot / baked, baked, errors);
  }
}

int RunBakeNavmesh(const std::string& assetsDir) {
  std::string problem;
  if (!CheckAssetsFolder(assetsDir, problem)) {
    std::fprintf(stderr, "scraprush bake-navmesh: %s\n", problem.c_str());
    return 1;
  }
  const std::filesystem::path root(assetsDir);
  std::vector<std::string> scenes;
  std::error_code ec;
  // Failure to open or advance lands in `ec` and ends the loop, to be reported below instead of
  // thrown.
  for (auto it = std::filesystem::directory_iterator(root / "scenes", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string path = "scenes/" + it->path().filename().string();
    if (!SceneNameOf(path).empty()) scenes.push_back(path);
  }
  if (ec) {
    std::fprintf(stderr, "scraprush bake-navmesh: cannot read %s: %s\n", (root / "scenes").string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  // Directory order is unspecified; sorting keeps the output the same between runs.
  std::sort(scenes.begin(), scenes.end());
  int failures = 0, written = 0;
  engine::World world;
  world.assets().SetRoot(root);
  for (const std::string& path : scenes) {
    engine::LoadErrors errors;
    std::vector<std::string> made;
    auto bake = [&](const std::string&, const std::vector<engine::Entity*>& roots, engine::LoadErrors& found) {
      if (!found.Empty()) return;  // a scene with errors is not played: nothing to make
      const std::vector<const engine::NavigationMesh*> meshes = engine::NavigationMeshesIn(roots);
      // The file is named after the scene alone, so a second mesh would overwrite the first. With
      // no mesh the loop below does nothing, which is not an error.
      if (meshes.size() > 1) {
        engine::LoadError e;
        e.file = path;
        e.message = "has " + std::to_string(meshes.size()) + " navigation meshes; a scene has one";
        found.Add(e);
        return;
      }
      for (const engine::NavigationMesh* mesh : meshes) {
        const std::string baked = engine::BakedNavigationMeshPath(SceneNameOf(path));
        std::string why;
        if (engine::BakeNavigationMesh(*mesh, root / baked, why)) {
          made.push_back(baked);
        } else {
          engine::LoadError e;
          e.file = baked;
          e.message = why;
          found.Add(e);
        }
      }
    };
    engine::CheckAssetFile(world, path, errors, bake);
    if (!errors.Empty()) {
      std::fprintf(stderr, "%s", errors.Format().c_str());
      // Counts scenes, not errors: three errors in one scene add 1.
      ++failures;
    }
    for (const std::string& m : made) std::printf("wrote %s\n", m.c_str());
    written += static_cast<int>(made.size());
  }
  std::printf("%d navigation mesh file(s) written, %d scene(s) with errors\n", written, failures);
  // One failed scene is enough for status 1, though files already written for others stay.
  return failures ? 1 : 0;
}

}  // namespace app
