#pragma once
// The arithmetic of tween paths: fixing a tween's ends at its first step, and its value at an
// eased fraction of a loop. Internal to the tween module; inline because every step of every
// tween runs through it.
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/transform.h"
#include "tween/tween_record.h"

namespace engine::tween_detail {
inline glm::quat ToQuat(const glm::vec4& v) { return TweenValue<glm::quat>::Unpack(v); }
inline glm::vec4 FromQuat(const glm::quat& q) { return TweenValue<glm::quat>::Pack(q); }

// Spherical interpolation that keeps going past the ends, so overshooting eases (OutBack,
// elastic) overshoot rotations as well.
inline glm::quat Slerp(const glm::quat& a, glm::quat b, float t) {
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * t);
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

// q^n by squaring: endless incremental loops must not get slower with every loop.
inline glm::quat Power(glm::quat q, int32_t n) {
  glm::quat r(1, 0, 0, 0);
  while (n > 0) {
    if (n & 1) r = q * r;
    q = glm::normalize(q * q);
    n >>= 1;
  }
  return glm::normalize(r);
}

// Transform::QuatFromEuler, with a shortcut for the common turn about one axis.
inline glm::quat TurnBy(const glm::vec3& degrees) {
  const int zeros = (degrees.x == 0) + (degrees.y == 0) + (degrees.z == 0);
  if (zeros < 2) return Transform::QuatFromEuler(degrees);
  const glm::vec3 axis = degrees.x != 0 ? glm::vec3(1, 0, 0)
                         : degrees.z != 0 ? glm::vec3(0, 0, 1)
                                          : glm::vec3(0, 1, 0);
  return glm::angleAxis(glm::radians(degrees.x + degrees.y + degrees.z), axis);
}

// Fixes origin, to and change from the current value (or the given start value).
inline void Startup(TweenRecord& r) {
  if (!r.hasFrom && r.access.CanRead()) r.origin = r.access.Read();
  switch (r.path) {
    case TweenPath::Lerp:
    case TweenPath::Jump:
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
      r.to = FromQuat(TurnBy(glm::vec3(r.change)) * ToQuat(r.origin));
      break;
  }
}

// The vertical offset factor of a jump arc at eased fraction e: 0 at each landing, 1 at apexes.
inline float JumpArc(float e, int32_t jumps) {
  if (!(e > 0) || e >= 1 || jumps <= 0) return 0;
  float phase = e * static_cast<float>(jumps);
  phase -= std::floor(phase);
  return 4 * phase * (1 - phase);
}

// The value at eased fraction `e` of a loop whose origin was shifted `shift` times.
inline glm::vec4 Evaluate(const TweenRecord& r, float e, int32_t shift) {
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
        const glm::quat lead = Power(ToQuat(r.change), shift);
        from = lead * from;
        to = lead * to;
      }
      return FromQuat(Slerp(from, to, e));
    }
    case TweenPath::Turn:
      return FromQuat(glm::normalize(TurnBy(glm::vec3(r.change) * (s + e)) * ToQuat(r.origin)));
  }
  return r.to;
}

}  // namespace engine::tween_detail
