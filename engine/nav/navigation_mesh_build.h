#pragma once
// Building a Detour navigation mesh from world-space triangles with Recast: rasterise, keep what
// an agent of the given size can stand on and reach, and turn it into polygons. Triangles not
// flagged walkable (and any steeper than the slope) only block. One tile covers the level.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace engine {

struct NavigationBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.35f;       // horizontal voxel size
  float cellHeight = 0.2f;      // vertical voxel size
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// World-space input: triangles, a walkable flag per triangle, and the triangle ranges that close
// a convex solid. Solids taller than an agent are filled, so that nothing counts as standing
// inside a wall or a block (Recast only sees surfaces).
struct NavigationGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<uint8_t> walkable;
  std::vector<std::pair<int, int>> solids;  // (first triangle, triangle count)
};

// A mesh, or null with `error` saying why (nothing walkable, bad settings, too large...).
NavMeshPtr BuildNavigationMesh(const NavigationGeometry& geometry, const NavigationBuildSettings& settings,
                               std::string& error);

}  // namespace engine
