#pragma once
// A level's navigation mesh made ahead of time and shipped next to its scene
// (scenes/NAME.navmesh beside scenes/NAME.json), so that a level starts with its mesh instead of
// building it over its first frames.
//
// The file is only ever a cache of the build: it carries a key made from the static geometry
// the mesh was built from and the build settings, and the mesh is used only when the key of the
// level as it starts is the same. Editing the level (a wall moved, a road added, a setting
// changed) changes the key, and the level builds its mesh at run time as before, with a warning
// naming the stale file; `scraprush check` reports it, and `scraprush bake-navmesh` makes it again.
//
// Layout, little-endian: 8 bytes "SRNAVMSH", u32 format version, u64 geometry key, u32 size of
// the Detour tile data, u32 FNV-1a checksum of that data, then the data. Everything is checked
// before Detour reads it; Detour checks its own header (magic, version) too.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "nav/navigation_mesh_build.h"

namespace engine {

// Where the shipped mesh of a scene lies, under the assets folder.
inline std::string BakedNavigationMeshPath(const std::string& sceneName) { return "scenes/" + sceneName + ".navmesh"; }

// A key of the geometry and settings a build starts from. The order in which colliders come
// does not change it (the physics world and a scene's entity tree list them differently); any
// change of a vertex, a walkable flag, a solid's extent or a setting does.
uint64_t NavigationGeometryKey(const NavigationGeometry& geometry, const NavigationBuildSettings& settings);

// The file's bytes for a built one-tile mesh; empty if the mesh has no tile.
std::vector<uint8_t> EncodeNavigationMesh(const dtNavMesh& mesh, uint64_t key);

// The mesh from a file's bytes, if they are whole and were made from geometry with this key;
// otherwise null, with `error` saying what is wrong ("made from other geometry ...",
// "cut short ...").
NavMeshPtr DecodeNavigationMesh(std::span<const uint8_t> bytes, uint64_t key, std::string& error);

// Reads a whole file; false (with `error`) when it cannot be read. A missing file sets
// `missing`.
bool ReadNavigationMeshFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes, bool& missing,
                            std::string& error);

}  // namespace engine
