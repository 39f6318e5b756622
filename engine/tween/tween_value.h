#pragma once
// The value types a tween can drive, packed into one glm::vec4 so that every tween record has
// the same layout: float in x, vec2 in xy, vec3 in xyz, colours as rgba, quaternions as xyzw.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/color.h"

namespace engine {

enum class TweenValueKind : unsigned char { Float, Vec2, Vec3, Vec4, Rotation };

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr TweenValueKind kKind = TweenValueKind::Float;
  static glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<glm::vec2> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec2;
  static glm::vec4 Pack(const glm::vec2& v) { return {v, 0, 0}; }
  static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec3;
  static glm::vec4 Pack(const glm::vec3& v) { return {v, 0}; }
  static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::vec4> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec4;
  static glm::vec4 Pack(const glm::vec4& v) { return v; }
  static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct TweenValue<Color> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec4;
  static glm::vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static Color Unpack(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct TweenValue<glm::quat> {
  static constexpr TweenValueKind kKind = TweenValueKind::Rotation;
  static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

template <class T>
concept TweenableValue = requires { TweenValue<T>::kKind; };

}  // namespace engine
