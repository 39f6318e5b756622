#pragma once
// Making and checking the shipped navigation meshes of scenes (navigation_mesh_file.h) from a
// built scene that has not run: the geometry is the scene's static colliders as the game will
// see them once the scene is active (NavigationMesh::LevelGeometry), so the key written is the
// key the level has when it starts.
#include <filesystem>
#include <string>
#include <vector>

#include "core/entity.h"
#include "core/load_errors.h"

namespace engine {

class NavigationMesh;

// The navigation mesh components under the given roots (a level has one).
std::vector<const NavigationMesh*> NavigationMeshesIn(const std::vector<Entity*>& roots);

// Builds the mesh of `mesh`'s scene and writes it to `file` (through a temporary file beside it,
// so a failed write leaves the old file). False, with `error`, when it cannot be built or written.
bool BakeNavigationMesh(const NavigationMesh& mesh, const std::filesystem::path& file, std::string& error);

// Adds an error naming `bakedPath` when the file there is broken or was made from other
// geometry or settings than the scene's. A missing file is no error: the level builds its mesh.
void CheckBakedNavigationMesh(const NavigationMesh& mesh, const std::filesystem::path& file,
                              const std::string& bakedPath, LoadErrors& errors);

}  // namespace engine
