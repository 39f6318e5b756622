// The transform makers: each one is a getter/setter pair on a Transform, targeted at the
// transform's entity so that the tween stops when the entity goes.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/entity.h"
#include "core/transform.h"
#include "tween/tweens.h"

namespace engine {
namespace {
// One axis of a vector property: reads the whole vector, writes back one component.
struct WorldAxis {
  // Not owned. The makers below target the tween at the transform's entity, which stops it before
  // this pointer could be used after the entity is gone.
  Transform* t;
  int axis;
  float operator()() const { return t->Position()[axis]; }
  void operator()(float v) const {
    // Reads the vector afresh on every write, so a tween on another axis, or game code moving the
    // transform meanwhile, keeps its change.
    glm::vec3 p = t->Position();
    p[axis] = v;
    t->SetPosition(p);
  }
};
// The same getter and setter pair in one type, told apart by their arguments, but on the position
// relative to the parent.
struct LocalAxis {
  Transform* t;
  int axis;
  float operator()() const { return t->LocalPosition()[axis]; }
  void operator()(float v) const {
    glm::vec3 p = t->LocalPosition();
    p[axis] = v;
    t->SetLocalPosition(p);
  }
};
struct ScaleAxis {
  Transform* t;
  int axis;
  float operator()() const { return t->LocalScale()[axis]; }
  void operator()(float v) const {
    // As with the positions, the other two components are written back as they are now, not as
    // they were at the start.
    glm::vec3 s = t->LocalScale();
    s[axis] = v;
    t->SetLocalScale(s);
  }
};

// These helpers return the getter first and the setter second; Bind and the Turn and Jump makers
// rely on that order. The lambdas hold a copy of the pointer, so they may outlive this call.
auto WorldPosition(Transform* t) {
  return std::pair([t] { return t->Position(); }, [t](const glm::vec3& p) { t->SetPosition(p); });
}
auto LocalPosition(Transform* t) {
  return std::pair([t] { return t->LocalPosition(); },
                   [t](const glm::vec3& p) { t->SetLocalPosition(p); });
}
auto WorldRotation(Transform* t) {
  return std::pair([t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); });
}
auto LocalRotation(Transform* t) {
  return std::pair([t] { return t->LocalRotation(); },
                   [t](const glm::quat& q) { t->SetLocalRotation(q); });
}
auto LocalScale(Transform* t) {
  return std::pair([t] { return t->LocalScale(); },
                   [t](const glm::vec3& s) { t->SetLocalScale(s); });
}
// The world rotation whose forward axis (+Z) points along `forward`, as Transform::LookAt turns.
glm::quat FacingRotation(glm::vec3 forward, glm::vec3 up, const glm::quat& fallback) {
  // A vector this short has no usable direction, and normalizing a zero vector would give NaN.
  if (glm::length(forward) < 1e-6f) return fallback;
  forward = glm::normalize(forward);
  // An up vector parallel to forward makes the cross product vanish. Looking straight up with up =
  // (0, 1, 0) gives a dot product of 1, so +Z stands in and right becomes -X.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // The matrix columns are right, up and forward. Forward +Z with up +Y gives right +X and thus
  // the identity rotation.
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

// An infinite jump height times an arc factor of 0 would be NaN and spoil the position; 0 leaves a
// plain move instead.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Callers name T, the type of the value, while Access is deduced because the lambda types have no
// name to write. SetTarget is what ties the captured pointer to the entity's lifetime.
template <class T, class Access>
Tween Bind(Tweens& tweens, Transform& t, Access access, const T& end, float duration) {
  return tweens.To<T>(std::move(access.first), std::move(access.second), end, duration)
      .SetTarget(&t.entity());
}
}  // namespace


Tween Tweens::Move(Transform& t, const glm::vec3& world, float duration) {
  return Bind<glm::vec3>(*this, t, WorldPosition(&t), world, duration);
}
Tween Tweens::MoveX(Transform& t, float x, float duration) {
  // The functor is passed twice, once as getter and once as setter. Axis 0 is x, 1 is y and 2 is z
  // in all the single-axis makers.
  return To<float>(WorldAxis{&t, 0}, WorldAxis{&t, 0}, x, duration).SetTarget(&t.entity());
}
Tween Tweens::MoveY(Transform& t, float y, float duration) {
  return To<float>(WorldAxis{&t, 1}, WorldAxis{&t, 1}, y, duration).SetTarget(&t.entity());
}
Tween Tweens::MoveZ(Transform& t, float z, float duration) {
  return To<float>(WorldAxis{&t, 2}, WorldAxis{&t, 2}, z, duration).SetTarget(&t.entity());
}
Tween Tweens::LocalMove(Transform& t, const glm::vec3& local, float duration) {
  return Bind<glm::vec3>(*this, t, LocalPosition(&t), local, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float x, float duration) {
  return To<float>(LocalAxis{&t, 0}, LocalAxis{&t, 0}, x, duration).SetTarget(&t.entity());
}
Tween Tweens::LocalMoveY(Transform& t, float y, float duration) {
  return To<float>(LocalAxis{&t, 1}, LocalAxis{&t, 1}, y, duration).SetTarget(&t.entity());
}
Tween Tweens::LocalMoveZ(Transform& t, float z, float duration) {
  return To<float>(LocalAxis{&t, 2}, LocalAxis{&t, 2}, z, duration).SetTarget(&t.entity());
}

Tween Tweens::Rotate(Transform& t, const glm::quat& world, float duration) {
  return Bind<glm::quat>(*this, t, WorldRotation(&t), world, duration);
}
// The angles become an orientation here, so 370 degrees ends the same as 10. Use Turn to keep full
// revolutions.
Tween Tweens::RotateEuler(Transform& t, const glm::vec3& worldDegrees, float duration) {
  return Rotate(t, Transform::QuatFromEuler(worldDegrees), duration);
}
Tween Tweens::LocalRotate(Transform& t, const glm::quat& local, float duration) {
  return Bind<glm::quat>(*this, t, LocalRotation(&t), local, duration);
}
Tween Tweens::LocalRotateEuler(Transform& t, const glm::vec3& localDegrees, float duration) {
  return LocalRotate(t, Transform::QuatFromEuler(localDegrees), duration);
}

Tween Tweens::LookAt(Transform& t, const glm::vec3& worldPoint, float duration,
                     const glm::vec3& up) {
  // The direction is worked out now, from the current position, and is not followed: if the
  // transform or the point moves later, the end rotation stays the same. A point at the
  // transform's own position keeps the current rotation as the end.
  return Rotate(t, FacingRotation(worldPoint - t.Position(), up, t.Rotation()), duration);
}

Tween Tweens::Turn(Transform& t, const glm::vec3& degrees, float duration) {
  TweenRecord* r = nullptr;
  // Calls Make directly because the end value is raw Euler degrees, not a packed quaternion;
  // Startup moves them into change. A turn of 720 degrees at eased fraction 0.25 stands at 180.
  Tween tween = Make(TweenValueKind::Rotation, TweenPath::Turn, glm::vec4(degrees, 0), duration, &r);
  auto [get, set] = WorldRotation(&t);
  // The accessor must be in place before the tween's first step, which reads the start rotation
  // through it.
  r->access.Emplace<glm::quat>(get, set);
  return tween.SetTarget(&t.entity());
}
// The turn is multiplied in front of the starting local rotation, so it goes about the parent's
// axes, where Turn uses the world's.
Tween Tweens::LocalTurn(Transform& t, const glm::vec3& degrees, float duration) {
  TweenRecord* r = nullptr;
  Tween tween = Make(TweenValueKind::Rotation, TweenPath::Turn, glm::vec4(degrees, 0), duration, &r);
  auto [get, set] = LocalRotation(&t);
  r->access.Emplace<glm::quat>(get, set);
  return tween.SetTarget(&t.entity());
}

Tween Tweens::Scale(Transform& t, float uniform, float duration) {
  // Spreads the one factor over all three axes, so a scale that was uneven at the start ends even.
  return Scale(t, glm::vec3(uniform), duration);
}
Tween Tweens::Scale(Transform& t, const glm::vec3& scale, float duration) {
  return Bind<glm::vec3>(*this, t, LocalScale(&t), scale, duration);
}
Tween Tweens::ScaleX(Transform& t, float x, float duration) {
  return To<float>(ScaleAxis{&t, 0}, ScaleAxis{&t, 0}, x, duration).SetTarget(&t.entity());
}
Tween Tweens::ScaleY(Transform& t, float y, float duration) {
  return To<float>(ScaleAxis{&t, 1}, ScaleAxis{&t, 1}, y, duration).SetTarget(&t.entity());
}
Tween Tweens::ScaleZ(Transform& t, float z, float duration) {
  return To<float>(ScaleAxis{&t, 2}, ScaleAxis{&t, 2}, z, duration).SetTarget(&t.entity());
}

Tween Tweens::Jump(Transform& t, const glm::vec3& world, float height, int jumps, float duration) {
  TweenRecord* r = nullptr;
  Tween tween = Make(TweenValueKind::Vec3, TweenPath::Jump, glm::vec4(world, 0), duration, &r);
  r->jumpHeight = Finite(height);
  // A count of 0 makes JumpArc return 0, so a negative or zero count gives a straight move. With
  // height 2 and 2 jumps, the value is 2 above the line at eased fraction 0.25 and back on it at
  // 0.5.
  r->jumpCount = std::max(jumps, 0);
  auto [get, set] = WorldPosition(&t);
  r->access.Emplace<glm::vec3>(get, set);
  return tween.SetTarget(&t.entity());
}
Tween Tweens::LocalJump(Transform& t, const glm::vec3& local, float height, int jumps,
                        float duration) {
  TweenRecord* r = nullptr;
  Tween tween = Make(TweenValueKind::Vec3, TweenPath::Jump, glm::vec4(local, 0), duration, &r);
  r->jumpHeight = Finite(height);
  r->jumpCount = std::max(jumps, 0);
  // Evaluate adds the arc to y of whatever position the setter writes, so here the jump rises
  // along the parent's y axis.
  auto [get, set] = LocalPosition(&t);
  r->access.Emplace<glm::vec3>(get, set);
  return tween.SetTarget(&t.entity());
}

}  // namespace engine
