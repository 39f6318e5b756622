#pragma once
// The level's navigation mesh settings; the mesh is built when the component starts (once the
// level's entities exist), from the static colliders of the loaded scenes. Put one in each
// level scene.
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
    f.Add("agentRadius", &NavigationMesh::agentRadius, 0.5f);
    f.Add("agentHeight", &NavigationMesh::agentHeight, 2.0f);
    f.Add("agentMaxClimb", &NavigationMesh::agentMaxClimb, 0.4f);
    f.Add("agentMaxSlope", &NavigationMesh::agentMaxSlope, 45.0f);
    f.Add("cellSize", &NavigationMesh::cellSize, 0.35f);
    f.Add("cellHeight", &NavigationMesh::cellHeight, 0.2f);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  NavigationBuildSettings Settings() const;
  // Builds now (also done at start); false when nothing could be built (the reason is logged).
  bool Rebuild();

  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace engine
