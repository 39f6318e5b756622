#pragma once
// A handle to one running tween, for setting it up fluently and for stopping it later. Handles
// are small values; copy them freely. A handle whose tween completed or was killed reads as
// inactive and every call on it does nothing, so holding one past its tween's end is safe; a
// handle must not outlive the manager (the world) that made it.
#include <cstdint>

#include "tween/ease.h"
#include "tween/tween_record.h"

namespace engine {

class Object;
class Tweens;

class Tween {
 public:
  Tween() = default;

  // True from creation until the tween completes or is killed.
  bool IsActive() const { return Record() != nullptr; }
  explicit operator bool() const { return IsActive(); }

  Tween SetEase(EaseType ease) const;
  // `loops` runs in all; -1 (any negative) runs forever, 0 counts as 1.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // The end value is an offset from the start value (rotations: a turn applied on top of it).
  Tween SetRelative(bool relative = true) const;
  // Seconds of game time before the tween reads its start value and begins to move.
  Tween SetDelay(float seconds) const;
  // The object whose lifetime bounds the tween: once it is destroyed the tween stops, with no
  // further writes or callbacks; KillAll(target) finds the tween by it. Transform tweens set
  // their entity already.
  Tween SetTarget(const Object* target) const;
  // After every step's write (also the last one). A callback cannot replace itself: setting
  // the callback that is running right now is ignored.
  Tween OnStep(TweenCallback callback) const;
  // Once, after the last step's write and per-step callback.
  Tween OnComplete(TweenCallback callback) const;

  // Stops the tween. With `complete` it first jumps to its end (the end of the current loop
  // for an endless tween) and runs its per-step and completion callbacks.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }

  int CompletedLoops() const;
  bool operator==(const Tween&) const = default;

 private:
  friend class Tweens;
  Tween(Tweens* owner, uint32_t index, uint32_t generation)
      : owner_(owner), index_(index), generation_(generation) {}
  TweenRecord* Record() const;

  Tweens* owner_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
