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
bool BuildShape(ColliderState& s, const glm::vec3& scale);

struct ColliderState {
  Collider* collider = nullptr;
  uint32_t serial = 0;
  bool attached = false;  // enabled on an active entity

  // Pose of the entity, read at each sync.
  glm::vec3 entityPosition{0.0f};
  glm::quat entityRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 entityScale{1.0f};
  bool loggedProblem = false;

  // Role, decided at each sync.
  BodyState* body = nullptr;  // owning body, or null when static
  bool trigger = false;
  int layer = 0;
  bool built = false;     // shape and role are up to date
  bool changed = true;    // rebuilt or re-roled in this step: cached pair results do not hold
  bool moved = false;     // pose differs from the last step's

  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btVector3> meshVertices;  // storage behind a triangle mesh shape
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  float thickness = 0;  // smallest extent; moves beyond half of it are swept

  // Standalone (static or trigger): in the Bullet world. A solid child of a body: `object` is
  // only a query stand-in at the child's world pose, and `childIndex` its place in the compound.
  btCollisionObject object;
  bool inWorld = false;
  int childIndex = -1;
  btTransform localToBody = btTransform::getIdentity();

  btTransform worldNow = btTransform::getIdentity();   // collider frame (centre applied)
  btTransform worldPrev = btTransform::getIdentity();  // at the end of the last step
  bool teleported = false;

  bool IsStandalone() const { return body == nullptr || trigger; }
  bool IsConvex() const { return shape && shape->isConvex(); }
};

struct BodyState {
  RigidBody* component = nullptr;
  Entity* entity = nullptr;
  bool attached = false;

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderState*> children;  // solid colliders, in compound order
  bool compoundDirty = true;
  bool direct = false;  // the body's shape is its only collider's, not the compound
  bool needsColliderCheck = true;  // colliders below may have changed since the last sync
  bool inWorld = false;

  // Settings as last applied to Bullet.
  bool kinematic = false;
  float mass = -1;
  float drag = -1, angularDrag = -1, dampingStep = -1;
  bool useGravity = true;
  glm::bvec3 freeze{false};
  bool settingsKnown = false;

  // The entity pose as last seen or written, to notice moves made by code.
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool poseKnown = false;
  glm::vec3 velocityBefore{0.0f};  // going into the current step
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

// An exit still to be told to one side.
struct OwedExit {
  ColliderState* self = nullptr;
  ColliderState* other = nullptr;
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
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  PairFilter filter{*this};
  btSphereShape placeholder{0.05f};  // shape of a body without solid colliders

  std::vector<ColliderState*> colliders;  // attached, by serial
  std::unordered_map<Collider*, std::unique_ptr<ColliderState>> colliderStates;
  std::vector<BodyState*> bodies;  // attached, in attach order
  std::unordered_map<RigidBody*, std::unique_ptr<BodyState>> bodyStates;
  std::unordered_map<const Entity*, BodyState*> bodyByEntity;

  // Pairs after the last step, sorted; and this step's candidates (reused buffers).
  std::vector<PairRecord> pairs;
  std::vector<PairRecord> next;
  std::vector<PendingEvent> events;
  size_t eventCursor = 0;
  bool delivering = false;
  std::vector<OwedExit> owed;
  size_t owedCursor = 0;
  float lastDt = 0.02f;

  // --- sync (physics_sync.cpp) ---
  void Sync(float dt);
  void SyncCollider(ColliderState& c);
  void SyncBodySettings(BodyState& b, float dt);
  void RebuildCompound(BodyState& b);
  void RemoveFromWorld(ColliderState& c);
  void RemoveFromWorld(BodyState& b);
  void AddToWorld(ColliderState& c);
  void AddToWorld(BodyState& b);
  void PlaceBody(BodyState& b);
  void WriteBack();
  void UpdateColliderPoses();
  BodyState* OwnerOf(const ColliderState& c) const;
  void CreateBody(BodyState& b);
  void CheckBodyColliders(BodyState& b);
  void ReadEntityPose(ColliderState& c);
  void ApplyColliderPose(ColliderState& c);

  // --- pairs and events (physics_pairs.cpp) ---
  void FindPairs();
  void TestTriggerPair(ColliderState& a, ColliderState& b);
  void Sweep(ColliderState& mover);
  void CollectContacts();
  // `contact` with its normal pointing from b towards a.
  void AddPair(ColliderState& a, ColliderState& b, bool trigger, const btManifoldPoint* contact = nullptr,
               const btVector3& normalTowardsA = btVector3(0, 0, 0));
  bool WasOverlapping(const ColliderState& a, const ColliderState& b, bool trigger) const;
  void DiffAndDeliver();
  void Deliver(size_t index);
  void DeliverSide(PairEvent kind, ColliderState& self, ColliderState& other, const PairRecord* pair);
  void DrainOwed();
  // A collider leaves: its pairs exit now, its pending events go.
  void ExitAll(ColliderState& c);

  bool MayPair(const ColliderState& a, const ColliderState& b) const;
};

}  // namespace engine
