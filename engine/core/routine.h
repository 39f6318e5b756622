#pragma once
// Stepped routines: functions that wait some seconds of game time, or one frame, and resume.
//
//   Routine Blink() {
//     for (;;) { Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// A routine is a C++20 coroutine. StartRoutine runs it at once up to its first wait; the world's
// RoutineRunner resumes it once its wait is over, in the frame loop's routine phase. A routine
// may await another Routine, which runs to its end before the caller goes on. Coroutine frames
// come from a size-class free list, so a game that keeps starting routines reaches a steady
// state with no heap allocation. A routine holds its owner by a checked reference: once the
// owner is freed the routine is never resumed again (the world also stops an owner's routines
// after its destroy handlers, which may have started some).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/object.h"

namespace engine {

class Component;
struct RoutineSlot;

// Waits this many seconds of game time (scaled by the time scale).
struct WaitSeconds {
  float seconds;
};
// Waits this many seconds of real time, ignoring the time scale.
struct WaitRealSeconds {
  float seconds;
};
// Waits until the next frame.
struct NextFrame {};

struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const RoutineHandle&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
    ~ChildAwaiter();
  };

  struct WaitAwaiter {
    enum class Kind { Seconds, RealSeconds, Frame } kind;
    float seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Handle parent;
    RoutineSlot* slot = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(WaitSeconds w) { return {WaitAwaiter::Kind::Seconds, w.seconds}; }
    WaitAwaiter await_transform(WaitRealSeconds w) {
      return {WaitAwaiter::Kind::RealSeconds, w.seconds};
    }
    WaitAwaiter await_transform(NextFrame) { return {WaitAwaiter::Kind::Frame, 0.0f}; }
    ChildAwaiter await_transform(Routine&& child) { return {child.Release()}; }

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.Release()) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// The scheduler entry of one running top-level routine and its awaited children.
struct RoutineSlot {
  enum class Wait { None, Seconds, RealSeconds, Frame };
  Routine::Handle top;
  Routine::Handle current;  // innermost routine of the chain, the one to resume
  Ref<Component> owner;  // empty for a routine without one
  bool hasOwner = false;
  class RoutineRunner* runner = nullptr;
  Wait wait = Wait::None;
  double wakeAt = 0;       // game or real time, by wait kind
  uint64_t wakeFrame = 0;  // never resumed in the frame it suspended in
  uint32_t generation = 1;
  uint32_t nextFree = 0;
  bool inUse = false;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

class RoutineRunner {
 public:
  // Ready for kPreparedSlots routines at once, and the runtime's frame pool for as many frames
  // of each size class up to kPreparedFrameBytes, so starting routines in play allocates
  // nothing until more run at once than that.
  RoutineRunner();
  ~RoutineRunner();
  static constexpr uint32_t kPreparedSlots = 256;
  static constexpr std::size_t kPreparedFrameBytes = 512;
  static constexpr std::size_t kPreparedFramesPerClass = 32;
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine up to its first wait; returns an empty handle if it finished already.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return running_; }

  // The clocks that waits started now are measured against.
  void SetClock(double gameTime, double realTime, uint64_t frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = frame;
  }
  // Resumes every routine whose wait is over.
  void Step(double gameTime, double realTime, uint64_t frame);

  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  uint64_t Frame() const { return frame_; }

  // Runtime-wide pool of coroutine frames.
  static void* AllocateFrame(std::size_t size);
  static void FreeFrame(void* p, std::size_t size) noexcept;

 private:
  friend struct Routine::WaitAwaiter;
  void Resume(RoutineSlot& slot);
  void Release(RoutineSlot& slot);
  RoutineSlot* Find(RoutineHandle handle);

  std::deque<RoutineSlot> slots_{RoutineSlot{}};  // slot 0 unused, so handles are never 0
  std::vector<uint32_t> active_;                   // indices in start order
  uint32_t freeHead_ = 0;
  size_t running_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
