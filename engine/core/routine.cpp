/*
 * Runs coroutines that pause and go on in later frames, each tracked by a slot that names its
 * outermost coroutine and the one to resume next. Start runs a routine up to its first wait, which
 * records a wake condition in the slot, and Step resumes those that are due. Awaiting a child
 * points the slot at the child, and finishing points it back at the parent. A routine that ends or
 * is stopped while running is only flagged; Resume releases it after control returns. Coroutine
 * frames come from free lists by size that all runners share.
 */
#include "core/routine.h"

#include <array>
#include <exception>
#include <new>

#include "core/component.h"
#include "core/log.h"

namespace engine {
namespace {
// Size classes of 64 bytes up to 4 KiB; larger frames use the global heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;
// Written over the start of a freed block, so the lists need no memory of their own.
struct FreeNode {
  FreeNode* next;
};
std::array<FreeNode*, kClasses>& FreeLists() {
  static std::array<FreeNode*, kClasses> lists{};
  return lists;
}
// Rounds up: 64 bytes give class 1 and 65 give class 2.
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }
}  // namespace

void* RoutineRunner::AllocateFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  // Class 63 is the last one pooled, so a frame of 4032 bytes uses the lists and one of 4033 the
  // global heap.
  if (c >= kClasses) return ::operator new(size);
  FreeNode*& head = FreeLists()[c];
  if (head) {
    FreeNode* node = head;
    head = node->next;
    return node;
  }
  // Allocates the full class size rather than the size asked for, because the block may later
  // serve a bigger frame of the same class.
  return ::operator new(c * kClassBytes);
}

// The size must be the one given to AllocateFrame, as it alone decides between a list and the
// heap.
void RoutineRunner::FreeFrame(void* p, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* node = static_cast<FreeNode*>(p);
  node->next = FreeLists()[c];
  FreeLists()[c] = node;
}

void* Routine::promise_type::operator new(std::size_t size) { return RoutineRunner::AllocateFrame(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  RoutineRunner::FreeFrame(p, size);
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrows the exception in flight so that the handlers below can tell its type and log its
    // text.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("stepped routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("stepped routine stopped by an unknown exception");
  }
  // Ends the whole routine: with this set, a failed child does not hand control back to its
  // parent, and Resume releases the slot.
  if (slot) slot->stopRequested = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.Release();
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  RoutineSlot* slot = p.slot;
  if (p.parent && slot && !slot->stopRequested) {
    slot->current = p.parent;
    return p.parent;  // the caller goes on; its ChildAwaiter frees this frame
  }
  // Only the outermost coroutine finishes the slot. Its frame is still in use here, so it is
  // flagged for Resume to free.
  if (slot && !p.parent) slot->finished = true;
  // Nothing more to run, so control returns to whoever called resume.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  cp.parent = parent;
  cp.slot = parent.promise().slot;
  // While the child waits, Step has to resume the child and not the parent that awaits it.
  if (cp.slot) cp.slot->current = child;
  return child;
}

// Destroying a parent suspended on a child destroys this awaiter too, so freeing the outermost
// frame frees the whole chain.
Routine::ChildAwaiter::~ChildAwaiter() {
  if (child) child.destroy();
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
  RoutineSlot* slot = h.promise().slot;
  if (!slot) return;
  RoutineRunner& r = *slot->runner;
  // Even a wait of zero seconds lasts until a later frame: one begun while frame_ is 10 resumes at
  // 11 or after.
  slot->wakeFrame = r.frame_ + 1;
  switch (kind) {
    case Kind::Seconds:
      slot->wait = RoutineSlot::Wait::Seconds;
      slot->wakeAt = r.gameTime_ + seconds;
      break;
    case Kind::RealSeconds:
      slot->wait = RoutineSlot::Wait::RealSeconds;
      slot->wakeAt = r.realTime_ + seconds;
      break;
    case Kind::Frame:
      slot->wait = RoutineSlot::Wait::Frame;
      break;
  }
}

RoutineRunner::RoutineRunner() {
  // Slots 1..kPreparedSlots on the free list, lowest first.
  for (uint32_t i = 1; i <= kPreparedSlots; ++i) slots_.emplace_back().nextFree = i < kPreparedSlots ? i + 1 : 0;
  freeHead_ = 1;
  active_.reserve(kPreparedSlots);
  // The frame pool is shared by every runner: filled once.
  static const bool filled = [] {
    for (std::size_t c = 1; c * kClassBytes <= kPreparedFrameBytes; ++c) {
      for (std::size_t i = 0; i < kPreparedFramesPerClass; ++i) {
        auto* node = static_cast<FreeNode*>(::operator new(c * kClassBytes));
        node->next = FreeLists()[c];
        FreeLists()[c] = node;
      }
    }
    return true;
  }();
  (void)filled;
}

RoutineRunner::~RoutineRunner() {
  for (RoutineSlot& slot : slots_) {
    if (slot.inUse && slot.top) slot.top.destroy();
  }
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t index;
  if (freeHead_ != 0) {
    index = freeHead_;
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  RoutineSlot& slot = slots_[index];
  // Carried over the reset below, since going back to the default could make an old handle match
  // the new routine.
  const uint32_t generation = slot.generation;
  slot = RoutineSlot{};
  slot.generation = generation;
  slot.top = h;
  slot.current = h;
  slot.owner.Reset(owner);
  slot.hasOwner = owner != nullptr;
  // Lets StopAllOf return at once for components that never started a routine.
  if (owner) owner->ownedRoutine_ = true;
  slot.runner = this;
  slot.inUse = true;
  // The coroutine keeps this raw pointer, so the slot must stay at its address while other slots
  // are added.
  h.promise().slot = &slot;
  active_.push_back(index);
  ++running_;
  // Made before resuming, because a routine that ends without waiting is released inside Resume;
  // the check below then returns an empty handle.
  RoutineHandle handle{index, generation};
  Resume(slot);
  return IsRunning(handle) ? handle : RoutineHandle{};
}

RoutineSlot* RoutineRunner::Find(RoutineHandle handle) {
  if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
  RoutineSlot& slot = slots_[handle.index];
  return (slot.inUse && slot.generation == handle.generation) ? &slot : nullptr;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return const_cast<RoutineRunner*>(this)->Find(handle) != nullptr;
}

void RoutineRunner::Resume(RoutineSlot& slot) {
  slot.wait = RoutineSlot::Wait::None;
  // While this is set, Release only records the request, so a routine can stop itself without its
  // frame being destroyed under it.
  slot.running = true;
  slot.current.resume();
  slot.running = false;
  if (slot.finished || slot.stopRequested) Release(slot);
}

void RoutineRunner::Release(RoutineSlot& slot) {
  if (!slot.inUse) return;
  if (slot.running) {
    slot.stopRequested = true;  // freed once it suspends
    return;
  }
  if (slot.top) slot.top.destroy();  // destroys awaited children with it
  const uint32_t index = static_cast<uint32_t>(&slot - &slots_[0]);
  (void)index;
  slot.top = {};
  slot.current = {};
  slot.inUse = false;
  slot.owner.Reset();
  // Handles to the ended routine stop matching in Find; 0 is skipped on wrap-around.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  --running_;
  // The index goes back on the free list in Step, after it has left active_.
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (RoutineSlot* slot = Find(handle)) Release(*slot);
}

void RoutineRunner::StopAllOf(const Component* owner) {
  if (!owner || !owner->ownedRoutine_) return;
  for (uint32_t index : active_) {
    RoutineSlot& slot = slots_[index];
    // Release itself leaves active_ unchanged, so the loop can carry on over it.
    if (slot.inUse && slot.owner.Get() == owner) Release(slot);
  }
}

void RoutineRunner::Step(double gameTime, double realTime, uint64_t frame) {
  gameTime_ = gameTime;
  realTime_ = realTime;
  frame_ = frame;
  // Routines started during this pass were run up to their first wait already.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineSlot& slot = slots_[active_[i]];
    if (!slot.inUse || slot.running) continue;
    // An empty owner reference alone is ambiguous, as routines started without an owner have one
    // too; hasOwner tells them apart.
    if (slot.hasOwner && !slot.owner) {
      Release(slot);  // its owner was freed: resuming would run on freed memory
      continue;
    }
    if (frame < slot.wakeFrame) continue;
    bool due = false;
    switch (slot.wait) {
      case RoutineSlot::Wait::None:
      case RoutineSlot::Wait::Frame: due = true; break;
      case RoutineSlot::Wait::Seconds: due = gameTime >= slot.wakeAt; break;
      case RoutineSlot::Wait::RealSeconds: due = realTime >= slot.wakeAt; break;
    }
    if (due) Resume(slot);
  }
  // Compact the active list and recycle freed slots, keeping start order.
  size_t kept = 0;
  // Covers the whole list, including routines added during the pass above.
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t index = active_[i];
    if (slots_[index].inUse) {
      active_[kept++] = index;
    } else {
      // Recycled only now that the index leaves active_; reused earlier, it would be listed twice
      // and its routine could be stepped twice in a frame.
      slots_[index].nextFree = freeHead_;
      freeHead_ = index;
    }
  }
  active_.resize(kept);
}

}  // namespace engine
