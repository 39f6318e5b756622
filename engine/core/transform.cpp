/*
 * Works out world poses by recursing up the parent chain on request, and turns world values given
 * to setters back into local ones through the parent's inverse. A changed local value takes a
 * fresh stamp from the world, and readers compare stamps to skip unchanged poses. The Euler
 * conversions at the end are a pair and must keep the same axis order.
 */
#include "core/transform.h"

#include <algorithm>
#include <cmath>

#include "core/entity.h"
#include "core/world.h"

namespace engine {
namespace {
const Transform* ParentOf(const Transform& t) {
  const Entity* parent = t.entity().Parent();
  return parent ? &parent->transform() : nullptr;
}
// The result lies above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
float Wrap180(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
}  // namespace

uint64_t Transform::PoseStamp() const {
  const uint64_t issued = owner_.world().PoseStampsIssued();
  // With an own stamp of 5 and a parent's of 9 the answer is 9. A stamp taken anywhere in the
  // world ends the memo, even if this chain did not change.
  if (poseMemoAt_ == issued) return poseMemo_;
  uint64_t newest = stamp_;
  if (const Entity* parent = owner_.Parent()) newest = std::max(newest, parent->transform().PoseStamp());
  poseMemo_ = newest;
  poseMemoAt_ = issued;
  return newest;
}

// Children are not visited; they meet the new stamp when their own PoseStamp() walks up.
void Transform::Touch() { stamp_ = owner_.world().NextPoseStamp(); }

uint64_t Transform::ChainStamp() const {
  const uint64_t issued = owner_.world().PoseStampsIssued();
  if (chainMemoAt_ == issued) return chainMemo_;
  uint64_t newest = chainStamp_;
  if (const Entity* parent = owner_.Parent()) newest = std::max(newest, parent->transform().ChainStamp());
  chainMemo_ = newest;
  chainMemoAt_ = issued;
  return newest;
}

// A new parent can move the world pose with the local values unchanged, so both stamps are
// renewed.
void Transform::TouchChain() { stamp_ = chainStamp_ = owner_.world().NextPoseStamp(); }

// Scaling the rotation's columns applies scale first, then rotation, then the offset, the same
// order as TransformPoint.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1.0f);
  return m;
}

glm::mat4 Transform::LocalToWorld() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
  const Transform* parent = ParentOf(*this);
  return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and ignores rotation. A child turned 90 degrees about Z under a parent
// scaled (2, 1, 1) reports 2 on x, though its x axis lies along the parent's unscaled y.
glm::vec3 Transform::LossyScale() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* parent = ParentOf(*this);
  SetLocal(localPosition_, parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* parent = ParentOf(*this);
  SetLocal(localRotation_, glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world));
}

// Point transforms walk the parent chain with each level's scale, rotation and offset rather
// than building (and inverting) 4x4 matrices: exact for any scale, and much cheaper.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down: offset, then rotation, then scale. A scale of nearly
// zero is replaced by 1e-12 to avoid dividing by zero.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  const Transform* parent = ParentOf(*this);
  const glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  glm::vec3 scale = localScale_;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(scale[i]) < 1e-12f) scale[i] = 1e-12f;
  }
  return (glm::inverse(localRotation_) * (inParent - localPosition_)) / scale;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  // Only the rotation is applied, so a Self move keeps its length in world units whatever the
  // scale.
  const glm::vec3 worldDelta = space == Space::Self ? Rotation() * delta : delta;
  SetPosition(Position() + worldDelta);
}

void Transform::Rotate(const glm::vec3& degrees, Space space) {
  const glm::quat turn = QuatFromEuler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the entity's own axes, on the left about the world's.
    SetLocal(localRotation_, glm::normalize(localRotation_ * turn));
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 forward = target - Position();
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  glm::vec3 up = worldUp;
  // Within about 0.8 degrees of the up axis the cross product below nearly vanishes and gives no
  // usable right axis; for the default up, +Z stands in.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  const glm::vec3 trueUp = glm::cross(forward, right);
  glm::mat3 basis(right, trueUp, forward);  // columns: x, y, z axes
  SetRotation(glm::quat_cast(basis));
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  float x, y, z;
  // This term is minus the sine of the pitch. Within about 0.08 degrees of straight up or down,
  // yaw and roll turn about the same line, so roll becomes 0 and yaw takes both: pitch 90, yaw 30,
  // roll 10 comes back as yaw 20.
  if (std::abs(r12) < 0.999999f) {
    x = std::asin(-r12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {Wrap180(d.x), Wrap180(d.y), Wrap180(d.z)};
}

}  // namespace engine
