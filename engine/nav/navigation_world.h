#pragma once
// The navigation of one engine::World: a navigation mesh (Detour) and the crowd of agents that
// move on it (DetourCrowd).
//
// NavigationWorld::Of(world) makes it on first use and hooks it into the frame: every frame, in
// the Navigation phase (after per-frame updates, routines and scheduled calls), the crowd steps
// by the frame's game time and each enabled agent's entity is put where its agent went, turned
// towards where it heads. The mesh is built once per level from the static solid colliders
// (physics_world.h): those marked walkable give the surfaces, the others only block. A level
// starts its build with BeginBuild, which does a stage of it each frame in that phase, so that
// no frame of the level's start carries the whole build. Agents that cannot be placed yet (no
// mesh, or no mesh under them) wait and try again each frame.
//
// Debug drawing: with SetDebugDraw(true), DebugLines() gives the mesh's polygon edges (outer
// edges brighter) and each agent's path ahead, for the windowed build's renderer to draw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "nav/debug_lines.h"
#include "nav/navigation_mesh_build.h"

class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class World;
class NavigationAgent;

class NavigationWorld {
 public:
  static NavigationWorld& Of(World& world);
  static NavigationWorld* Find(const World& world);

  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  World& world() const { return world_; }

  // Builds from the world's static colliders; false (with the reason logged and kept in
  // LastError()) when nothing could be built. Agents are placed again on the new mesh.
  bool Build(const NavigationBuildSettings& settings);
  // Builds from given geometry (world space).
  bool Build(NavigationGeometry geometry, const NavigationBuildSettings& settings);
  // Starts a build from the world's static colliders as they are now, done a stage a frame in
  // the frames after this one (NavigationMeshBuild::kSteps frames; begun between frames, after
  // the next); the mesh in place goes at once. A failure is logged
  // and kept in LastError() when the build ends.
  //
  // With `bakedPath` (an asset path, navigation_mesh_file.h), the mesh made ahead of time from
  // the same geometry and settings is put in place at once instead, if the file is there; a file
  // that is stale or broken is named in a warning and the build runs as above.
  void BeginBuild(const NavigationBuildSettings& settings, const std::string& bakedPath = {});
  // Whether the mesh in place came from a file made ahead of time.
  bool MeshFromFile() const { return meshFromFile_; }
  bool Building() const { return pending_ != nullptr; }
  // Drops the mesh, and a build under way.
  void Clear();
  bool HasMesh() const { return mesh_ != nullptr; }
  const dtNavMesh* Mesh() const { return mesh_.get(); }
  const std::string& LastError() const { return error_; }
  const NavigationBuildSettings& Settings() const { return settings_; }
  int PolygonCount() const;

  // The nearest point of the mesh within `reach` (horizontal) of `p`, if any.
  std::optional<glm::vec3> NearestPoint(const glm::vec3& p, float reach = 2.0f) const;
  // Length of the shortest path between two points of the mesh; nothing when there is none
  // that reaches `to`.
  std::optional<float> PathLength(const glm::vec3& from, const glm::vec3& to) const;

  // Steps every agent by `dt` seconds (the frame hook calls it with the frame's game time).
  void Update(float dt);

  void SetDebugDraw(bool on) { debugDraw_ = on; }
  bool DebugDraw() const { return debugDraw_; }
  // Empty while debug drawing is off.
  const std::vector<DebugLine>& DebugLines();

  struct Impl;

 private:
  friend class NavigationAgent;
  explicit NavigationWorld(World& world);
  static NavigationGeometry DriveableFromAbove(NavigationGeometry geometry);
  bool Install(NavMeshPtr mesh);
  NavMeshPtr LoadBaked(const std::string& bakedPath, const NavigationGeometry& geometry);
  void StepBuild();
  void Attach(NavigationAgent& agent);
  void Detach(NavigationAgent& agent);
  void PlaceAgent(NavigationAgent& agent);
  void RequestTarget(NavigationAgent& agent);
  void ApplyParameters(NavigationAgent& agent);

  World& world_;
  std::unique_ptr<Impl> impl_;
  NavMeshPtr mesh_;
  std::unique_ptr<NavigationMeshBuild> pending_;
  uint64_t pendingSince_ = 0;  // the frame count when the build began
  NavigationBuildSettings settings_;
  std::string error_;
  bool debugDraw_ = false;
  bool meshFromFile_ = false;
  std::vector<DebugLine> meshLines_;
  std::vector<DebugLine> lines_;
};

// Registers the navigation component types for designer data.
void RegisterNavigationComponents();

}  // namespace engine
