/*
 * Turns a tween's linear progress into an eased fraction. Ease settles the ends first, then picks
 * a closed formula by type; the power and bounce families go through small helpers, and the rest
 * are written in place. Where an InOut curve is split in two, both halves must meet at 0.5 when t
 * is 0.5, or the value would jump mid-tween. No state is kept between calls.
 */
#include "tween/ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;          // gives the classic 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float x, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
float InOutPow(float t, int n) {
  // For n = 3 and t = 0.5 the first half gives 4 * 0.125 and the second 1 - 1 / 2, so they join at
  // 0.5.
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

float OutBounce(float t) {
  // n is d squared, so the first parabola reaches 1 at t = 1/d. Each later arc is centred and
  // raised to touch 1 at its edges: the second dips to 0.75 at t = 1.5/d.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Ease(EaseType type, float t) {
  // Some formulas miss the ends: InExpo would give 2^-10, about 0.001, at t = 0.
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InSine: return 1 - std::cos(t * kPi / 2);
    case EaseType::OutSine: return std::sin(t * kPi / 2);
    case EaseType::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case EaseType::InQuad: return InPow(t, 2);
    case EaseType::OutQuad: return OutPow(t, 2);
    case EaseType::InOutQuad: return InOutPow(t, 2);
    case EaseType::InCubic: return InPow(t, 3);
    case EaseType::OutCubic: return OutPow(t, 3);
    case EaseType::InOutCubic: return InOutPow(t, 3);
    case EaseType::InQuart: return InPow(t, 4);
    case EaseType::OutQuart: return OutPow(t, 4);
    case EaseType::InOutQuart: return InOutPow(t, 4);
    case EaseType::InQuint: return InPow(t, 5);
    case EaseType::OutQuint: return OutPow(t, 5);
    case EaseType::InOutQuint: return InOutPow(t, 5);
    case EaseType::InExpo: return std::exp2(10 * t - 10);
    case EaseType::OutExpo: return 1 - std::exp2(-10 * t);
    case EaseType::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case EaseType::InCirc: return 1 - std::sqrt(1 - t * t);
    case EaseType::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case EaseType::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case EaseType::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case EaseType::InOutElastic: {
      // One sine serves both halves: at t = 0.5 it is -1, and each half then gives 0.5.
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : (std::exp2(-20 * t + 10) * s) / 2 + 1;
    }
    case EaseType::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case EaseType::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case EaseType::InOutBack: {
      const float u = 2 * t;
      return t < 0.5f ? (u * u * ((kBackInOut + 1) * u - kBackInOut)) / 2
                      : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
    }
    case EaseType::InBounce: return 1 - OutBounce(1 - t);
    case EaseType::OutBounce: return OutBounce(t);
    case EaseType::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the enumerators, which eases linearly.
  return t;
}

}  // namespace engine
