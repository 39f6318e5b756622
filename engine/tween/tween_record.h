#pragma once
// One tween's state inside the manager's pool. Internal to the tween module: game code holds
// Tween handles (tween.h), never records.
//
// A record starts Pending: its start value is read at its first step (after any delay), so a
// tween made right after another one that sets the same value starts from that value. It then
// runs loop by loop; `loopsDone` counts finished loops and, for incremental loops, how many
// times the change has been added to the origin.
#include <cstdint>

#include "core/object.h"
#include "tween/ease.h"
#include "tween/inline_function.h"
#include "tween/tween_accessor.h"
#include "tween/tween_value.h"

namespace engine {

enum class LoopType : uint8_t {
  Restart,      // every loop runs from the start value to the end value again
  Yoyo,         // odd loops run backwards, from the end value to the start value
  Incremental,  // every loop adds its change again, starting where the previous one ended
};

// How the value moves between its two ends.
enum class TweenPath : uint8_t {
  Lerp,   // straight, per component (floats, vectors, colours)
  Slerp,  // rotation along the shortest arc to a target orientation
  Turn,   // rotation by Euler degrees, beyond 360 if asked: Q(change * eased) * origin
  Jump,   // straight move plus vertical arcs of `jumpHeight`, `jumpCount` of them
};

using TweenCallback = InlineFunction<void(), 48>;

// Fields in the order a step reads them, so that a step touches as few cache lines as it can.
struct TweenRecord {
  enum class State : uint8_t { Free, Pending, Running, Dead };

  uint32_t generation = 1;
  State state = State::Free;
  TweenValueKind kind = TweenValueKind::Float;
  TweenPath path = TweenPath::Lerp;
  EaseType ease = EaseType::Linear;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool hasFrom = false;
  bool hasTarget = false;
  bool hasOnStep = false;  // spares the step a look at the callback's cache line

  int32_t loops = 1;  // -1: forever
  int32_t loopsDone = 0;
  float duration = 0;
  float delay = 0;
  float time = 0;  // within the current loop
  float jumpHeight = 0;
  int32_t jumpCount = 1;

  Ref<Object> target;

  glm::vec4 origin{0.0f};  // start of the first loop
  glm::vec4 change{0.0f};  // Lerp/Jump: to - origin; Turn: Euler degrees; Slerp: to * origin⁻¹
  glm::vec4 to{0.0f};      // end of the first loop (before startup: the target as given)

  TweenAccessor access;
  TweenCallback onStep;
  TweenCallback onComplete;
};

}  // namespace engine
