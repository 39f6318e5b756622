// Step part two: which colliders overlap or touch after the step, and the callbacks that follow
// from comparing that with the step before.
#include <algorithm>

#include "core/component_set_changes.h"
#include "core/component_type.h"
#include "core/entity.h"
#include "physics/collision.h"
#include "physics/overlap_tests.h"
#include "physics/physics_internal.h"

namespace engine {
namespace {

constexpr float kTouching = 0.005f;  // contact distance that still counts as touching

const ColliderState* AsCollider(const btCollisionObject* o) {
  return o->getUserIndex() == kColliderObject ? static_cast<const ColliderState*>(o->getUserPointer()) : nullptr;
}
const BodyState* AsBody(const btCollisionObject* o) {
  return o->getUserIndex() == kBodyObject ? static_cast<const BodyState*>(o->getUserPointer()) : nullptr;
}
ColliderState* ChildAt(const BodyState& b, int index) {
  if (b.children.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(b.children.size())) return b.children.size() == 1 ? b.children[0] : nullptr;
  return b.children[static_cast<size_t>(index)];
}

// Where an object says what it stands for (protected fields, named from a subclass).
struct UserFields : btCollisionObject {
  static constexpr void* btCollisionObject::*kPointer = &UserFields::m_userObjectPointer;
};
void PrefetchUserFields(const void* object) {
  __builtin_prefetch(&(static_cast<const btCollisionObject*>(object)->*UserFields::kPointer));
}

struct OverlapTest final : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) hit = true;
    return 0;
  }
};

bool HandlesStays(const Component& c) { return (c.Type().moments & kMomentTriggerStay) != 0; }

// Whether a component that handles trigger stays sits where a side's events go (its entity and
// its body's); whether it is live is asked as each is handed its event.
bool FindStayHandler(const ColliderState& side) {
  const Entity& own = *side.entity;
  for (const auto& c : own.Components()) {
    if (HandlesStays(*c)) return true;
  }
  if (side.body && side.body->entity != &own) {
    for (const auto& c : side.body->entity->Components()) {
      if (HandlesStays(*c)) return true;
    }
  }
  return false;
}

// The same, remembered while no entity gained or lost a component and the side kept its body:
// most pairs stay for many steps, and their sides' components are walked once, not each step.
bool HearsStays(ColliderState& side) {
  const uint64_t changes = ComponentSetChanges();
  if (side.hearsStaysAt != changes || side.hearsStaysBody != side.body) {
    side.hearsStays = FindStayHandler(side);
    side.hearsStaysAt = changes;
    side.hearsStaysBody = side.body;
  }
  return side.hearsStays;
}

// The velocity a collider moved with going into the step (a kinematic body's is its motion).
glm::vec3 VelocityBefore(const ColliderState& c) {
  if (!c.body || !c.body->body) return glm::vec3(0.0f);
  return c.body->kinematic ? ToGlm(c.body->body->getLinearVelocity()) : c.body->velocityBefore;
}

}  // namespace

// ---- filters ----------------------------------------------------------------------------------

bool ContactDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Trigger pairs are the world's own business; Bullet only computes solid contacts.
  if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
  return btCollisionDispatcher::needsCollision(a, b);
}

bool PhysicsWorld::Impl::MayPair(const ColliderState& a, const ColliderState& b) const {
  if (&a == &b) return false;
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body && a.entity == b.entity) return false;
  if (!a.trigger && !b.trigger && !a.body && !b.body) return false;  // static solids never meet
  return owner.Matrix().Collides(a.layer, b.layer);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const ColliderState* c0 = AsCollider(o0);
  const ColliderState* c1 = AsCollider(o1);
  if (c0 && c1) return impl_.MayPair(*c0, *c1);
  const BodyState* b0 = AsBody(o0);
  const BodyState* b1 = AsBody(o1);
  if (c1) std::swap(c0, c1), std::swap(b0, b1);
  if (c0 && b1) {
    for (const ColliderState* child : b1->children) {
      if (impl_.MayPair(*c0, *child)) return true;
    }
    return false;
  }
  if (b0 && b1) {
    for (const ColliderState* x : b0->children) {
      for (const ColliderState* y : b1->children) {
        if (impl_.MayPair(*x, *y)) return true;
      }
    }
  }
  return false;
}

// ---- this step's pairs ------------------------------------------------------------------------

void PhysicsWorld::Impl::AddPair(ColliderState& a, ColliderState& b, bool trigger, const btManifoldPoint* contact,
                                 const btVector3& normalTowardsA) {
  const bool swap = a.serial > b.serial;
  PairRecord p;
  p.a = swap ? &b : &a;
  p.b = swap ? &a : &b;
  p.lo = p.a->serial;
  p.hi = p.b->serial;
  p.trigger = trigger;
  if (contact) {
    p.point = ToGlm((contact->getPositionWorldOnA() + contact->getPositionWorldOnB()) * 0.5f);
    p.normal = ToGlm(swap ? -normalTowardsA : normalTowardsA);
    p.impulse = contact->getAppliedImpulse();
  }
  next.push_back(p);
}

namespace {
uint64_t SerialsKey(uint32_t lo, uint32_t hi) { return (static_cast<uint64_t>(lo) << 32) | hi; }
}  // namespace

void PhysicsWorld::Impl::IndexTriggerPairs() {
  triggerPairs.clear();
  if (triggerPairs.capacity() < pairs.size()) triggerPairs.reserve(pairs.capacity());  // grows only with the pairs
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].trigger) triggerPairs.push_back({SerialsKey(pairs[i].lo, pairs[i].hi), static_cast<uint32_t>(i)});
  }
}

bool PhysicsWorld::Impl::WasTriggerOverlapping(const ColliderState& a, const ColliderState& b) const {
  const uint64_t key = SerialsKey(std::min(a.serial, b.serial), std::max(a.serial, b.serial));
  auto it = std::lower_bound(triggerPairs.begin(), triggerPairs.end(), key,
                             [](const IndexedPair& p, uint64_t k) { return p.serials < k; });
  return it != triggerPairs.end() && it->serials == key && !pairs[it->index].dead;
}

void PhysicsWorld::Impl::TestTriggerPair(ColliderState& a, ColliderState& b) {
  if (!a.shape || !b.shape || !MayPair(a, b)) return;
  if (!a.moved && !b.moved && !a.changed && !b.changed && !a.resized && !b.resized) {
    if (WasTriggerOverlapping(a, b)) AddPair(a, b, true);
    return;
  }
  bool overlap = false;
  if (!FastOverlap(*a.shape, a.worldNow, *b.shape, b.worldNow, overlap)) {
    OverlapTest test;
    dynamics->contactPairTest(&a.object, &b.object, test);
    overlap = test.hit;
  }
  if (overlap) AddPair(a, b, true);
}

namespace {
// Everything a moving collider passes through between its last pose and this one.
struct SweepTest final : btCollisionWorld::ConvexResultCallback {
  PhysicsWorld::Impl& impl;
  ColliderState& mover;
  SweepTest(PhysicsWorld::Impl& i, ColliderState& m) : impl(i), mover(m) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const ColliderState* c = AsCollider(o)) {
      return (mover.trigger || c->trigger) && impl.MayPair(mover, *c);
    }
    // A body only when one of its solid colliders may pair with the mover: the shape cast
    // against it is the dear part of a sweep, and a trigger sweeping through a crowd of
    // pieces on a layer it ignores would pay it for every piece.
    const BodyState* b = AsBody(o);
    if (!mover.trigger || !b || b == mover.body) return false;
    return std::any_of(b->children.begin(), b->children.end(),
                       [this](const ColliderState* child) { return impl.MayPair(mover, *child); });
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    // Touching at the start pose was the last step's business.
    if (r.m_hitFraction <= 1e-5f) return 1;
    const btCollisionObject* o = r.m_hitCollisionObject;
    if (const ColliderState* c = AsCollider(o)) {
      impl.AddPair(mover, *const_cast<ColliderState*>(c), true);
    } else if (const BodyState* b = AsBody(o)) {
      const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderState* child = ChildAt(*b, index);
      if (child && impl.MayPair(mover, *child)) impl.AddPair(mover, *child, true);
    }
    return 1;  // keep every hit, not only the nearest
  }
};
}  // namespace

void PhysicsWorld::Impl::Sweep(ColliderState& mover) {
  SweepTest test(*this, mover);
  dynamics->convexSweepTest(static_cast<const btConvexShape*>(mover.shape.get()), mover.worldPrev, mover.worldNow, test);
}

void PhysicsWorld::Impl::CollectContacts() {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const ColliderState* last0 = nullptr;
    const ColliderState* last1 = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouching) continue;
      const ColliderState* s0 = AsCollider(o0);
      const ColliderState* s1 = AsCollider(o1);
      if (!s0) s0 = ChildAt(*AsBody(o0), pt.m_index0);
      if (!s1) s1 = ChildAt(*AsBody(o1), pt.m_index1);
      if (!s0 || !s1 || (s0 == last0 && s1 == last1) || !MayPair(*s0, *s1)) continue;
      last0 = s0;
      last1 = s1;
      // Bullet's normal points from body1 towards body0.
      AddPair(*const_cast<ColliderState*>(s0), *const_cast<ColliderState*>(s1), false, &pt, pt.m_normalWorldOnB);
    }
  }
}

void PhysicsWorld::Impl::FindPairs() {
  next.clear();
  IndexTriggerPairs();
  btBroadphasePairArray& candidates = dynamics->getPairCache()->getOverlappingPairArray();
  // Thousands of candidates, each three pointers deep (proxy, object, record): the loop asks
  // for the proxies, then the objects, of the candidates a few places ahead.
  constexpr int kAhead = 8;
  const int count = candidates.size();
  for (int i = 0; i < count; ++i) {
    if (i + 2 * kAhead < count) {
      __builtin_prefetch(candidates[i + 2 * kAhead].m_pProxy0);
      __builtin_prefetch(candidates[i + 2 * kAhead].m_pProxy1);
    }
    if (i + kAhead < count) {
      PrefetchUserFields(candidates[i + kAhead].m_pProxy0->m_clientObject);
      PrefetchUserFields(candidates[i + kAhead].m_pProxy1->m_clientObject);
    }
    const auto* o0 = static_cast<const btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
    auto* c0 = const_cast<ColliderState*>(AsCollider(o0));
    auto* c1 = const_cast<ColliderState*>(AsCollider(o1));
    if (c0 && c1) {
      if (c0->trigger || c1->trigger) TestTriggerPair(*c0, *c1);
      continue;
    }
    if (!c0 && !c1) continue;  // two bodies: solid contacts only
    ColliderState* standalone = c0 ? c0 : c1;
    const BodyState* body = AsBody(c0 ? o1 : o0);
    if (!standalone->trigger || !body) continue;
    for (ColliderState* child : body->children) TestTriggerPair(*standalone, *child);
  }
  for (ColliderState* c : stepped) {  // only these may have moved
    if (!c->moved || c->teleported || !c->IsConvex()) continue;
    const float distance = (c->worldNow.getOrigin() - c->worldPrev.getOrigin()).length();
    // A convex shape on one side of a thin volume in one pose and on the other side in the
    // next has moved at least its thickness (its width in any direction): shorter moves
    // overlap the volume in one of the two poses, where the discrete test sees it. A tenth
    // of margin for rounding.
    if (distance > 0.9f * c->thickness) Sweep(*c);
  }
  CollectContacts();
  std::sort(next.begin(), next.end());
  next.erase(std::unique(next.begin(), next.end(), [](const PairRecord& x, const PairRecord& y) { return x.SameKey(y); }),
             next.end());
}

// ---- events -------------------------------------------------------------------------------------

void PhysicsWorld::Impl::DiffAndDeliver() {
  // Exits first, then enters, stays and collision enters, each kind in pair order: each kind
  // has a list of its own, filled in pair order, and the lists are joined in that order.
  for (std::vector<PendingEvent>& list : eventsOfKind) list.clear();
  std::vector<PendingEvent>& exits = eventsOfKind[0];
  std::vector<PendingEvent>& enters = eventsOfKind[1];
  std::vector<PendingEvent>& stays = eventsOfKind[2];
  std::vector<PendingEvent>& hits = eventsOfKind[3];
  size_t i = 0, j = 0;
  auto exitOf = [&](const PairRecord& old) {
    if (old.dead || !old.trigger || !(old.enteredA || old.enteredB)) return;
    exits.push_back(PendingEvent{PairEvent::TriggerExit, old});
  };
  // A new pair enters, and a trigger pair stays in every step it overlaps, its first included.
  auto enterOf = [&](size_t index) {
    const PairRecord& now = next[index];
    PendingEvent e{now.trigger ? PairEvent::TriggerEnter : PairEvent::CollisionEnter, now};
    e.pairIndex = static_cast<int>(index);
    (now.trigger ? enters : hits).push_back(e);
  };
  auto stayOf = [&](size_t index) {
    if (!next[index].trigger) return;
    PendingEvent e{PairEvent::TriggerStay, next[index]};
    e.pairIndex = static_cast<int>(index);
    stays.push_back(e);
  };
  while (i < pairs.size() || j < next.size()) {
    if (j == next.size() || (i < pairs.size() && pairs[i] < next[j])) {
      exitOf(pairs[i++]);
    } else if (i == pairs.size() || next[j] < pairs[i] || pairs[i].dead) {
      // New, or exited early (a side left and came back): it enters afresh.
      if (i < pairs.size() && pairs[i].SameKey(next[j])) ++i;
      enterOf(j);
      stayOf(j++);
    } else {
      const PairRecord& old = pairs[i++];
      next[j].enteredA = old.enteredA;
      next[j].enteredB = old.enteredB;
      stayOf(j++);
    }
  }
  pairs.swap(next);
  events.clear();
  for (const std::vector<PendingEvent>& list : eventsOfKind) events.insert(events.end(), list.begin(), list.end());
  delivering = true;
  for (eventCursor = 0; eventCursor < events.size(); ++eventCursor) Deliver(eventCursor);
  delivering = false;
  events.clear();
  eventCursor = 0;
}

void PhysicsWorld::Impl::Deliver(size_t index) {
  if (events[index].done) return;
  events[index].done = true;
  // Most overlaps stay for many steps and hardly any type handles stays: a pair whose sides
  // have no component that does is passed over without a delivery.
  if (events[index].kind == PairEvent::TriggerStay && !HearsStays(*events[index].pair.a) &&
      !HearsStays(*events[index].pair.b)) {
    return;
  }
  const PendingEvent e = events[index];  // handlers may cancel the original meanwhile
  if (e.kind == PairEvent::TriggerExit) {
    if (e.pair.enteredA) {
      events[index].sentA = true;
      Hand(DeliveryTo(e.kind, *e.pair.a, *e.pair.b));
    }
    if (e.pair.enteredB && !events[index].cancelled) {
      events[index].sentB = true;
      Hand(DeliveryTo(e.kind, *e.pair.b, *e.pair.a));
    }
    return;
  }
  const size_t pi = static_cast<size_t>(e.pairIndex);
  const bool enter = e.kind != PairEvent::TriggerStay;
  for (const bool sideA : {true, false}) {
    PairRecord& p = pairs[pi];
    if (p.dead) return;
    bool& entered = sideA ? p.enteredA : p.enteredB;
    if (!enter && !entered) continue;
    entered = true;
    ColliderState& self = sideA ? *p.a : *p.b;
    ColliderState& other = sideA ? *p.b : *p.a;
    SideDelivery d = DeliveryTo(e.kind, self, other);
    d.pairIndex = e.pairIndex;
    Collision collision;
    if (e.kind == PairEvent::CollisionEnter) {
      collision.collider = other.collider;
      collision.rigidBody = other.body ? other.body->component : nullptr;
      collision.entity = &other.collider->entity();
      collision.point = p.point;
      collision.normal = sideA ? p.normal : -p.normal;
      collision.impulse = p.impulse;
      collision.relativeVelocity = VelocityBefore(self) - VelocityBefore(other);
      d.collision = &collision;
    }
    Hand(d);
  }
}

SideDelivery PhysicsWorld::Impl::DeliveryTo(PairEvent kind, ColliderState& self, ColliderState& other) const {
  SideDelivery d;
  d.kind = kind;
  d.self = &self;
  d.other = &other;
  Entity* own = &self.collider->entity();
  d.targets[0].Reset(own);
  if (self.body && self.body->entity != own) d.targets[1].Reset(self.body->entity);
  return d;
}

void PhysicsWorld::Impl::Hand(const SideDelivery& d) {
  const size_t recorded = hearers.size();
  deliveries.push_back(d);
  deliveries.back().hearersFirst = recorded;
  Run(deliveries.size() - 1);
  deliveries.pop_back();  // anything nested has been popped by now
  hearers.resize(recorded);
}

void PhysicsWorld::Impl::Run(size_t index) {
  for (;;) {
    SideDelivery& d = deliveries[index];  // fetched anew each time: handlers may add deliveries
    if (d.stopped) return;
    Component* c = NextHearer(d);
    if (!c) return;
    if (d.kind == PairEvent::TriggerEnter) hearers.emplace_back(c);
    Collider& other = *d.other->collider;
    switch (d.kind) {
      case PairEvent::TriggerEnter: c->OnTriggerEnter(other); break;
      case PairEvent::TriggerStay: c->OnTriggerStay(other); break;
      case PairEvent::TriggerExit: c->OnTriggerExit(other); break;
      case PairEvent::CollisionEnter: c->OnCollisionEnter(*d.collision); break;
    }
  }
}

Component* PhysicsWorld::Impl::NextHearer(SideDelivery& d) {
  // Its entity is asked too: while an entity is being switched off, its components stop being
  // live one after the other, but none of them hears anything more.
  auto live = [&d](const Component* c) {
    if (c && d.kind == PairEvent::TriggerStay && !HandlesStays(*c)) return false;  // its handler does nothing
    return c && c->IsActiveAndEnabled() && !c->IsDestroying() && c->entity().ActiveInHierarchy();
  };
  if (d.onlyHearers) {
    while (d.next < d.hearersEnd) {
      Component* c = hearers[d.next++].Get();
      if (live(c)) return c;
    }
    return nullptr;
  }
  for (; d.target < 2; ++d.target, d.next = 0) {
    const Entity* e = d.targets[d.target].Get();
    if (!e) continue;
    while (d.next < e->Components().size()) {
      Component* c = e->Components()[d.next++].get();
      if (live(c)) return c;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::OweExit(size_t pairIndex, ColliderState& self, ColliderState& other) {
  OwedExit o{&self, &other};
  // The side being told this pair's enter right now: only those that heard it are owed.
  for (const SideDelivery& d : deliveries) {
    if (!d.stopped && d.kind == PairEvent::TriggerEnter && d.pairIndex == static_cast<int>(pairIndex) &&
        d.self == &self) {
      o.onlyHearers = true;
      o.hearersFirst = d.hearersFirst;
      o.hearersEnd = hearers.size();
    }
  }
  owed.push_back(o);
}

void PhysicsWorld::Impl::ExitAll(ColliderState& c) {
  for (size_t k = 0; k < pairs.size(); ++k) {
    PairRecord& p = pairs[k];
    if (p.dead || (p.a != &c && p.b != &c)) continue;
    p.dead = true;
    if (!p.trigger) continue;
    if (p.enteredA) OweExit(k, *p.a, *p.b);
    if (p.enteredB) OweExit(k, *p.b, *p.a);
  }
  if (delivering) {
    for (size_t k = eventCursor; k < events.size(); ++k) {
      PendingEvent& e = events[k];
      if (e.cancelled || (e.pair.a != &c && e.pair.b != &c)) continue;
      if (e.kind == PairEvent::TriggerExit) {
        if (e.pair.enteredA && !e.sentA) owed.push_back({e.pair.a, e.pair.b});
        if (e.pair.enteredB && !e.sentB) owed.push_back({e.pair.b, e.pair.a});
      }
      e.cancelled = true;
      e.done = true;
    }
  }
  // Deliveries under way that name this collider stop; an exit is finished first, now, while
  // the collider is still there to be named.
  for (size_t k = 0; k < deliveries.size(); ++k) {
    SideDelivery& d = deliveries[k];
    if (d.stopped || (d.self != &c && d.other != &c)) continue;
    d.stopped = true;
    if (d.kind != PairEvent::TriggerExit) continue;
    SideDelivery rest = d;
    rest.stopped = false;
    deliveries.push_back(rest);
    Run(deliveries.size() - 1);
    deliveries.pop_back();
  }
  DrainOwed();
}

void PhysicsWorld::Impl::Forget(ColliderState& c) {
  for (PairRecord& p : pairs) {
    if (p.a == &c || p.b == &c) p.dead = true;
  }
  for (PendingEvent& e : events) {
    if (e.pair.a == &c || e.pair.b == &c) e.done = e.cancelled = true;
  }
  for (OwedExit& o : owed) {
    if (o.self == &c || o.other == &c) o.self = nullptr;
  }
  for (SideDelivery& d : deliveries) {
    if (d.self == &c || d.other == &c) d.stopped = true;
  }
}

ColliderState* PhysicsWorld::Impl::StillThere(const Collider* c, uint32_t serial) const {
  auto it = colliderStates.find(const_cast<Collider*>(c));  // compares the address only
  return it != colliderStates.end() && it->second->serial == serial ? it->second.get() : nullptr;
}

void PhysicsWorld::Impl::DrainOwed() {
  // Shared by nested calls: whoever runs drains everything queued, so every exit reaches its
  // side while both colliders still exist.
  while (owedCursor < owed.size()) {
    const OwedExit o = owed[owedCursor++];
    if (!o.self) continue;
    SideDelivery d = DeliveryTo(PairEvent::TriggerExit, *o.self, *o.other);
    d.onlyHearers = o.onlyHearers;
    d.next = o.hearersFirst;
    d.hearersEnd = o.hearersEnd;
    Hand(d);
  }
  owed.clear();
  owedCursor = 0;
}

}  // namespace engine
