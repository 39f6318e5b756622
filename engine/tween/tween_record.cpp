/*
 * Fixes the ends of a tween and computes its value along the path. Startup must run once before
 * Evaluate, because it fills the origin and change that Evaluate reads; a second run on a relative
 * tween would add the origin again. Rotations travel as packed vec4 values and are unpacked here
 * for the arithmetic.
 */
#include "tween/tween_record.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/transform.h"

namespace engine::tween_detail {
namespace {
glm::quat ToQuat(const glm::vec4& v) { return TweenValue<glm::quat>::Unpack(v); }
glm::vec4 FromQuat(const glm::quat& q) { return TweenValue<glm::quat>::Pack(q); }

// Spherical interpolation that keeps going past the ends, so overshooting eases (OutBack,
// elastic) overshoot rotations as well.
glm::quat Slerp(const glm::quat& a, glm::quat b, float t) {
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations would divide by a sine close to 0. This branch also keeps a dot product
  // rounded above 1 away from acos.
  if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * t);
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

// q^n by squaring: endless incremental loops must not get slower with every loop.
glm::quat Power(glm::quat q, int32_t n) {
  glm::quat r(1, 0, 0, 0);
  while (n > 0) {
    // For n = 5 (binary 101) r takes q and then q^4. An n of 0 or less leaves the identity.
    if (n & 1) r = q * r;
    q = glm::normalize(q * q);
    n >>= 1;
  }
  return glm::normalize(r);
}
}  // namespace

void Startup(TweenRecord& r) {
  if (!r.hasFrom && r.access.CanRead()) r.origin = r.access.Read();
  switch (r.path) {
    case TweenPath::Lerp:
    case TweenPath::Jump:
      // With origin 5 and a relative end of 3, to becomes 8 and change 3.
      if (r.relative) r.to = r.origin + r.to;
      r.change = r.to - r.origin;
      break;
    case TweenPath::Slerp: {
      const glm::quat from = glm::normalize(ToQuat(r.origin));
      glm::quat to = glm::normalize(ToQuat(r.to));
      if (r.relative) to = glm::normalize(to * from);
      r.origin = FromQuat(from);
      r.to = FromQuat(to);
      r.change = FromQuat(glm::normalize(to * glm::inverse(from)));
      break;
    }
    case TweenPath::Turn:
      // The end value given is the turn itself; relative or not makes no difference.
      r.change = r.to;
      // Evaluate turns by the degrees in change, so whole revolutions that this orientation cannot
      // show are kept.
      r.to = FromQuat(Transform::QuatFromEuler(glm::vec3(r.change)) * ToQuat(r.origin));
      break;
  }
}

float JumpArc(float e, int32_t jumps) {
  if (!(e > 0) || e >= 1 || jumps <= 0) return 0;
  float phase = e * static_cast<float>(jumps);
  // With 2 jumps, e = 0.25 gives phase 0.5 and height 1; e = 0.5 wraps to phase 0, a landing.
  phase -= std::floor(phase);
  return 4 * phase * (1 - phase);
}

glm::vec4 Evaluate(const TweenRecord& r, float e, int32_t shift) {
  const float s = static_cast<float>(shift);
  switch (r.path) {
    case TweenPath::Lerp:
      return r.origin + r.change * (s + e);
    case TweenPath::Jump: {
      glm::vec4 v = r.origin + r.change * (s + e);
      v.y += r.jumpHeight * JumpArc(e, r.jumpCount);
      return v;
    }
    case TweenPath::Slerp: {
      glm::quat from = ToQuat(r.origin);
      glm::quat to = ToQuat(r.to);
      if (shift > 0) {
        // Moving both ends by change^shift starts this loop where the previous one ended.
        const glm::quat lead = Power(ToQuat(r.change), shift);
        from = lead * from;
        to = lead * to;
      }
      return FromQuat(Slerp(from, to, e));
    }
    case TweenPath::Turn:
      return FromQuat(glm::normalize(Transform::QuatFromEuler(glm::vec3(r.change) * (s + e)) *
                                     ToQuat(r.origin)));
  }
  return r.to;
}

}  // namespace engine::tween_detail
