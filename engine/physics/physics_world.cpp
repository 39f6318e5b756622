// The physics service of a world: its lifetime, attaching components, queries.
#include "physics/physics_world.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "core/assets.h"
#include "core/log.h"
#include "core/room.h"
#include "core/world.h"
#include "physics/physics_internal.h"

namespace engine {
namespace {

}  // namespace

void PhysicsWorld::ReadProjectMatrix() {
  AssetDatabase& assets = world_.assets();
  if (assets.Root() == matrixFolder_) return;  // checked every step: compares without allocating
  matrixFolder_ = assets.Root();
  const std::string folder = matrixFolder_.string();
  CollisionMatrix read;
  std::error_code unreadable;  // an unreadable folder reads as one without settings
  if (!folder.empty() && std::filesystem::exists(assets.Root() / "project.json", unreadable)) {
    LoadErrors errors;
    Json project;
    if (assets.ReadJson("project.json", project, errors)) read.Read(project, "project.json", errors);
    for (const LoadError& e : errors.All()) Log::Error("physics: " + e.Format());
  }
  SetMatrix(read);
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  return world.Service<PhysicsWorld>([&world] {
    std::shared_ptr<PhysicsWorld> physics(new PhysicsWorld(world));
    PhysicsWorld* p = physics.get();
    world.AddHook(FramePhase::PhysicsStep, [p] { p->Step(p->world().time().FixedDeltaTime()); });
    return physics;
  });
}

PhysicsWorld* PhysicsWorld::Find(const World& world) { return world.FindService<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
  ReadProjectMatrix();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  dynamics = std::make_unique<IndexedDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
  pairCache.SetWorld(dynamics.get());
  dynamics->setGravity(btVector3(0, -9.81f, 0));
  dynamics->setForceUpdateAllAabbs(false);
  // New overlaps are found once a step, by one pass over the proxies that moved, not by a
  // search of the tree for each of them as it moves: a crowd of pieces moving together costs
  // one pass, not one per piece.
  broadphase.m_deferedcollide = true;
  subtree.reserve(256);
  // Room for a busy step's pairs and events, so that a crash in a crowd grows no list in play.
  pairs.reserve(512);
  next.reserve(512);
  triggerPairs.reserve(512);
  events.reserve(512);
  for (std::vector<PendingEvent>& list : eventsOfKind) list.reserve(512);
  owed.reserve(2 * 512);  // a collider leaving owes an exit to both sides of each of its pairs
  hearers.reserve(32);
  deliveries.reserve(8);
  stepped.reserve(256);
  dynamics->getPairCache()->setOverlapFilterCallback(&filter);
}

// A record is made at a component's first attach, when allocating is expected anyway. Pooled
// pieces are attached once as their clones are made, then parked: later, a crash may bring back
// far more of them at once than were ever in the world together. The lists every attached record
// joins keep room for all records, growing by doubling, so that no attach in play grows them.
void PhysicsWorld::Impl::KeepRoomForRecords() {
  ReserveRoom(colliders, colliderStates.size());
  ReserveRoom(stepped, colliderStates.size());
  ReserveRoom(bodies, bodyStates.size());
  ReserveRoom(simulated, bodyStates.size());
}

PhysicsWorld::Impl::~Impl() {
  pairCache.SetWorld(nullptr);  // the dynamics world goes first
  // Bullet objects leave the world before their records go.
  for (auto& [c, s] : colliderStates) {
    if (s->inWorld) dynamics->removeCollisionObject(&s->object);
    s->collider->state_ = nullptr;
  }
  for (auto& [b, s] : bodyStates) {
    if (s->inWorld) dynamics->removeRigidBody(s->body.get());
    s->component->state_ = nullptr;
  }
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->dynamics->getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->dynamics->setGravity(ToBt(g));
  for (BodyState* b : impl_->bodies) b->settingsKnown = false;  // re-applies per-body gravity
}

void PhysicsWorld::SetMatrix(const CollisionMatrix& m) {
  matrix_ = m;
  // Every pair is filtered anew.
  for (ColliderState* c : impl_->colliders) c->built = false;
  for (BodyState* b : impl_->bodies) b->compoundDirty = true;
}

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld::TriggerPairCount() const {
  return static_cast<size_t>(std::count_if(impl_->pairs.begin(), impl_->pairs.end(),
                                           [](const PairRecord& p) { return p.trigger && !p.dead; }));
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  if (impl_->delivering) {
    Log::Error("physics: a step was asked for from a trigger or collision callback; it is skipped");
    return;
  }
  ReadProjectMatrix();  // the assets folder may have been set after the first collider
  Impl& m = *impl_;
  m.Sync(dt);
  m.dynamics->stepSimulation(dt, 0, dt);
  m.WriteBack();
  m.UpdateColliderPoses();
  // Triggers carried by simulated bodies were re-bounded after Bullet looked for overlaps:
  // their new overlaps count in this step.
  if (m.reboundAfterStep) m.broadphase.calculateOverlappingPairs(&m.dispatcher);
  m.reboundAfterStep = false;
  m.FindPairs();
  for (ColliderState* c : m.stepped) {
    c->worldPrev = c->worldNow;
    c->changed = false;
    c->resized = false;
    c->moved = false;
    c->teleported = false;
    c->stepIndex = -1;
  }
  m.stepped.clear();
  ++steps_;
  m.DiffAndDeliver();
}

// ---- attaching ---------------------------------------------------------------------------------

void PhysicsWorld::Attach(Collider& c) {
  auto& slot = impl_->colliderStates[&c];
  if (!slot) {
    slot = std::make_unique<ColliderState>();
    slot->collider = &c;
    slot->entity = &c.entity();
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    slot->serial = c.serial_;
    slot->object.setUserPointer(slot.get());
    slot->object.setUserIndex(kColliderObject);
    // Room for a trigger sweeping through a crowd of pieces, and for a solid's contacts (a
    // piece landing in a pile meets a dozen at once), so that the lists do not grow in play.
    slot->partners.reserve(c.isTrigger ? 64 : 16);
    c.state_ = slot.get();
    impl_->KeepRoomForRecords();
  }
  ColliderState* s = slot.get();
  if (s->attached) return;
  s->attached = true;
  s->built = false;
  s->changed = true;
  auto& list = impl_->colliders;
  list.insert(std::lower_bound(list.begin(), list.end(), s,
                               [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; }),
              s);
  if (BodyState* owner = impl_->OwnerOf(*s)) owner->needsColliderCheck = true;
}

void PhysicsWorld::Detach(Collider& c, bool destroying, bool silent) {
  ColliderState* s = c.state_;
  if (!s) return;
  Impl& m = *impl_;
  const uint32_t serial = s->serial;
  if (s->attached) {
    s->attached = false;
    m.Unstep(*s);
    // The list is sorted by serial: found by halving, not by a scan of thousands.
    auto at = std::lower_bound(m.colliders.begin(), m.colliders.end(), s,
                               [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
    if (at != m.colliders.end() && *at == s) m.colliders.erase(at);
    if (s->inWorld) m.RemoveFromWorld(*s);
    if (s->body && std::find(s->body->children.begin(), s->body->children.end(), s) != s->body->children.end()) {
      // Its shape leaves the body's compound now; the body is rebuilt at its next refresh.
      BodyState* b = s->body;
      m.RemoveFromWorld(*b);
      b->children.erase(std::remove(b->children.begin(), b->children.end(), s), b->children.end());
      b->compound = std::make_unique<btCompoundShape>(true, 0);
      if (b->body) b->body->setCollisionShape(&m.placeholder);
      for (ColliderState* child : b->children) child->childIndex = -1;
      b->compoundDirty = true;
      b->needsColliderCheck = true;
    }
    s->childIndex = -1;
    s->built = false;
    if (!silent) {
      // While the body is still known, so its entity hears the exits too. The handlers may
      // free this collider (destroying its entity at once): nothing below touches it then.
      m.ExitAll(*s);
      s = m.StillThere(&c, serial);
      if (!s) return;
    }
    if (!s->attached) Impl::SetOwner(*s, nullptr);
  }
  if (silent) {
    m.Forget(*s);
  } else if (destroying) {
    // Deliveries that still name it (an exit under way to another side) finish first.
    m.ExitAll(*s);
    s = m.StillThere(&c, serial);
    if (!s) return;
  }
  if (destroying) {
    Impl::SetOwner(*s, nullptr);
    m.Unstep(*s);
    c.state_ = nullptr;
    m.colliderStates.erase(&c);
  }
}

void PhysicsWorld::Attach(RigidBody& b) {
  auto& slot = impl_->bodyStates[&b];
  if (!slot) {
    slot = std::make_unique<BodyState>();
    slot->component = &b;
    slot->entity = &b.entity();
    // A racer's colliders turn solid, and join its body, at its first knock-back: room for them.
    slot->partners.reserve(32);
    slot->children.reserve(8);
    slot->owned.reserve(8);
    b.state_ = slot.get();
    impl_->KeepRoomForRecords();
  }
  BodyState* s = slot.get();
  if (s->attached) return;
  s->attached = true;
  s->compoundDirty = true;
  s->needsColliderCheck = true;
  s->settingsKnown = false;
  s->poseKnown = false;
  s->drawBetween = false;
  impl_->bodies.push_back(s);
  ++impl_->ownersVersion;
  // A detached body keeps its entry (re-attaching then allocates nothing); an attached one wins.
  auto [it, added] = impl_->bodyByEntity.try_emplace(s->entity, s);
  if (!added && !it->second->attached) it->second = s;
}

void PhysicsWorld::Detach(RigidBody& b, bool destroying) {
  BodyState* s = b.state_;
  if (!s) return;
  Impl& m = *impl_;
  if (s->attached) {
    s->attached = false;
    ++m.ownersVersion;
    m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), s), m.bodies.end());
    auto it = m.bodyByEntity.find(s->entity);
    if (it != m.bodyByEntity.end() && it->second == s) {
      for (BodyState* other : m.bodies) {  // a second body on the same entity takes over
        if (other->entity == s->entity) {
          it->second = other;
          break;
        }
      }
    }
    if (s->inWorld) m.RemoveFromWorld(*s);
    if (s->body) {
      s->compound = std::make_unique<btCompoundShape>(true, 0);
      s->body->setCollisionShape(&m.placeholder);
    }
    s->children.clear();
    // Its colliders are static or part of another body from now on, as the next sync decides.
    while (!s->owned.empty()) {
      ColliderState* c = s->owned.back();
      if (c->inWorld) m.RemoveFromWorld(*c);
      Impl::SetOwner(*c, nullptr);
      c->childIndex = -1;
      c->built = false;
    }
    s->compoundDirty = true;
  }
  if (destroying) {
    // A collision enter under way hands this body to its handlers: it stops.
    for (SideDelivery& d : m.deliveries) {
      if (d.kind == PairEvent::CollisionEnter && d.collision && d.collision->rigidBody == &b) d.stopped = true;
    }
    auto it = m.bodyByEntity.find(s->entity);
    if (it != m.bodyByEntity.end() && it->second == s) m.bodyByEntity.erase(it);
    b.state_ = nullptr;
    m.bodyStates.erase(&b);
  }
}

BodyState* PhysicsWorld::Refresh(RigidBody& b) {
  BodyState* s = b.state_;
  if (!s || !s->attached) return nullptr;
  Impl& m = *impl_;
  if (!s->body) m.CreateBody(*s);
  if (s->needsColliderCheck) m.CheckBodyColliders(*s);
  m.SyncBodySettings(*s, m.lastDt);
  return s;
}

// ---- queries -------------------------------------------------------------------------------------

namespace {
bool Seen(const ColliderState& c, LayerMask layers) {
  return !c.trigger && InLayerMask(layers, c.collider->entity().Layer());
}

// The body's solid collider a ray hit: `index` is the compound child, or -1 for a body whose
// shape is its one collider's.
const ColliderState* HitChild(const BodyState& b, int index) {
  if (b.children.empty()) return nullptr;
  return b.children[index >= 0 && index < static_cast<int>(b.children.size()) ? static_cast<size_t>(index) : 0];
}

struct SolidRay final : btCollisionWorld::ClosestRayResultCallback {
  SolidRay(const btVector3& from, const btVector3& to, LayerMask mask)
      : ClosestRayResultCallback(from, to), layers(mask) {}
  LayerMask layers;
  const ColliderState* hit = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kColliderObject) return Seen(*static_cast<const ColliderState*>(o->getUserPointer()), layers);
    const auto* b = static_cast<const BodyState*>(o->getUserPointer());
    return std::any_of(b->children.begin(), b->children.end(), [this](const ColliderState* c) { return Seen(*c, layers); });
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    const ColliderState* c = nullptr;
    if (o->getUserIndex() == kColliderObject) {
      c = static_cast<const ColliderState*>(o->getUserPointer());
    } else {
      // A body: its colliders may lie on different layers; one left out lets the ray go on.
      c = HitChild(*static_cast<const BodyState*>(o->getUserPointer()),
                   r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!c || !Seen(*c, layers)) return m_closestHitFraction;
    }
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layers) const {
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0) || layers == 0) return std::nullopt;
  const glm::vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  SolidRay ray(from, to, layers);
  impl_->dynamics->rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = ray.hit->collider;
  hit.point = ToGlm(ray.m_hitPointWorld);
  hit.normal = ToGlm(ray.m_hitNormalWorld);
  hit.distance = ray.m_closestHitFraction * maxDistance;
  return hit;
}

glm::mat4 PhysicsWorld::DrawnLocalToWorld(const Entity& entity) const {
  const glm::mat4 pose = entity.transform().LocalToWorld();
  const Impl& m = *impl_;
  if (m.drawnMoving == 0) return pose;
  for (const Entity* e = &entity; e; e = e->Parent()) {
    auto it = m.bodyByEntity.find(e);
    if (it == m.bodyByEntity.end()) continue;
    BodyState& b = *it->second;
    if (b.kinematic || b.component->isKinematic) continue;  // follows its transform, as its parent may not
    if (!b.attached || !b.drawBetween) return pose;
    const Transform& t = b.entity->transform();
    if (t.Position() != b.drawToPosition || t.Rotation() != b.drawToRotation) return pose;  // moved by code
    const double remainder = world_.time().FixedStepRemainder();
    if (b.drawOffsetStep != steps_ || b.drawOffsetRemainder != remainder) {
      // Worked out once a frame per body, however many of its parts are drawn.
      const float along = std::clamp(static_cast<float>(remainder / m.lastDt), 0.0f, 1.0f);
      const glm::vec3 p = glm::mix(b.drawFromPosition, b.drawToPosition, along);
      const glm::quat q = glm::slerp(b.drawFromRotation, b.drawToRotation, along);
      // From the body's step pose to its drawn pose, applied to everything it carries.
      b.drawOffset = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q * glm::inverse(b.drawToRotation)) *
                     glm::translate(glm::mat4(1.0f), -b.drawToPosition);
      b.drawOffsetStep = steps_;
      b.drawOffsetRemainder = remainder;
    }
    return b.drawOffset * pose;
  }
  return pose;
}

void PhysicsWorld::CollectStaticGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& indices,
                                         std::vector<uint8_t>& walkable,
                                         std::vector<std::pair<int, int>>* convexSolids, LayerMask layers) const {
  for (const ColliderState* s : impl_->colliders) {
    const Collider& c = *s->collider;
    if (c.isTrigger || c.AttachedRigidBody() || !InLayerMask(layers, c.entity().Layer())) continue;
    const int first = static_cast<int>(indices.size() / 3);
    c.AppendWorldTriangles(vertices, indices);
    const int count = static_cast<int>(indices.size() / 3) - first;
    walkable.insert(walkable.end(), static_cast<size_t>(count), c.walkable ? 1 : 0);
    if (convexSolids && c.Shape() != ColliderShape::TriangleMesh && count > 0) convexSolids->push_back({first, count});
  }
}

}  // namespace engine
