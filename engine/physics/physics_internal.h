#pragma once
// Private to engine/physics: the Bullet-side records of colliders and bodies, and the state of
// a physics world (see physics_world.h for how a step runs).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/object.h"
#include "physics/collider.h"
#include "physics/collision.h"
#include "physics/indexed_dynamics_world.h"
#include "physics/partner_pair_cache.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
bool SameTransform(const btTransform& a, const btTransform& b);

// Kinds of btCollisionObject user index, to tell what a broadphase proxy stands for.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// What a collider's shape was built from; a difference means a rebuild.
struct ShapeKey {
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 a{0.0f}, b{0.0f};  // shape parameters
  glm::vec3 scale{1.0f};
  uint32_t meshVersion = 0;
  size_t meshSize = 0;
  bool operator==(const ShapeKey&) const = default;
};

struct BodyState;
struct ColliderState;

ShapeKey ShapeKeyOf(const Collider& c, const glm::vec3& scale);
// The same for a collider known to be of `shape` (its Shape()), without asking it.
ShapeKey ShapeKeyOf(const Collider& c, ColliderShape shape, const glm::vec3& scale);
bool BuildShape(ColliderState& s, const glm::vec3& scale);
// Gives the shape of `s` the size it would be built with at `key`'s scale, in place, when only
// the scale differs from its own and the shape allows it; false when it must be built anew.
bool ResizeShape(ColliderState& s, const ShapeKey& key);

struct alignas(64) ColliderState {
  // What every step's check of an unchanged collider reads, together at the front (see
  // SyncCollider), in the record's first two cache lines: most colliders need nothing more in
  // a step.
  Collider* collider = nullptr;
  Entity* entity = nullptr;  // the collider's entity (a component keeps its entity)
  // Pose of the entity, read when its transform's pose stamp (and the rest of the collider's
  // role) says it may have changed.
  uint64_t poseStamp = 0;
  uint64_t ownersSeen = 0;  // Impl::ownersVersion when the owner was decided
  int layer = 0;
  bool built = false;     // shape and role are up to date
  bool trigger = false;
  bool attached = false;  // enabled on an active entity
  glm::vec3 centerSeen{0.0f};
  glm::vec3 entityScale{1.0f};
  ShapeKey key;

  uint32_t serial = 0;
  uint64_t chainSeen = 0;   // the entity's Transform::ChainStamp() then
  glm::vec3 entityPosition{0.0f};
  glm::quat entityRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool loggedProblem = false;

  // Role, decided at each sync.
  BodyState* body = nullptr;  // owning body, or null when static
  bool changed = true;    // rebuilt or re-roled in this step: cached pair results do not hold
  bool resized = false;   // its shape took a new scale in this step: overlaps are tested afresh
  bool moved = false;     // pose differs from the last step's
  int stepIndex = -1;     // place in Impl::stepped, or -1
  // Whether a component that handles trigger stays sits where its events go (its entity and its
  // body's), as found when the entities' components and its body were last as they are.
  bool hearsStays = false;
  uint64_t hearsStaysAt = ~uint64_t{0};  // ComponentSetChanges() then
  const BodyState* hearsStaysBody = nullptr;

  std::unique_ptr<btCollisionShape> shape;
  std::vector<btVector3> meshVertices;  // storage behind a triangle mesh shape
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  float thickness = 0;  // smallest extent; moves beyond half of it are swept

  // Standalone (static or trigger): in the Bullet world. A solid child of a body: `object` is
  // only a query stand-in at the child's world pose, and `childIndex` its place in the compound.
  btCollisionObject object;
  bool inWorld = false;
  std::vector<btBroadphaseProxy*> partners;  // of `object`'s proxy (PartnerPairCache)
  int childIndex = -1;
  btTransform localToBody = btTransform::getIdentity();

  btTransform worldNow = btTransform::getIdentity();   // collider frame (centre applied)
  btTransform worldPrev = btTransform::getIdentity();  // at the end of the last step
  bool teleported = false;

  bool IsStandalone() const { return body == nullptr || trigger; }
  bool IsConvex() const { return shape && shape->isConvex(); }
};

// Hundreds of bodies (bricks, pieces at rest) are visited a few times every step: what those
// visits read and write sits in the first two cache lines of the record, which starts on one.
struct alignas(64) BodyState {
  // Line one: what every step reads of a body.
  RigidBody* component = nullptr;
  Entity* entity = nullptr;
  std::unique_ptr<btRigidBody> body;
  // Settings as last applied to Bullet.
  bool kinematic = false;
  bool useGravity = true;
  bool settingsKnown = false;
  bool inertiaKnown = false;  // follows the shape; a new shape changes it, not the body's kind
  bool attached = false;
  bool compoundDirty = true;
  bool needsColliderCheck = true;  // colliders below may have changed since the last sync
  bool inWorld = false;
  bool poseKnown = false;
  bool drawBetween = false;  // the last step moved it as a dynamic body
  glm::bvec3 freeze{false};
  float mass = -1;
  float drag = -1, angularDrag = -1, dampingStep = -1;
  // The entity pose as last seen or written, to notice moves made by code.
  uint64_t poseStamp = 0;
  // Line two.
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocityBefore{0.0f};  // going into the current step

  // The entity pose going into the last step and coming out of it, to draw between (set for
  // the bodies the step moved; read only while drawBetween).
  glm::vec3 drawFromPosition{0.0f}, drawToPosition{0.0f};
  glm::quat drawFromRotation{1.0f, 0.0f, 0.0f, 0.0f}, drawToRotation{1.0f, 0.0f, 0.0f, 0.0f};

  std::vector<btBroadphaseProxy*> partners;  // of `body`'s proxy (PartnerPairCache)
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderState*> children;  // solid colliders, in compound order
  std::vector<ColliderState*> owned;     // every collider whose `body` is this one, solid or trigger
  bool direct = false;  // the body's shape is its only collider's, not the compound

  // From the step pose to the drawn pose, as last worked out (for that step and remainder).
  glm::mat4 drawOffset{1.0f};
  uint64_t drawOffsetStep = ~uint64_t{0};
  double drawOffsetRemainder = -1;
};

// One pair of colliders overlapping (trigger) or touching (collision) after a step.
struct PairRecord {
  uint32_t lo = 0, hi = 0;  // serials, lo < hi
  bool trigger = true;
  ColliderState* a = nullptr;  // the side with serial lo
  ColliderState* b = nullptr;
  bool enteredA = false, enteredB = false;  // the enter reached that side: an exit is owed
  bool dead = false;                         // exited early (a side detached)
  // Contact of a collision pair, for its enter.
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from b towards a
  float impulse = 0;

  bool SameKey(const PairRecord& o) const { return lo == o.lo && hi == o.hi && trigger == o.trigger; }
  bool operator<(const PairRecord& o) const {
    if (lo != o.lo) return lo < o.lo;
    if (hi != o.hi) return hi < o.hi;
    return trigger < o.trigger;
  }
};

enum class PairEvent { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

struct PendingEvent {
  PairEvent kind;
  PairRecord pair;  // a copy (exits) or the key of a pair in `pairs`
  int pairIndex = -1;
  bool done = false;       // started
  bool cancelled = false;  // a side detached: its remaining sides were handed to the owed exits
  bool sentA = false, sentB = false;
};

// An exit still to be told to one side: to its live components, or, when that side was being
// told the pair's enter as the pair ended, only to those that had heard it (hearers[first, end)).
struct OwedExit {
  ColliderState* self = nullptr;
  ColliderState* other = nullptr;
  bool onlyHearers = false;
  size_t hearersFirst = 0, hearersEnd = 0;
};

// One event being handed to the components of one side, one handler at a time. A handler may
// take either side away meanwhile: the delivery then stops (an exit is first finished, while
// both colliders still exist), so nobody hears of a pair after it ended, nor of a freed side.
struct SideDelivery {
  PairEvent kind = PairEvent::TriggerExit;
  ColliderState* self = nullptr;
  ColliderState* other = nullptr;
  int pairIndex = -1;                    // the pair in `pairs`; -1 for an exit
  const Collision* collision = nullptr;  // for a collision enter
  // Who hears it: the components of self's entity, then of its body's entity when that differs;
  // or, for an exit owed to the hearers of an unfinished enter, hearers[next, hearersEnd).
  Ref<Entity> targets[2];
  bool onlyHearers = false;
  size_t hearersEnd = 0;
  size_t hearersFirst = 0;  // an enter's own hearers are recorded from here
  int target = 0;           // how far it has got
  size_t next = 0;
  bool stopped = false;
};

// Bullet's own narrowphase only runs for solid pairs: trigger pairs are tested by the world.
class ContactDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

 private:
  const PhysicsWorld::Impl& impl_;
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  ContactDispatcher dispatcher{&configuration};
  PartnerPairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<IndexedDynamicsWorld> dynamics;
  PairFilter filter{*this};
  btSphereShape placeholder{0.05f};  // shape of a body without solid colliders

  std::vector<ColliderState*> colliders;  // attached, by serial
  std::unordered_map<Collider*, std::unique_ptr<ColliderState>> colliderStates;
  std::vector<BodyState*> bodies;  // attached, in attach order
  std::vector<BodyState*> simulated;  // those the last step simulated (dynamic and awake), in that order
  std::unordered_map<RigidBody*, std::unique_ptr<BodyState>> bodyStates;
  std::unordered_map<const Entity*, BodyState*> bodyByEntity;
  uint64_t ownersVersion = 1;  // grows when a body attaches or detaches: owners are decided anew
  // Colliders that may differ from their last step (re-read, re-built or moved) since the last
  // step ended, by serial once sorted: the rest cost a pose stamp check per step, nothing more.
  std::vector<ColliderState*> stepped;
  bool reboundAfterStep = false;  // a collider's bounds moved after Bullet's step (UpdateColliderPoses)

  // Pairs after the last step, sorted; and this step's candidates (reused buffers).
  std::vector<PairRecord> pairs;
  std::vector<PairRecord> next;
  // The trigger pairs of `pairs` by serials (lo, hi), with their places there: still pairs are
  // looked up each step in a small dense list, not among the whole records.
  struct IndexedPair {
    uint64_t serials;
    uint32_t index;
  };
  std::vector<IndexedPair> triggerPairs;
  std::vector<PendingEvent> events;
  size_t eventCursor = 0;
  bool delivering = false;
  std::vector<OwedExit> owed;
  size_t owedCursor = 0;
  std::vector<SideDelivery> deliveries;   // under way, innermost last
  std::vector<Ref<Component>> hearers;    // those that heard the trigger enter under way
  // Scratch, reused so that steady steps allocate nothing.
  std::vector<PendingEvent> eventsOfKind[4];  // exits, trigger enters, stays, collision enters
  std::vector<Entity*> subtree;
  float lastDt = 0.02f;
  size_t drawnMoving = 0;  // bodies with drawBetween: none, and every drawn pose is the transform

  // Room in the lists of attached colliders and bodies for every record (see physics_world.cpp).
  void KeepRoomForRecords();

  // --- sync (physics_sync.cpp) ---
  void Sync(float dt);
  void SyncCollider(ColliderState& c);
  void SyncBodySettings(BodyState& b, float dt);
  void RebuildCompound(BodyState& b);
  void AfterResize(ColliderState& c);
  void RemoveFromWorld(ColliderState& c);
  void RemoveFromWorld(BodyState& b);
  void AddToWorld(ColliderState& c);
  void AddToWorld(BodyState& b);
  void PlaceBody(BodyState& b);
  void WriteBack();
  void UpdateColliderPoses();
  BodyState* OwnerOf(const ColliderState& c) const;
  // Sets `c.body`, keeping the bodies' lists of owned colliders.
  static void SetOwner(ColliderState& c, BodyState* owner);
  void CreateBody(BodyState& b);
  void CheckBodyColliders(BodyState& b);
  void ReadEntityPose(ColliderState& c);
  void MarkStepped(ColliderState& c);
  void Unstep(ColliderState& c);
  void SortStepped();
  void ApplyColliderPose(ColliderState& c);

  // --- pairs and events (physics_pairs.cpp) ---
  void FindPairs();
  void TestTriggerPair(ColliderState& a, ColliderState& b);
  void Sweep(ColliderState& mover);
  void CollectContacts();
  // `contact` with its normal pointing from b towards a.
  void AddPair(ColliderState& a, ColliderState& b, bool trigger, const btManifoldPoint* contact = nullptr,
               const btVector3& normalTowardsA = btVector3(0, 0, 0));
  // Whether a and b overlapped as a trigger pair after the last step (and have not exited since).
  bool WasTriggerOverlapping(const ColliderState& a, const ColliderState& b) const;
  // Lists the trigger pairs of `pairs` by their serials, for WasTriggerOverlapping.
  void IndexTriggerPairs();
  void DiffAndDeliver();
  void Deliver(size_t index);
  SideDelivery DeliveryTo(PairEvent kind, ColliderState& self, ColliderState& other) const;
  void Hand(const SideDelivery& d);
  void Run(size_t delivery);
  Component* NextHearer(SideDelivery& d);
  void OweExit(size_t pairIndex, ColliderState& self, ColliderState& other);
  void DrainOwed();
  // A collider leaves: its pairs exit now, its pending events go, deliveries naming it stop.
  void ExitAll(ColliderState& c);
  // The same without any handler: the collider is being freed without its own.
  void Forget(ColliderState& c);
  // A collider's record, if it is still the one with this serial (handlers may free it).
  ColliderState* StillThere(const Collider* c, uint32_t serial) const;

  bool MayPair(const ColliderState& a, const ColliderState& b) const;
};

}  // namespace engine
