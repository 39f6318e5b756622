#include "physics/constant_force.h"

#include "core/entity.h"
#include "physics/rigid_body.h"

namespace engine {

void ConstantForce::OnPhysicsStep() {
  // Nothing to add (a piece lying on the track): no lookup either, for thousands of them.
  if (force == glm::vec3(0.0f) && torque == glm::vec3(0.0f)) return;
  RigidBody* body = entity().FindComponent<RigidBody>();
  if (!body || !body->IsActiveAndEnabled()) return;
  if (force != glm::vec3(0.0f)) body->AddForce(force);
  if (torque != glm::vec3(0.0f)) body->AddTorque(torque);
}

}  // namespace engine
