#pragma once
// A collider: a shape in its entity's space (centre and size, scaled by the entity's scale)
// that takes part in the physics world while it is enabled on an active entity. A collider
// belongs to the rigid body on its own entity or its nearest ancestor; without one it is static.
// A trigger collider pushes nothing: it reports trigger enter, stay and exit instead (see
// physics_world.h). Shapes: BoxCollider, SphereCollider, CapsuleCollider (shape_colliders.h)
// and TriangleMeshCollider (static track geometry).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class RigidBody;
struct ColliderState;

enum class ColliderShape { Box, Sphere, Capsule, TriangleMesh };

class Collider : public Component {
 public:
  ~Collider() override;

  // The largest size or radius of a shape, in its entity's units.
  static constexpr double kMaxExtent = 100000;

  // Designer fields (shared by every shape).
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  // Static geometry with this flag gives the navigation mesh its walkable surfaces; other static
  // solid geometry only blocks agents.
  bool walkable = false;

  template <class Self>
  static void DeclareFields(FieldList<Self>& f) {
    f.Add("isTrigger", &Collider::isTrigger, false);
    f.Add("center", &Collider::center, glm::vec3(0.0f));
    f.Add("walkable", &Collider::walkable, false);
  }

  virtual ColliderShape Shape() const = 0;

  bool IsTrigger() const { return isTrigger; }
  // Takes effect at the next physics step; overlapping pairs then exit or enter as their kind
  // changes (a trigger pair becomes a collision pair and back).
  void SetTrigger(bool trigger);

  // The rigid body this collider moves with, or null for a static collider.
  RigidBody* AttachedRigidBody() const;

  // Triangles of the shape in world space, for the navigation mesh (boxes as 12 triangles,
  // round shapes as coarse polyhedra).
  virtual void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  ColliderState* state_ = nullptr;  // owned by the physics world while attached
  uint32_t serial_ = 0;             // creation order within its physics world: orders callbacks
};

}  // namespace engine
