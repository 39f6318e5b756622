#pragma once
// The placement of an entity: local position, rotation and scale relative to its parent, and
// the world pose derived from the parent chain. World values are computed on demand (the
// hierarchies of this game are shallow); Euler angles are degrees, applied as yaw (Y), then
// pitch (X), then roll (Z).
//
// Pose stamps. Each change to a transform (and each new parent) takes a new stamp from its
// world's counter, which only grows; PoseStamp() is the newest stamp on the way up to the root.
// A reader that keeps the stamp it saw knows the world pose is unchanged while PoseStamp()
// still returns it, without working the pose out: so the physics world passes over the
// thousands of static colliders and sleeping bodies that nobody moved. ChainStamp() does the
// same for changes of parent alone (taken on this transform's own new parent): while it is
// unchanged, the entities above are the same ones, so what was found up there still holds.
// Both remember their last answer with the world's stamp count at the time: while no stamp has
// been taken since, nothing above changed, so the colliders under one racer or one level root
// walk the shared part of their chain once per physics step, not once each.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class Entity;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(owner) {}

  Entity& entity() const { return owner_; }

  // Local pose.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) { SetLocal(localPosition_, p); }
  void SetLocalRotation(const glm::quat& q) { SetLocal(localRotation_, glm::normalize(q)); }
  void SetLocalScale(const glm::vec3& s) { SetLocal(localScale_, s); }
  glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocal(localRotation_, QuatFromEuler(degrees)); }

  // The newest change to this transform or to any above it (see the note at the top).
  uint64_t PoseStamp() const;
  // Marks the pose changed.
  void Touch();
  // The newest change of parent on the way up to the root (see the note at the top).
  uint64_t ChainStamp() const;
  // Marks the parent changed, and with it the pose.
  void TouchChain();
  // Asks the processor to fetch what PoseStamp() reads, ahead of a loop reaching this transform
  // (loops over hundreds of colliders wait on memory, not on arithmetic).
  void PrefetchStamps() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&poseMemoAt_);
  }

  // World pose.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
  }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }

  // Moves by a vector given in the entity's own axes (Self) or in world axes.
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  // Turns by Euler degrees about the entity's own axes (Self) or the world axes.
  void Rotate(const glm::vec3& degrees, Space space = Space::Self);
  // Turns the forward axis (+Z) toward a world point, keeping `worldUp` up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  static glm::vec3 EulerFromQuat(const glm::quat& q);

 private:
  // Setting a value equal to the one held is no change: code that places a still entity every
  // frame leaves its readers nothing to do.
  template <class V>
  void SetLocal(V& slot, const V& value) {
    if (slot == value) return;
    slot = value;
    Touch();
  }

  // Stamps first, beside the owner: a check of an unmoved transform reads nothing else.
  Entity& owner_;
  uint64_t stamp_ = 0;
  // The last PoseStamp() / ChainStamp() answers and the world's stamp count they were worked out at.
  mutable uint64_t poseMemo_ = 0, poseMemoAt_ = ~uint64_t{0};
  uint64_t chainStamp_ = 0;
  mutable uint64_t chainMemo_ = 0, chainMemoAt_ = ~uint64_t{0};
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
