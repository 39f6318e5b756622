/*
 * Steps tweens held in a chunked pool. Make takes an index from free_, fills in the record and
 * appends it to order_; Step walks order_, and StepRecord advances each live record, applies its
 * value and runs its callbacks. A finished or killed record stays in order_ as dead until Recycle
 * returns its index to free_. Handles pair an index with a generation that MarkDead raises, so
 * settings on a stale handle do nothing.
 */
#include "tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/entity.h"
#include "tween/tween_path.h"

namespace engine {
namespace {
EaseType g_defaultEase = EaseType::OutQuad;

bool IsLive(const TweenRecord& r) {
  return r.state == TweenRecord::State::Pending || r.state == TweenRecord::State::Running;
}
// NaN, infinities and negative values become 0, so tween time never runs backwards.
float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }
}  // namespace

Tweens::Tweens(size_t capacity) { Reserve(capacity); }
Tweens::~Tweens() = default;

EaseType Tweens::DefaultEase() { return g_defaultEase; }
void Tweens::SetDefaultEase(EaseType ease) { g_defaultEase = ease; }

void Tweens::Reserve(size_t count) {
  while (Capacity() < count) Grow();
}

void Tweens::Grow() {
  const auto base = static_cast<uint32_t>(Capacity());
  chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
  order_.reserve(Capacity());
  free_.reserve(Capacity());
  // Lowest index on top, so a fresh pool hands out records in memory order.
  for (uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
}

TweenRecord* Tweens::Find(uint32_t index, uint32_t generation) {
  if (index >= Capacity()) return nullptr;
  TweenRecord& r = At(index);
  return (r.generation == generation && IsLive(r)) ? &r : nullptr;
}

Tween Tweens::Make(TweenValueKind kind, TweenPath path, const glm::vec4& end, float duration,
                   TweenRecord** out) {
  // Dead records left by kills between steps are reused before the pool grows; during a step or
  // callback busy_ is above 0, so it grows instead.
  if (free_.empty() && busy_ == 0 && deadInOrder_ > 0) Recycle();
  if (free_.empty()) Grow();
  const uint32_t index = free_.back();
  free_.pop_back();
  TweenRecord& r = At(index);
  r.state = TweenRecord::State::Pending;
  r.kind = kind;
  r.path = path;
  r.ease = g_defaultEase;
  r.loopType = LoopType::Restart;
  r.relative = false;
  r.hasFrom = false;
  r.hasTarget = false;
  r.hasOnStep = false;
  r.loops = 1;
  r.loopsDone = 0;
  r.duration = NonNegative(duration);
  r.delay = 0;
  r.time = 0;
  r.jumpHeight = 0;
  r.jumpCount = 1;
  r.origin = glm::vec4(0.0f);
  r.to = end;
  r.change = glm::vec4(0.0f);
  r.target.Reset();
  order_.push_back(index);
  ++activeCount_;
  *out = &r;
  return Tween(this, index, r.generation);
}

// Leaves the callbacks in place, since StepRecord and Finish run them after this.
void Tweens::MarkDead(TweenRecord& r) {
  r.state = TweenRecord::State::Dead;
  if (++r.generation == 0) r.generation = 1;
  --activeCount_;
  ++deadInOrder_;
}

// Frees the records of finished tweens. Never runs inside a step or a callback: the record of
// the callback that is running must stay intact until it returns.
void Tweens::Recycle() {
  ++busy_;
  size_t kept = 0;
  for (uint32_t index : order_) {
    TweenRecord& r = At(index);
    if (r.state == TweenRecord::State::Dead) {
      r.access.Reset();
      r.onStep.Reset();
      r.onComplete.Reset();
      r.target.Reset();
      r.state = TweenRecord::State::Free;
      free_.push_back(index);
    } else {
      // Compacts in place and keeps creation order: 5, 6, 7 with 6 dead becomes 5, 7.
      order_[kept++] = index;
    }
  }
  order_.resize(kept);
  deadInOrder_ = 0;
  --busy_;
}

void Tweens::Step(float seconds) {
  if (busy_ > 0) return;  // a step from inside a callback would run tweens twice
  seconds = NonNegative(seconds);
  if (deadInOrder_ > 0) Recycle();
  ++busy_;
  const size_t count = order_.size();  // tweens made during this step wait for the next
  for (size_t i = 0; i < count; ++i) {
    // Looked up by position, as a callback that makes a tween appends to order_ and may reallocate
    // it.
    TweenRecord& r = At(order_[i]);
    if (IsLive(r)) StepRecord(r, seconds);
  }
  --busy_;
  if (deadInOrder_ > 0) Recycle();
}

// Runs a callback, remembering which one runs so that it is not replaced from inside itself.
void Tweens::Call(TweenCallback& callback) {
  if (!callback) return;
  // Frames live on the stack and nest: when a completion callback completes a second tween,
  // running_ lists the second's callback, then the first's.
  RunningCallback frame{&callback, running_};
  running_ = &frame;
  callback();
  running_ = frame.outer;
}

bool Tweens::IsRunning(const TweenCallback& callback) const {
  for (const RunningCallback* f = running_; f; f = f->outer) {
    if (f->callback == &callback) return true;
  }
  return false;
}

// A yoyo's odd loops run the same ease curve backwards: loop 1 at progress 0.25 is eased at 0.75.
// For Incremental the loop index is the shift.
void Tweens::ApplyLoop(TweenRecord& r, int32_t loop, float progress) {
  const bool backward = r.loopType == LoopType::Yoyo && (loop & 1) != 0;
  const float e = Ease(r.ease, backward ? 1 - progress : progress);
  const int32_t shift = r.loopType == LoopType::Incremental ? loop : 0;
  r.access.Write(tween_detail::Evaluate(r, e, shift));
}

void Tweens::StepRecord(TweenRecord& r, float seconds) {
  if (r.hasTarget && !r.target.Exists()) {
    MarkDead(r);
    return;
  }
  if (r.delay > 0) {
    r.delay -= seconds;
    if (r.delay > 0) return;
    // Time left after the delay goes to the tween: delay 0.1 with a step of 0.25 leaves 0.15.
    seconds = -r.delay;
    r.delay = 0;
  }
  if (r.state == TweenRecord::State::Pending) {
    tween_detail::Startup(r);
    if (r.state != TweenRecord::State::Pending) return;  // the getter killed it
    r.state = TweenRecord::State::Running;
  }

  constexpr int32_t kMaxLoops = std::numeric_limits<int32_t>::max();
  const bool endless = r.loops < 0;
  int32_t loop;
  float progress;
  if (r.duration <= 0) {
    // Every loop ends at once; an endless one runs a loop per step rather than hanging.
    if (endless) {
      loop = r.loopsDone;
      if (r.loopsDone < kMaxLoops) ++r.loopsDone;
    } else {
      r.loopsDone = r.loops;
      loop = r.loops - 1;
    }
    progress = 1;
  } else {
    r.time += seconds;
    if (r.time >= r.duration) {
      // A long step can pass several loops: with duration 0.5, 3 loops and time 1.3, two loops are
      // counted, time becomes 0.3 and loop 2 shows progress 0.6. The cap by left keeps loopsDone
      // within loops, or within int32_t for an endless tween.
      const double passed = std::max(1.0, std::floor(double(r.time) / r.duration));
      const double left = endless ? double(kMaxLoops - r.loopsDone) : double(r.loops - r.loopsDone);
      const auto loops = static_cast<int32_t>(std::min(passed, left));
      r.loopsDone += loops;
      r.time = static_cast<float>(double(r.time) - double(loops) * r.duration);
      r.time = std::clamp(r.time, 0.0f, r.duration);
    }
    if (!endless && r.loopsDone >= r.loops) {
      // Ends on the last loop at full progress, not at the start of one after it; a yoyo of 2
      // loops ends with loop 1 eased at 0.
      loop = r.loops - 1;
      progress = 1;
    } else {
      loop = r.loopsDone;
      progress = std::min(r.time / r.duration, 1.0f);
    }
  }

  const bool finished = !endless && r.loopsDone >= r.loops;
  ApplyLoop(r, loop, progress);
  if (r.state != TweenRecord::State::Running) return;  // the setter killed it
  if (!finished) {
    if (r.hasOnStep) Call(r.onStep);
    return;
  }
  // Dead before its callbacks run, so its own handle is already stale inside them and a Kill there
  // cannot run them again.
  MarkDead(r);
  Call(r.onStep);
  Call(r.onComplete);
}

// Without complete, or with the target gone, the tween dies where it stands and no callback runs;
// otherwise it jumps to the end of its last loop.
void Tweens::Finish(TweenRecord& r, bool complete) {
  if (!IsLive(r)) return;
  if (!complete || (r.hasTarget && !r.target.Exists())) {
    MarkDead(r);
    return;
  }
  ++busy_;
  // A tween that has not stepped yet needs its startup first; the getter may kill it there, hence
  // the state checks.
  if (r.state == TweenRecord::State::Pending) {
    r.delay = 0;
    tween_detail::Startup(r);
    if (r.state == TweenRecord::State::Pending) r.state = TweenRecord::State::Running;
  }
  if (r.state == TweenRecord::State::Running) {
    // An endless tween has no last loop, so it completes the current one: loopsDone 4 means loop
    // 4, while 3 loops give loop 2.
    const int32_t loop = r.loops > 0 ? r.loops - 1 : r.loopsDone;
    if (r.loops > 0) r.loopsDone = r.loops;
    ApplyLoop(r, loop, 1);
    if (r.state == TweenRecord::State::Running) {
      MarkDead(r);
      Call(r.onStep);
      Call(r.onComplete);
    }
  }
  --busy_;
}

int Tweens::KillAll(const Object* target, bool complete) {
  if (!target) return 0;
  const ObjectId id = target->Id();
  int killed = 0;
  const size_t count = order_.size();  // not the tweens its completion callbacks start
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = At(order_[i]);
    if (IsLive(r) && r.hasTarget && r.target.Id() == id) {
      Finish(r, complete);
      ++killed;
    }
  }
  return killed;
}

int Tweens::KillAll(const Transform& transform, bool complete) {
  return KillAll(&transform.entity(), complete);
}

int Tweens::KillEverything(bool complete) {
  int killed = 0;
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = At(order_[i]);
    if (IsLive(r)) {
      Finish(r, complete);
      ++killed;
    }
  }
  return killed;
}

// ---- handles ------------------------------------------------------------------------------------

TweenRecord* Tween::Record() const { return owner_ ? owner_->Find(index_, generation_) : nullptr; }

Tween Tween::SetEase(EaseType ease) const {
  if (TweenRecord* r = Record()) r->ease = ease;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* r = Record()) {
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
  }
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (TweenRecord* r = Record()) r->relative = relative;
  return *this;
}

// StepRecord counts the delay down before it advances time, so a delay set on a running tween
// pauses it.
Tween Tween::SetDelay(float seconds) const {
  if (TweenRecord* r = Record()) r->delay = NonNegative(seconds);
  return *this;
}

Tween Tween::SetTarget(const Object* target) const {
  if (TweenRecord* r = Record()) {
    r->target.Reset(const_cast<Object*>(target));
    // Tells a tween with no target from one whose target was destroyed; StepRecord ends only the
    // latter.
    r->hasTarget = target != nullptr;
  }
  return *this;
}

Tween Tween::OnStep(TweenCallback callback) const {
  TweenRecord* r = Record();
  // Replacing a callback while it runs would destroy the captures it is using.
  if (r && !owner_->IsRunning(r->onStep)) {
    r->hasOnStep = static_cast<bool>(callback);
    r->onStep = std::move(callback);
  }
  return *this;
}

Tween Tween::OnComplete(TweenCallback callback) const {
  TweenRecord* r = Record();
  if (r && !owner_->IsRunning(r->onComplete)) r->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) const {
  if (TweenRecord* r = Record()) owner_->Finish(*r, complete);
}

// Gives 0 once the tween has finished or been killed, even inside its own completion callback.
int Tween::CompletedLoops() const {
  const TweenRecord* r = Record();
  return r ? r->loopsDone : 0;
}

}  // namespace engine
