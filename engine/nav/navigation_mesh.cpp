#include "nav/navigation_mesh.h"

#include <algorithm>
#include <cmath>

#include "core/component_type.h"
#include "core/entity.h"
#include "core/world.h"
#include "nav/navigation_agent.h"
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

struct Bounds {
  glm::vec3 lo{INFINITY}, hi{-INFINITY};
  bool any = false;
  bool finite = true;
};

// Grows the bounds by the static colliders of a subtree that will be active.
void AddStaticBounds(const Entity& e, Bounds& b, std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
  if (!e.ActiveSelf()) return;
  for (const auto& c : e.Components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (!collider || c->IsDestroying() || !WillBeStatic(*collider)) continue;
    vertices.clear();
    indices.clear();
    collider->AppendWorldTriangles(vertices, indices);
    for (const glm::vec3& v : vertices) {
      b.any = true;
      b.finite = b.finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
      b.lo = glm::min(b.lo, v);
      b.hi = glm::max(b.hi, v);
    }
  }
  for (const Entity* child : e.Children()) AddStaticBounds(*child, b, vertices, indices);
}

}  // namespace

void NavigationMesh::ValidateFields(std::vector<FieldIssue>& issues) const {
  // Ranges are declared with the fields; here, what they make together and over the level.
  const NavigationBuildSettings s = Settings();
  const size_t before = issues.size();
  NavigationSettingsIssues(s, issues);
  if (issues.size() != before) return;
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
  Bounds bounds;
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  for (const Entity* root : roots) AddStaticBounds(*root, bounds, vertices, indices);
  if (!bounds.any) return;  // no static geometry: the build says so when it runs
  if (!bounds.finite) {
    issues.push_back({"", "the level's static geometry reaches past finite coordinates"});
    return;
  }
  NavigationGridIssues(bounds.lo, bounds.hi, s, issues);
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
