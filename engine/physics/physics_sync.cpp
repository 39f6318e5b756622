// Step part one: bringing Bullet up to date with the components and the transforms, and
// writing simulated poses back.
#include <algorithm>
#include <cmath>

#include "core/entity.h"
#include "core/log.h"
#include "core/world.h"
#include "physics/physics_internal.h"
#include "physics/shape_colliders.h"

namespace engine {
namespace {

// Bullet damps by v *= (1 - d)^dt; the designer's drag means v *= 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool NearlyIdentity(const btTransform& t) {
  constexpr float kEps = 1e-5f;
  if (t.getOrigin().length2() > kEps * kEps) return false;
  const btMatrix3x3& m = t.getBasis();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(m[r][c] - (r == c ? 1.0f : 0.0f)) > kEps) return false;
    }
  }
  return true;
}

constexpr int kAnyGroup = 1;
constexpr int kAllMask = -1;

// How far ahead the sync loops ask for memory: a record's own lines two steps of this ahead,
// then what it points to.
constexpr size_t kAhead = 8;

template <class T>
void PrefetchRecord(const T* record) {
  __builtin_prefetch(record);
  __builtin_prefetch(reinterpret_cast<const char*>(record) + 64);
}

// What SyncCollider's check reads of a collider, its entity and its transform.
void PrefetchCheck(const ColliderState& c) {
  __builtin_prefetch(&c.collider->isTrigger);
  __builtin_prefetch(reinterpret_cast<const char*>(&c.collider->center) + sizeof(glm::vec3) + 16);
  __builtin_prefetch(c.entity);
  c.entity->transform().PrefetchStamps();
}

// What SyncBodySettings reads of a body's component.
void PrefetchSettings(const BodyState& b) {
  __builtin_prefetch(&b.component->mass);
  __builtin_prefetch(&b.component->freezeRotationZ);
}

// What placing a body reads: its transform's stamps and its Bullet body's velocity.
void PrefetchPlace(const BodyState& b) {
  b.entity->transform().PrefetchStamps();
  if (b.body) __builtin_prefetch(&b.body->getLinearVelocity());
}

// Where Bullet keeps whether an object is awake (a protected field, named from a subclass).
struct ActivationField : btCollisionObject {
  static constexpr int btCollisionObject::*kState = &ActivationField::m_activationState1;
};

// What writing a body back first asks: whether Bullet left it awake.
void PrefetchActivation(const BodyState& b) {
  if (b.body) __builtin_prefetch(&(static_cast<const btCollisionObject&>(*b.body).*ActivationField::kState));
}

// Whether `c` would give `key` at `scale`: ShapeKeyOf(c, key.shape, scale) == key, without
// building the key (asked of every collider every step).
inline bool KeyStillHolds(const Collider& c, const ShapeKey& key, const glm::vec3& scale) {
  glm::vec3 a(0.0f);
  switch (key.shape) {
    case ColliderShape::Box:
      a = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      a.x = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      a = glm::vec3(cap.radius, cap.height, static_cast<float>(cap.direction));
      break;
    }
    case ColliderShape::TriangleMesh:
      return ShapeKeyOf(c, key.shape, scale) == key;
  }
  return a == key.a && glm::vec3(0.0f) == key.b && scale == key.scale && key.meshVersion == 0 && key.meshSize == 0;
}

// Nothing a built collider depends on changed since it was last seen: not moved, same owner,
// role and shape. A collider keeps its shape kind, so a built one's key names it.
inline bool ColliderUnchanged(const ColliderState& c, uint64_t ownersVersion) {
  if (!c.built || c.ownersSeen != ownersVersion) return false;
  const Collider& collider = *c.collider;
  return collider.isTrigger == c.trigger && c.entity->Layer() == c.layer && collider.center == c.centerSeen &&
         KeyStillHolds(collider, c.key, c.entityScale) && c.entity->transform().PoseStamp() == c.poseStamp;
}

// Not moved by code since it was last placed or written back (most bodies in a step).
inline bool PoseUnchanged(const BodyState& b) {
  return b.poseKnown && b.entity->transform().PoseStamp() == b.poseStamp;
}

// A body's settings are as last applied to Bullet.
inline bool SettingsHold(const BodyState& b, float dt) {
  const RigidBody& rb = *b.component;
  const float mass = rb.mass > 1e-4f ? rb.mass : 1e-4f;
  return b.settingsKnown && b.inertiaKnown && b.kinematic == rb.isKinematic && b.mass == mass && b.drag == rb.drag &&
         b.angularDrag == rb.angularDrag && b.dampingStep == dt && b.useGravity == rb.useGravity &&
         b.freeze.x == rb.freezeRotationX && b.freeze.y == rb.freezeRotationY && b.freeze.z == rb.freezeRotationZ;
}

}  // namespace

BodyState* PhysicsWorld::Impl::OwnerOf(const ColliderState& c) const {
  if (c.collider->Shape() == ColliderShape::TriangleMesh) return nullptr;
  for (const Entity* e = c.entity; e; e = e->Parent()) {
    auto it = bodyByEntity.find(e);
    if (it != bodyByEntity.end() && it->second->attached) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::SetOwner(ColliderState& c, BodyState* owner) {
  if (c.body == owner) return;
  if (c.body) {
    std::vector<ColliderState*>& list = c.body->owned;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
  }
  c.body = owner;
  if (owner) owner->owned.push_back(&c);
}

void PhysicsWorld::Impl::CreateBody(BodyState& b) {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &placeholder, btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyObject);
  const Transform& t = b.entity->transform();
  b.poseStamp = t.PoseStamp();
  b.lastPosition = t.Position();
  b.lastRotation = t.Rotation();
  b.poseKnown = true;
  const btTransform pose = MakeTransform(b.lastPosition, b.lastRotation);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.settingsKnown = false;
  b.compoundDirty = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderState& c) {
  if (!c.inWorld) return;
  dynamics->removeCollisionObject(&c.object);
  c.inWorld = false;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyState& b) {
  if (!b.inWorld) return;
  dynamics->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(ColliderState& c) {
  if (c.inWorld || !c.shape) return;
  dynamics->addCollisionObject(&c.object, kAnyGroup, kAllMask);
  c.inWorld = true;
}

void PhysicsWorld::Impl::AddToWorld(BodyState& b) {
  if (b.inWorld) return;
  dynamics->addRigidBody(b.body.get(), kAnyGroup, kAllMask);
  if (!b.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorld::Impl::MarkStepped(ColliderState& c) {
  if (c.stepIndex >= 0) return;
  c.stepIndex = static_cast<int>(stepped.size());
  stepped.push_back(&c);
}

void PhysicsWorld::Impl::Unstep(ColliderState& c) {
  if (c.stepIndex < 0) return;
  ColliderState* last = stepped.back();
  stepped[static_cast<size_t>(c.stepIndex)] = last;
  last->stepIndex = c.stepIndex;
  stepped.pop_back();
  c.stepIndex = -1;
}

// By serial, as the list of all colliders is: Bullet sees their bounds change in the same order
// as when every collider was visited.
void PhysicsWorld::Impl::SortStepped() {
  std::sort(stepped.begin(), stepped.end(), [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
  for (size_t i = 0; i < stepped.size(); ++i) stepped[i]->stepIndex = static_cast<int>(i);
}

void PhysicsWorld::Impl::ReadEntityPose(ColliderState& c) {
  const Transform& t = c.entity->transform();
  c.poseStamp = t.PoseStamp();
  c.entityPosition = t.Position();
  c.entityRotation = t.Rotation();
  c.entityScale = t.LossyScale();
}

// The collider frame from the entity pose read last; then the Bullet side follows it.
void PhysicsWorld::Impl::ApplyColliderPose(ColliderState& c) {
  const glm::vec3 offset = c.entityRotation * (c.collider->center * c.entityScale);
  c.worldNow = MakeTransform(c.entityPosition + offset, c.entityRotation);
  if (!c.shape) return;
  if (c.IsStandalone()) {
    if (!SameTransform(c.object.getWorldTransform(), c.worldNow)) {
      c.object.setWorldTransform(c.worldNow);
      c.object.setInterpolationWorldTransform(c.worldNow);
      if (c.inWorld) dynamics->updateSingleAabb(&c.object);
    }
  } else if (c.childIndex >= 0 && c.body && c.body->body) {
    const btTransform local = c.body->body->getWorldTransform().inverse() * c.worldNow;
    if (c.body->direct) {
      if (!NearlyIdentity(local)) RebuildCompound(*c.body);  // no longer at the origin: a compound now
    } else if (!SameTransform(local, c.localToBody)) {
      c.localToBody = local;
      c.body->compound->updateChildTransform(c.childIndex, local, true);
    }
    c.object.setWorldTransform(c.worldNow);
  }
}

void PhysicsWorld::Impl::SyncCollider(ColliderState& c) {
  if (ColliderUnchanged(c, ownersVersion)) return;
  const bool trigger = c.collider->isTrigger;
  const int layer = c.entity->Layer();
  ReadEntityPose(c);
  MarkStepped(c);
  c.centerSeen = c.collider->center;
  // The owner is looked for up the chain only when bodies came or went, or the chain changed:
  // a collider that merely moved (under a driving racer, every step) keeps the one it has.
  const uint64_t chain = c.entity->transform().ChainStamp();
  BodyState* owner = c.built && c.ownersSeen == ownersVersion && c.chainSeen == chain ? c.body : OwnerOf(c);
  c.ownersSeen = ownersVersion;
  c.chainSeen = chain;
  const ShapeKey key = ShapeKeyOf(*c.collider, c.entityScale);
  if (c.built && owner == c.body && trigger == c.trigger && layer == c.layer) {
    if (key == c.key) return;
    if (ResizeShape(c, key)) {
      AfterResize(c);
      return;
    }
  }

  // Leave the old role.
  RemoveFromWorld(c);
  if (c.body && c.childIndex >= 0) {
    BodyState& old = *c.body;
    old.children.erase(std::remove(old.children.begin(), old.children.end(), &c), old.children.end());
    old.compoundDirty = true;
  }
  c.childIndex = -1;
  if (c.body && c.body != owner) c.body->compoundDirty = true;

  if (!c.shape || !(key == c.key)) {
    if (c.body && c.body->compound) {
      // The old shape may still sit in the compound: empty it before the shape goes.
      RemoveFromWorld(*c.body);
      c.body->compound = std::make_unique<btCompoundShape>(true, 0);
      c.body->body->setCollisionShape(&placeholder);
      c.body->compoundDirty = true;
    }
    if (!BuildShape(c, c.entityScale) && !c.loggedProblem) {
      c.loggedProblem = true;
      Log::Error("physics: collider on \"" + EntityPathOf(&c.collider->entity()) + "\" has no usable shape; it is left out");
    }
    c.key = key;
  }
  SetOwner(c, owner);
  c.trigger = trigger;
  c.layer = layer;
  c.built = true;
  c.changed = true;
  if (!c.shape) return;

  c.object.setCollisionShape(c.shape.get());
  if (c.IsStandalone()) {
    int flags = c.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object.setCollisionFlags(flags);
    // Standalone objects rest, as Bullet's own static bodies do, so resting bodies beside them
    // are not tested again every step, and Bullet does not re-bound them every step: they are
    // re-bounded here when they move (ApplyColliderPose). A body's trigger is standalone too;
    // Bullet computes no contacts for it, and its pairs come from the broadphase as they are.
    c.object.forceActivationState(ISLAND_SLEEPING);
    ApplyColliderPose(c);
    AddToWorld(c);
  } else {
    owner->children.push_back(&c);
    owner->compoundDirty = true;
  }
}

// The same shape at a new size: the collider keeps its role, its place in the world and its
// pairs; only bounds and, for a body, its compound and inertia follow.
void PhysicsWorld::Impl::AfterResize(ColliderState& c) {
  c.resized = true;
  if (c.IsStandalone()) {
    if (c.inWorld) dynamics->updateSingleAabb(&c.object);
    return;
  }
  BodyState* b = c.body;
  if (!b || !b->body) return;
  if (!b->direct && c.childIndex >= 0 && b->compound && c.childIndex < b->compound->getNumChildShapes()) {
    b->compound->updateChildTransform(c.childIndex, c.localToBody, true);
  }
  b->inertiaKnown = false;
  if (b->inWorld) dynamics->updateSingleAabb(b->body.get());
}

void PhysicsWorld::Impl::RebuildCompound(BodyState& b) {
  if (!b.body) CreateBody(b);
  const bool wasInWorld = b.inWorld;
  RemoveFromWorld(b);
  std::sort(b.children.begin(), b.children.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  const btTransform bodyPose = b.body->getWorldTransform();
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderState& c = *b.children[i];
    MarkStepped(c);
    c.childIndex = static_cast<int>(i);
    const glm::vec3 offset = c.entityRotation * (c.collider->center * c.entityScale);
    c.worldNow = MakeTransform(c.entityPosition + offset, c.entityRotation);
    c.localToBody = bodyPose.inverse() * c.worldNow;
    c.object.setWorldTransform(c.worldNow);
    compound->addChildShape(c.localToBody, c.shape.get());
  }
  // One collider placed at the body's origin needs no compound around it.
  b.direct = b.children.size() == 1 && NearlyIdentity(b.children[0]->localToBody);
  if (b.children.empty()) b.body->setCollisionShape(&placeholder);
  else if (b.direct) b.body->setCollisionShape(b.children[0]->shape.get());
  else b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  int flags = b.body->getCollisionFlags();
  if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.body->setCollisionFlags(flags);
  b.compoundDirty = false;
  b.inertiaKnown = false;  // follows the new shape
  if (wasInWorld) AddToWorld(b);
}

void PhysicsWorld::Impl::SyncBodySettings(BodyState& b, float dt) {
  if (!b.body) CreateBody(b);
  const RigidBody& rb = *b.component;
  const float mass = rb.mass > 1e-4f ? rb.mass : 1e-4f;
  const glm::bvec3 freeze(rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ);
  if (SettingsHold(b, dt)) return;
  btRigidBody& body = *b.body;
  // Only a change of kind takes the body out of the world; a new shape only wakes it.
  const bool kindChanged = !b.settingsKnown || b.kinematic != rb.isKinematic;
  const bool reshaped = !b.inertiaKnown;
  const bool wasInWorld = b.inWorld;
  if (kindChanged) RemoveFromWorld(b);

  b.kinematic = rb.isKinematic;
  b.mass = mass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.dampingStep = dt;
  b.useGravity = rb.useGravity;
  b.freeze = freeze;

  int flags = body.getCollisionFlags();
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    btVector3 inertia(0, 0, 0);
    if (b.children.size() == 1 && b.children[0]->localToBody.getBasis() == btMatrix3x3::getIdentity()) {
      b.children[0]->shape->calculateLocalInertia(mass, inertia);
    } else if (!b.children.empty()) {
      b.compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube
    }
    body.setMassProps(mass, inertia);
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  if (kindChanged && b.settingsKnown) {
    // A body changing kind starts at rest where it stands.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
  }
  if (kindChanged || reshaped) {
    // Kinematic bodies may sleep too: one left still for Bullet's deactivation time stops
    // being re-bounded and having its velocity worked out every step; PlaceBody wakes it
    // when code moves it.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
  body.setAngularFactor(btVector3(freeze.x ? 0.0f : 1.0f, freeze.y ? 0.0f : 1.0f, freeze.z ? 0.0f : 1.0f));
  flags = body.getFlags();
  if (rb.useGravity) {
    body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(dynamics->getGravity());
  } else {
    body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  b.settingsKnown = true;
  b.inertiaKnown = true;
  if (kindChanged && wasInWorld) AddToWorld(b);
}

void PhysicsWorld::Impl::CheckBodyColliders(BodyState& b) {
  // Colliders in the body's subtree; OwnerOf decides which of them are its own.
  std::vector<Entity*>& stack = subtree;
  stack.clear();
  stack.push_back(b.entity);
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    for (const auto& comp : e->Components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (c && c->state_ && c->state_->attached) SyncCollider(*c->state_);
    }
    for (Entity* child : e->Children()) stack.push_back(child);
  }
  if (b.compoundDirty) RebuildCompound(b);
  b.needsColliderCheck = false;
}

void PhysicsWorld::Impl::PlaceBody(BodyState& b) {
  if (PoseUnchanged(b)) return;
  const Transform& t = b.entity->transform();
  b.poseStamp = t.PoseStamp();
  const glm::vec3 p = t.Position();
  const glm::quat q = t.Rotation();
  if (b.poseKnown && p == b.lastPosition && q == b.lastRotation) return;
  const btTransform pose = MakeTransform(p, q);
  btRigidBody& body = *b.body;
  const bool jump = !b.poseKnown || glm::length(p - b.lastPosition) > owner.TeleportDistance();
  body.setWorldTransform(pose);
  if (!b.kinematic || jump) body.setInterpolationWorldTransform(pose);
  body.activate(true);
  if (b.inWorld) dynamics->updateSingleAabb(&body);
  b.lastPosition = p;
  b.lastRotation = q;
  b.poseKnown = true;
}

void PhysicsWorld::Impl::Sync(float dt) {
  lastDt = dt;
  // The loops below visit hundreds of records that mostly did not change; each asks for the
  // memory of the ones a few places ahead, so that it arrives while the current one is checked.
  const size_t bodyCount = bodies.size();
  for (size_t i = 0; i < bodyCount; ++i) {
    if (i + kAhead < bodyCount) PrefetchSettings(*bodies[i + kAhead]);
    if (i + 2 * kAhead < bodyCount) PrefetchRecord(bodies[i + 2 * kAhead]);
    BodyState* b = bodies[i];
    if (!b->body) CreateBody(*b);
    if (!SettingsHold(*b, dt)) SyncBodySettings(*b, dt);  // the check inline: most hold
  }
  const size_t colliderCount = colliders.size();
  for (size_t i = 0; i < colliderCount; ++i) {
    if (i + kAhead < colliderCount) PrefetchCheck(*colliders[i + kAhead]);
    if (i + 2 * kAhead < colliderCount) PrefetchRecord(colliders[i + 2 * kAhead]);
    ColliderState& c = *colliders[i];
    if (!ColliderUnchanged(c, ownersVersion)) SyncCollider(c);
  }
  for (size_t i = 0; i < bodyCount; ++i) {
    if (i + kAhead < bodyCount) PrefetchPlace(*bodies[i + kAhead]);
    BodyState* b = bodies[i];
    if (b->compoundDirty) RebuildCompound(*b);
    b->needsColliderCheck = false;
    if (!PoseUnchanged(*b)) PlaceBody(*b);  // PlaceBody's own first check, inline
    if (!b->inWorld) AddToWorld(*b);
    b->velocityBefore = ToGlm(b->body->getLinearVelocity());
  }
  // Static and kinematic colliders take their entity's pose before the step; so do the solid
  // children of bodies (their place in the compound). Those not re-read kept theirs.
  SortStepped();
  for (ColliderState* c : stepped) {
    if (c->built) ApplyColliderPose(*c);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  drawnMoving = 0;
  simulated.clear();
  const size_t bodyCount = bodies.size();
  for (size_t i = 0; i < bodyCount; ++i) {
    if (i + kAhead < bodyCount) PrefetchActivation(*bodies[i + kAhead]);
    if (i + 2 * kAhead < bodyCount) PrefetchRecord(bodies[i + 2 * kAhead]);
    BodyState* b = bodies[i];
    b->drawBetween = false;
    if (b->kinematic || !b->body->isActive()) continue;
    simulated.push_back(b);
    if (!b->inWorld) continue;
    // Drawn from its pose going into the step (the one Sync left, after a teleport where it
    // was put) to the one it comes out with.
    b->drawFromPosition = b->lastPosition;
    b->drawFromRotation = b->lastRotation;
    const btTransform& pose = b->body->getWorldTransform();
    Transform& t = b->entity->transform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    b->poseStamp = t.PoseStamp();
    b->lastPosition = t.Position();
    b->lastRotation = t.Rotation();
    b->drawToPosition = b->lastPosition;
    b->drawToRotation = b->lastRotation;
    b->drawBetween = b->drawToPosition != b->drawFromPosition || b->drawToRotation != b->drawFromRotation;
    if (b->drawBetween) ++drawnMoving;
  }
}

// After the step: colliders of simulated bodies follow them; every collider that may have moved
// since the last step learns whether it did, and whether that move was a teleport (not swept).
// The others are where the last step left them.
void PhysicsWorld::Impl::UpdateColliderPoses() {
  for (BodyState* b : simulated) {
    for (ColliderState* c : b->owned) {
      if (c->built && c->shape) MarkStepped(*c);
    }
  }
  simulated.clear();  // handlers may free bodies after this
  SortStepped();
  for (ColliderState* c : stepped) {
    if (!c->built || !c->shape) continue;
    const bool simulated = c->body && !c->body->kinematic && c->body->body->isActive();
    if (simulated && c->IsStandalone()) {
      ReadEntityPose(*c);
      ApplyColliderPose(*c);
      reboundAfterStep = true;
    } else if (simulated) {
      c->worldNow = c->body->body->getWorldTransform() * c->localToBody;
      c->object.setWorldTransform(c->worldNow);
    }
    c->moved = !SameTransform(c->worldNow, c->worldPrev);
    const float jump = (c->worldNow.getOrigin() - c->worldPrev.getOrigin()).length();
    c->teleported = c->changed || jump > owner.TeleportDistance();
  }
}

}  // namespace engine
