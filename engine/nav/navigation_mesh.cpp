#include "nav/navigation_mesh.h"

#include "core/component_type.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_world.h"

namespace engine {

void NavigationMesh::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (agentRadius < 0) issues.push_back({"agentRadius", "must be 0 or more"});
  if (!(agentHeight > 0)) issues.push_back({"agentHeight", "must be more than 0"});
  if (agentMaxClimb < 0) issues.push_back({"agentMaxClimb", "must be 0 or more"});
  if (!(agentMaxSlope >= 0 && agentMaxSlope < 90)) issues.push_back({"agentMaxSlope", "must be from 0 up to (not including) 90"});
  if (!(cellSize > 0)) issues.push_back({"cellSize", "must be more than 0"});
  if (!(cellHeight > 0)) issues.push_back({"cellHeight", "must be more than 0"});
}

NavigationBuildSettings NavigationMesh::Settings() const {
  NavigationBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  return s;
}

bool NavigationMesh::Rebuild() { return NavigationWorld::Of(world()).Build(Settings()); }

void NavigationMesh::OnStart() { Rebuild(); }

void NavigationMesh::OnDestroy() {
  if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->Clear();
}

void RegisterNavigationComponents() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<NavigationMesh>();
  r.Register<NavigationAgent>();
}

}  // namespace engine
