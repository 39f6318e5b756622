#include "nav/navigation_mesh.h"

#include <algorithm>
#include <cmath>

#include "core/component_type.h"
#include "core/entity.h"
#include "core/world.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_mesh_file.h"
#include "nav/navigation_world.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

namespace engine {
namespace {

// Whether a collider will be static once its entity is active: the physics world's rule, read
// from the flags alone, since a level being loaded is not active yet.
bool WillBeStatic(const Collider& c) {
  if (!c.Enabled() || c.isTrigger) return false;
  if (c.Shape() == ColliderShape::TriangleMesh) return true;
  for (const Entity* e = &c.entity(); e; e = e->Parent()) {
    for (const auto& other : e->Components()) {
      if (const auto* body = dynamic_cast<const RigidBody*>(other.get()); body && body->Enabled()) return false;
    }
  }
  return true;
}

// Adds the static colliders of a subtree that will be active, as the build will see them.
void AddStaticGeometry(const Entity& e, NavigationGeometry& g) {
  if (!e.ActiveSelf()) return;
  for (const auto& c : e.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || c->IsDestroying() || !WillBeStatic(*collider)) continue;
    const int first = static_cast<int>(g.indices.size() / 3);
    collider->AppendWorldTriangles(g.vertices, g.indices);
    const int count = static_cast<int>(g.indices.size() / 3) - first;
    g.walkable.insert(g.walkable.end(), static_cast<size_t>(count), collider->walkable ? 1 : 0);
    if (collider->Shape() != ColliderShape::TriangleMesh && count > 0) g.solids.push_back({first, count});
  }
  for (const Entity* child : e.Children()) AddStaticGeometry(*child, g);
}

}  // namespace

NavigationGeometry NavigationMesh::LevelGeometry() const {
  // The level: the scene this mesh is in, or the template it belongs to.
  const Entity* top = &entity();
  Entity* storage = world().TemplateStorage();
  while (top->Parent() && top->Parent() != storage) top = top->Parent();
  std::vector<const Entity*> roots;
  if (top->Parent() == storage) {
    roots.push_back(top);
  } else {
    for (const Entity* root : world().Roots(top->Scene())) roots.push_back(root);
  }
  NavigationGeometry geometry;
  for (const Entity* root : roots) AddStaticGeometry(*root, geometry);
  return geometry;
}

std::string NavigationMesh::BakedPath() const {
  const std::string& scene = world().SceneName(entity().Scene());
  return scene.empty() ? std::string() : BakedNavigationMeshPath(scene);
}

void NavigationMesh::ValidateFields(std::vector<FieldIssue>& issues) const {
  // Ranges are declared with the fields; here, what they make together and over the level.
  const NavigationBuildSettings s = Settings();
  const size_t before = issues.size();
  NavigationSettingsIssues(s, issues);
  if (issues.size() != before) return;
  const NavigationGeometry geometry = LevelGeometry();
  for (const glm::vec3& v : geometry.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      issues.push_back({"", "the level's static geometry reaches past finite coordinates"});
      return;
    }
  }
  // The height field spans the walkable geometry (navigation_mesh_build.h); with none, the build
  // says so when it runs.
  glm::vec3 lo, hi;
  if (WalkableBounds(geometry, s, lo, hi)) NavigationGridIssues(lo, hi, s, issues);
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

void NavigationMesh::OnStart() { NavigationWorld::Of(world()).BeginBuild(Settings(), BakedPath()); }

void NavigationMesh::OnDestroy() {
  if (NavigationWorld* nav = NavigationWorld::Find(world())) nav->Clear();
}

void RegisterNavigationComponents() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<NavigationMesh>();
  r.Register<NavigationAgent>();
}

}  // namespace engine
