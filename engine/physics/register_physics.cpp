/*
 * Adds the rigid body, the constant force and the four concrete collider shapes to the one global
 * TypeRegistry; the Collider base class itself is not registered.
 */
#include "core/component_type.h"
#include "physics/constant_force.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/shape_colliders.h"
#include "physics/triangle_mesh_collider.h"

namespace engine {

void RegisterPhysicsComponents() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<RigidBody>();
  r.Register<ConstantForce>();
  r.Register<BoxCollider>();
  r.Register<SphereCollider>();
  r.Register<CapsuleCollider>();
  r.Register<TriangleMeshCollider>();
}

}  // namespace engine
