#pragma once
// Tweens: values that move from where they are to a target over time, on game time.
//
// Usage (game code):
//
//   Tweens& tweens = Tweens::Of(world());                 // the world's tween manager
//   tweens.MoveX(transform(), 3.0f, 0.5f)                 // world X to 3 over 0.5 s
//       .SetEase(EaseType::OutBack)
//       .OnComplete([this] { entity().SetActive(false); });
//   tweens.Scale(panel, 0.0f, 0.2f);                      // uniform local scale, default ease
//   tweens.LocalJump(item, slot.LocalPosition(), 2.0f, 1, 0.4f);   // arc in the parent's space
//   tweens.Turn(mesh, {0, 360, 0}, 0.8f)                  // +360° about world up, twice
//       .SetEase(EaseType::Linear).SetLoops(2, LoopType::Incremental);
//   tweens.Float(1.0f, 0.0f, 1.0f, [this](float w) { SetTrailWidth(w); }).SetTarget(this);
//   tweens.To<glm::vec2>([rt] { return rt->AnchoredPosition(); },      // any getter/setter:
//                        [rt](glm::vec2 p) { rt->SetAnchoredPosition(p); },  // UI, colours...
//                        {-30, 0}, 0.5f).SetTarget(rt);
//   tweens.KillAll(&entity());                            // every tween on that target
//
// Every maker returns a Tween handle (tween.h) for the fluent settings: ease, loops (restart,
// yoyo, incremental), relative end value, delay, target, per-step and completion callbacks,
// kill. A tween without an ease set uses DefaultEase() as it was when the tween was made.
// Give a tween whose setter or callbacks touch an object that object as its target
// (SetTarget): the tween then ends quietly when the object is destroyed. Callbacks may capture
// up to 48 bytes, a getter and setter 64 together (a larger capture does not compile: capture
// a pointer instead).
//
// How it works: the manager of a world steps in the frame's Tweens phase (frame_loop.h) with
// the frame's game time. Records live in a pool of fixed-size chunks that only grows when more
// tweens run at once than ever before; callbacks, getters and setters are kept inline in the
// record (inline_function.h), so making, running and finishing tweens in steady play does not
// allocate. A tween reads its start value at its first step, not when it is made, so a tween of
// duration 0 is applied at the next step and chains made in completion callbacks start where
// the previous tween ended. Tweens step in the order they were made; one made during a step
// waits for the next step. Records of finished tweens are recycled after the step, never during
// a callback, so a callback may kill, complete or start any tween, its own included.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/color.h"
#include "core/object.h"
#include "tween/ease.h"
#include "tween/tween.h"
#include "tween/tween_record.h"

namespace engine {

class Transform;
class World;

class Tweens {
 public:
  // A stand-alone manager, stepped by hand (tests, tools). Game code uses Of(world).
  explicit Tweens(size_t capacity = 256);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The manager of `world`, made on first use and stepped by the world's frame loop from then
  // on; it lives as long as the world.
  static Tweens& Of(World& world);

  // The ease of tweens that set none. Project-wide; the game leaves it as it is.
  static EaseType DefaultEase();
  static void SetDefaultEase(EaseType ease);

  // Advances every running tween by `seconds` of game time.
  void Step(float seconds);

  size_t ActiveCount() const { return activeCount_; }
  size_t Capacity() const { return chunks_.size() * kChunkSize; }
  // Makes room for `count` tweens at once, so that none of them allocates when made.
  void Reserve(size_t count);

  // Kills every tween whose target is `target` (for a Transform: its entity). Returns how many.
  int KillAll(const Object* target, bool complete = false);
  int KillAll(const Transform& transform, bool complete = false);
  int KillEverything(bool complete = false);

  // --- any value, through a getter and a setter ---
  // T is float, glm::vec2, glm::vec3, glm::vec4, Color or glm::quat (shortest-arc rotation).
  template <TweenableValue T, class Get, class Set>
  Tween To(Get&& get, Set&& set, const T& end, float duration) {
    TweenRecord* r = nullptr;
    Tween t = Make(TweenValue<T>::kKind, PathFor<T>(), TweenValue<T>::Pack(end), duration, &r);
    r->access.template Emplace<T>(std::forward<Get>(get), std::forward<Set>(set));
    return t;
  }
  // From a given start value to an end value; `set` receives each value.
  template <TweenableValue T, class Set>
  Tween FromTo(const T& from, const T& to, float duration, Set&& set) {
    TweenRecord* r = nullptr;
    Tween t = Make(TweenValue<T>::kKind, PathFor<T>(), TweenValue<T>::Pack(to), duration, &r);
    r->origin = TweenValue<T>::Pack(from);
    r->hasFrom = true;
    r->access.template EmplaceSetter<T>(std::forward<Set>(set));
    return t;
  }
  template <class Set>
  Tween Float(float from, float to, float duration, Set&& set) {
    return FromTo<float>(from, to, duration, std::forward<Set>(set));
  }
  // The alpha of a colour reached through a getter and setter; the other channels stay.
  template <class Get, class Set>
  Tween Fade(Get get, Set set, float alpha, float duration) {
    return To<float>([get] { return static_cast<Color>(get()).a; },
                     [get, set](float a) {
                       Color c = get();
                       c.a = a;
                       set(c);
                     },
                     alpha, duration);
  }

  // --- transforms (target: the transform's entity) ---
  Tween Move(Transform& t, const glm::vec3& world, float duration);
  Tween MoveX(Transform& t, float x, float duration);
  Tween MoveY(Transform& t, float y, float duration);
  Tween MoveZ(Transform& t, float z, float duration);
  Tween LocalMove(Transform& t, const glm::vec3& local, float duration);
  Tween LocalMoveX(Transform& t, float x, float duration);
  Tween LocalMoveY(Transform& t, float y, float duration);
  Tween LocalMoveZ(Transform& t, float z, float duration);

  // To an orientation, along the shortest arc.
  Tween Rotate(Transform& t, const glm::quat& world, float duration);
  Tween RotateEuler(Transform& t, const glm::vec3& worldDegrees, float duration);
  Tween LocalRotate(Transform& t, const glm::quat& local, float duration);
  Tween LocalRotateEuler(Transform& t, const glm::vec3& localDegrees, float duration);
  // To face a world point from where the transform stands now (forward +Z, `up` kept up).
  Tween LookAt(Transform& t, const glm::vec3& worldPoint, float duration,
               const glm::vec3& up = glm::vec3(0, 1, 0));
  // By Euler degrees about the world axes (Turn) or the parent's axes (LocalTurn), any amount:
  // {0, 720, 0} makes two full turns.
  Tween Turn(Transform& t, const glm::vec3& degrees, float duration);
  Tween LocalTurn(Transform& t, const glm::vec3& degrees, float duration);

  // Local scale.
  Tween Scale(Transform& t, float uniform, float duration);
  Tween Scale(Transform& t, const glm::vec3& scale, float duration);
  Tween ScaleX(Transform& t, float x, float duration);
  Tween ScaleY(Transform& t, float y, float duration);
  Tween ScaleZ(Transform& t, float z, float duration);

  // To a position along `jumps` arcs, each rising `height` above the straight path (world up,
  // or the parent's up for LocalJump).
  Tween Jump(Transform& t, const glm::vec3& world, float height, int jumps, float duration);
  Tween LocalJump(Transform& t, const glm::vec3& local, float height, int jumps, float duration);

 private:
  friend class Tween;
  static constexpr uint32_t kChunkShift = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkShift;

  template <class T>
  static constexpr TweenPath PathFor() {
    return TweenValue<T>::kKind == TweenValueKind::Rotation ? TweenPath::Slerp : TweenPath::Lerp;
  }

  Tween Make(TweenValueKind kind, TweenPath path, const glm::vec4& end, float duration,
             TweenRecord** out);
  TweenRecord& At(uint32_t index) { return chunks_[index >> kChunkShift][index & (kChunkSize - 1)]; }
  TweenRecord* Find(uint32_t index, uint32_t generation);
  void Grow();
  void Recycle();
  void StepRecord(TweenRecord& r, float seconds);
  void Finish(TweenRecord& r, bool complete);
  void MarkDead(TweenRecord& r);
  void ApplyLoop(TweenRecord& r, int32_t loop, float progress);
  void Call(TweenCallback& callback);
  bool IsRunning(const TweenCallback& callback) const;

  std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
  std::vector<uint32_t> order_;  // live and dead-but-not-recycled records, in creation order
  std::vector<uint32_t> free_;
  size_t activeCount_ = 0;
  size_t deadInOrder_ = 0;
  int busy_ = 0;  // > 0 while stepping or inside a callback: no recycling then
  struct RunningCallback {
    TweenCallback* callback;
    RunningCallback* outer;
  };
  RunningCallback* running_ = nullptr;  // the callbacks being run, innermost first
};

}  // namespace engine
