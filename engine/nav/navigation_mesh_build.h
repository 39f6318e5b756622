#pragma once
// Building a Detour navigation mesh from world-space triangles with Recast: rasterise, keep what
// an agent of the given size can stand on and reach, and turn it into polygons. Triangles not
// flagged walkable (and any steeper than the slope) only block. One tile covers the level.
//
// The height field spans the walkable surfaces only, not the whole level: a level's ground,
// scenery and walls reach far beyond its roads, and every cell costs time in each Recast pass.
// Around the walkable bounds it keeps a margin a few cells wider than an agent, so that what
// blocks at a road's edge is rasterised as before; vertically it reaches a climb below the
// lowest walkable surface (deeper drops are ledges either way) and an agent's height above the
// highest (higher things cannot block one).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "core/component_type.h"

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

// Limits of the settings, and of the height field they make over a level. Every value that
// Recast turns into a count of cells stays within these, so nothing it computes overflows.
struct NavigationLimits {
  static constexpr double kMinCellSize = 0.01;  // cellSize and cellHeight
  static constexpr double kMaxCellSize = 100;
  static constexpr double kMaxAgentSize = 100;  // radius, height, climb
  static constexpr int kMaxAgentRadiusCells = 127;  // Recast erodes by at most 2 x 127 cells
  static constexpr double kMaxGridCells = 40'000'000;  // cells of the one tile, across x and z
  static constexpr int kMaxGridLayers = 8191;         // cells up: Recast's highest span
};

// World-space input: triangles, a walkable flag per triangle, and the triangle ranges that close
// a convex solid. Solids taller than an agent are filled, so that nothing counts as standing
// inside a wall or a block (Recast only sees surfaces).
struct NavigationGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  std::vector<uint8_t> walkable;
  std::vector<std::pair<int, int>> solids;  // (first triangle, triangle count)
};

// The bounds of the triangles an agent could stand on: flagged walkable and no steeper than
// the settings' slope (either side up, except in the closed solids, which face outwards). False
// when there are none.
bool WalkableBounds(const NavigationGeometry& geometry, const NavigationBuildSettings& settings, glm::vec3& lo,
                    glm::vec3& hi);

// Rules of the settings alone (ranges, and the agent's width in cells), as issues by setting name.
void NavigationSettingsIssues(const NavigationBuildSettings& settings, std::vector<FieldIssue>& issues);
// Rules of the height field the settings make over walkable geometry within these world bounds:
// worked out in double, before anything is allocated.
void NavigationGridIssues(const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                          const NavigationBuildSettings& settings, std::vector<FieldIssue>& issues);

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;


// A build in stages, so that a level's start can spread it over frames: each Step() does the
// next stage (rasterising the geometry; filtering; partitioning; outlining; the detail mesh and
// the Detour data), a few milliseconds each on a shipped level, and says whether it is done.
// The settings and the grid are checked by the two functions above, in the first step, before
// anything is allocated.
class NavigationMeshBuild {
 public:
  static constexpr int kSteps = 5;

  NavigationMeshBuild(NavigationGeometry geometry, const NavigationBuildSettings& settings);
  ~NavigationMeshBuild();
  NavigationMeshBuild(NavigationMeshBuild&&) noexcept;
  NavigationMeshBuild& operator=(NavigationMeshBuild&&) noexcept;

  bool Step();
  bool Done() const;
  // Once done: the mesh, or null with Error() saying why (nothing walkable, bad settings, too
  // large...).
  NavMeshPtr TakeMesh();
  const std::string& Error() const;
  // Vertices of the longest region outline traced (0 before the outlining stage): the
  // triangulation's cost grows with the cube of it.
  int LargestOutline() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole build at once: a mesh, or null with `error` saying why.
NavMeshPtr BuildNavigationMesh(const NavigationGeometry& geometry, const NavigationBuildSettings& settings,
                               std::string& error);

}  // namespace engine
