#pragma once
// The level's navigation mesh settings; the mesh is built from the static colliders of the
// loaded scenes, starting when the component starts (once the level's entities exist) and a
// stage a frame from there (navigation_world.h) — or, when the scene ships a mesh made ahead of
// time from the same colliders and settings (navigation_mesh_file.h), taken from that file as it
// starts. Put one in each level scene. Loading checks the settings against the walkable static
// colliders of the mesh's own scene (navigation_mesh_build.h's limits), so a level that would
// make an absurd height field is refused before it runs.
#include <string>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"
#include "nav/navigation_mesh_build.h"

namespace engine {

class NavigationMesh final : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.35f;
  float cellHeight = 0.2f;

  static void DeclareFields(FieldList<NavigationMesh>& f) {
    using L = NavigationLimits;
    f.Add("agentRadius", &NavigationMesh::agentRadius, 0.5f).Within(0, L::kMaxAgentSize);
    f.Add("agentHeight", &NavigationMesh::agentHeight, 2.0f).MoreThan(0).AtMost(L::kMaxAgentSize);
    f.Add("agentMaxClimb", &NavigationMesh::agentMaxClimb, 0.4f).Within(0, L::kMaxAgentSize);
    f.Add("agentMaxSlope", &NavigationMesh::agentMaxSlope, 45.0f).AtLeast(0).LessThan(90);
    f.Add("cellSize", &NavigationMesh::cellSize, 0.35f).Within(L::kMinCellSize, L::kMaxCellSize);
    f.Add("cellHeight", &NavigationMesh::cellHeight, 0.2f).Within(L::kMinCellSize, L::kMaxCellSize);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  NavigationBuildSettings Settings() const;
  // The static colliders of this mesh's scene (or template) as a build will see them once it is
  // active: what a mesh made ahead of time is made from.
  NavigationGeometry LevelGeometry() const;
  // The asset path of the scene's shipped mesh; empty for a scene with no name.
  std::string BakedPath() const;
  // Builds now (also done at start); false when nothing could be built (the reason is logged).
  bool Rebuild();

  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace engine
