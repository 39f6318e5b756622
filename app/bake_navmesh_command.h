#pragma once
// `scraprush bake-navmesh`: builds the navigation mesh of every scene under scenes/ that has one
// and writes it next to the scene (scenes/NAME.navmesh, navigation_mesh_file.h), from the
// scene as built and not yet run. Run it after editing a level; `scraprush check` reports a
// file it makes that no longer matches its scene.
#include <filesystem>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/load_errors.h"

namespace app {

int RunBakeNavmesh(const std::string& assetsDir);

// For the check: an error for each navigation mesh file of the scene at `path` (an asset path,
// scenes/NAME.json) that is broken or stale.
void CheckSceneNavigationMeshes(const std::filesystem::path& assetsRoot, const std::string& path,
                                const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors);

}  // namespace app
