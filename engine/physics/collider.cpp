#include "physics/collider.h"

#include "core/entity.h"
#include "physics/physics_internal.h"
#include "physics/rigid_body.h"

namespace engine {

Collider::~Collider() {
  // Normally detached by OnDestroy; this covers a collider freed without its handlers.
  if (state_) {
    if (PhysicsWorld* w = PhysicsWorld::Find(world())) w->Detach(*this, true, true);
  }
}

RigidBody* Collider::AttachedRigidBody() const {
  if (Shape() == ColliderShape::TriangleMesh) return nullptr;
  for (const Entity* e = &entity(); e; e = e->Parent()) {
    for (const auto& c : e->Components()) {
      auto* body = dynamic_cast<RigidBody*>(c.get());
      if (body && body->IsActiveAndEnabled() && !body->IsDestroying()) return body;
    }
  }
  return nullptr;
}

void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  // Its body's shape changes with it: a refresh of the body (an impulse right after, as a
  // knock-back does) sees it at once.
  if (state_ && state_->body) state_->body->needsColliderCheck = true;
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).Attach(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find(world())) w->Detach(*this, false);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Find(world())) w->Detach(*this, true);
}

}  // namespace engine
