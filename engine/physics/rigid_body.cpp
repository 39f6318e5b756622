/*
 * Passes a component's life cycle and its velocity, force and impulse calls on to the Bullet body
 * behind its BodyState. Enabling attaches the component to its world's physics, disabling or
 * destroying detaches it. The calls in between go through Live(), so without an attached state
 * reads give zero and writes do nothing. Writes also skip kinematic bodies and wake the body,
 * since Bullet does not integrate a sleeping one.
 */
#include "physics/rigid_body.h"

#include "physics/physics_internal.h"

namespace engine {

RigidBody::~RigidBody() {
  if (state_) {
    // Find rather than Of, so that teardown never creates a physics world just to leave it.
    if (PhysicsWorld* w = PhysicsWorld::Find(world())) w->Detach(*this, true);
  }
}

void RigidBody::ValidateFields(std::vector<FieldIssue>& issues) const {
  // The negated test also rejects a NaN mass, which mass <= 0 would let through.
  if (!(mass > 0)) issues.push_back({"mass", "must be more than 0"});
  if (drag < 0) issues.push_back({"drag", "must be 0 or more"});
  if (angularDrag < 0) issues.push_back({"angularDrag", "must be 0 or more"});
}

void RigidBody::OnEnable() { PhysicsWorld::Of(world()).Attach(*this); }

void RigidBody::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find(world())) w->Detach(*this, false);
}

void RigidBody::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Find(world())) w->Detach(*this, true);
}

// The const_cast lets const getters such as Velocity() refresh the Bullet body before they read
// it.
BodyState* RigidBody::Live() const {
  if (!state_ || !state_->attached) return nullptr;
  return PhysicsWorld::Of(world()).Refresh(*const_cast<RigidBody*>(this));
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  Live();  // applies the switch now, so impulses that follow see the new kind
}

glm::vec3 RigidBody::Velocity() const {
  BodyState* s = Live();
  return s ? ToGlm(s->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& v) {
  if (BodyState* s = Live(); s && !s->kinematic) {
    s->body->setLinearVelocity(ToBt(v));
    s->body->activate(true);
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  BodyState* s = Live();
  return s ? ToGlm(s->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
  if (BodyState* s = Live(); s && !s->kinematic) {
    // Bullet's setter does not apply the angular factor itself: with factor (1, 0, 1), a request
    // for (1, 2, 3) sets (1, 0, 3).
    s->body->setAngularVelocity(ToBt(w) * s->body->getAngularFactor());
    s->body->activate(true);
  }
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
  if (BodyState* s = Live(); s && !s->kinematic) {
    s->body->applyCentralImpulse(ToBt(impulse));
    s->body->activate(true);
  }
}

void RigidBody::AddImpulseTorque(const glm::vec3& impulse) {
  if (BodyState* s = Live(); s && !s->kinematic) {
    s->body->applyTorqueImpulse(ToBt(impulse));
    s->body->activate(true);
  }
}

void RigidBody::AddForce(const glm::vec3& force) {
  if (BodyState* s = Live(); s && !s->kinematic) {
    s->body->applyCentralForce(ToBt(force));
    s->body->activate(true);
  }
}

void RigidBody::AddTorque(const glm::vec3& torque) {
  if (BodyState* s = Live(); s && !s->kinematic) {
    s->body->applyTorque(ToBt(torque));
    s->body->activate(true);
  }
}

bool RigidBody::IsAwake() const {
  BodyState* s = Live();
  return s && !s->kinematic && s->body->isActive();
}

}  // namespace engine
