#pragma once
// The physics of one engine::World, on Bullet.
//
// What it must do: simulate rigid bodies, and report trigger enter / stay / exit and collision
// enter to components, deterministically, for every kind of pair (static, kinematic, dynamic),
// with entities moved freely by their transforms between steps.
//
// How it works. PhysicsWorld::Of(world) makes the service on first use and hooks it into the
// world's fixed step (FramePhase::PhysicsStep, after every OnPhysicsStep); it goes away with
// the world. Each step:
//   1. Sync: colliders and bodies that changed (enabled, trigger flag, kinematic flag, layer,
//      shape, scale, parent) are rebuilt; kinematic bodies, static colliders and triggers take
//      their entity's pose; a dynamic body whose entity was moved by code is teleported.
//   2. Bullet steps once by the fixed step. Dynamic bodies write their pose back.
//   3. Pairs. Solid contacts come from Bullet's contact manifolds. Trigger overlaps are tested
//      here, pair by pair, for every broadphase pair with a trigger in it (Bullet itself skips
//      static-static and static-kinematic pairs). A collider that moved about its thickness
//      or more since the last step is swept from its old pose to its new one (a shorter move
//      overlaps a thin trigger in one of its two poses); what it swept
//      through counts as overlapped in this step, so fast movers do not pass through thin
//      triggers. Moves longer than TeleportDistance() are teleports and are not swept.
//   4. Events: the sorted pair lists of this step and the last are compared. Exits go first,
//      then enters, then stays (a trigger pair stays in every step it overlaps, its first
//      included), then collision enters; each group ordered by the colliders' creation serials,
//      the lower side first. Each event goes to the live components of the collider's entity
//      and, when different, of its rigid body's entity. Collision enter needs a rigid body on
//      at least one side; triggers pair with anything, static with static included.
// A collider that is disabled, deactivated or destroyed exits its pairs at once (during that
// call), so the other side is never left with an enter without an exit. When a handler does that
// while one of those pairs' events is being handed out, the pair's delivery ends there: the
// components that have not heard that enter, stay or collision enter yet never do, and the exit
// goes only to the components that heard the enter; an exit under way is first told to the rest
// of its side, while both colliders still exist. Colliders of the same
// rigid body (or, when static, of the same entity) never pair. Layers gate every pair through
// the CollisionMatrix read from assets/project.json (collision_matrix.h has the format). The
// centre of mass of a body is its entity's origin.
//
// Drawn poses. Steps come at a fixed rate and frames at their own (at 60 frames a second over
// 0.02 s steps, 10 frames in 60 see no step), so a body drawn at its step pose judders. Its
// transform still holds the last step's pose: that is what game code, queries and the next step
// read, so a headless run with a seed stays reproducible, and code that moves the transform
// between steps teleports the body as before. Only drawing differs: DrawnLocalToWorld gives a
// dynamic body's pose between the poses it went into and came out of the last step with, by
// the frame's remainder of game time towards the next step (Time::FixedStepRemainder), so a
// body is drawn up to one step behind its simulation and never guessed ahead of it; whatever
// hangs below it is carried along. A body moved by code since its last step is drawn where it
// was put, and interpolates on from there after the next step. The two poses live in the body's
// record, so drawing allocates nothing. Kinematic bodies and static colliders are drawn at their
// transforms, which code moves every frame anyway.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "physics/collision_matrix.h"

namespace engine {

class World;
class Entity;
class Collider;
class RigidBody;
struct BodyState;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
};

class PhysicsWorld {
 public:
  // The physics world of `world`, made (and hooked into its frame) on first use.
  static PhysicsWorld& Of(World& world);
  // The physics world of `world` if it has one.
  static PhysicsWorld* Find(const World& world);

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& g);
  const CollisionMatrix& Matrix() const { return matrix_; }
  void SetMatrix(const CollisionMatrix& m);
  // Moves longer than this between two steps are teleports: seen at the new pose, not swept.
  float TeleportDistance() const { return teleportDistance_; }
  void SetTeleportDistance(float d) { teleportDistance_ = d; }

  // The nearest solid (non-trigger) collider on a layer of `layers` hit by a ray, within
  // `maxDistance`. It sees the colliders as the last step left them (one made or moved by code
  // since is seen after the next step), on their entities' layers as they are now.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask layers = kAllLayers) const;

  // The world matrix `entity` is drawn with this frame: its transform's, carried along by the
  // nearest dynamic body at or above it from that body's last step pose to its pose between
  // the last two steps (see the note at the top).
  glm::mat4 DrawnLocalToWorld(const Entity& entity) const;

  // Static, solid, enabled colliders on a layer of `layers`, in world space, for building the
  // navigation mesh: triangles with a flag per triangle telling whether its collider is
  // walkable, and the triangle ranges (first, count) that close a convex solid (boxes, spheres,
  // capsules).
  void CollectStaticGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& indices,
                             std::vector<uint8_t>& walkable,
                             std::vector<std::pair<int, int>>* convexSolids = nullptr,
                             LayerMask layers = kAllLayers) const;

  // One physics step of `dt` seconds (the frame hook calls it with the fixed step).
  void Step(float dt);

  size_t ColliderCount() const;
  size_t BodyCount() const;
  uint64_t StepCount() const { return steps_; }
  // Trigger pairs overlapping after the last step (for tests and debugging).
  size_t TriggerPairCount() const;

  struct Impl;

 private:
  friend class Collider;
  friend class RigidBody;
  explicit PhysicsWorld(World& world);

  void Attach(Collider& c);
  // `silent`: the collider is being freed without its handlers; its pairs go without events.
  void Detach(Collider& c, bool destroying, bool silent = false);
  void Attach(RigidBody& b);
  void Detach(RigidBody& b, bool destroying);
  // Brings one body up to date with its components now (for velocity reads and impulses).
  BodyState* Refresh(RigidBody& b);

  // Reads the matrix from the world's assets folder when that folder has changed.
  void ReadProjectMatrix();

  World& world_;
  std::unique_ptr<Impl> impl_;
  CollisionMatrix matrix_;
  std::filesystem::path matrixFolder_;  // the assets folder the matrix was read from
  float teleportDistance_ = 25.0f;
  uint64_t steps_ = 0;
  uint32_t nextSerial_ = 1;
};

// Registers the physics component types for designer data.
void RegisterPhysicsComponents();

}  // namespace engine
