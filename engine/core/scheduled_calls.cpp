/*
 * Keeps delayed and repeating component calls in one vector, in the order they were added, and
 * fires the due ones in Run. Cancelling only marks an entry, because a called method may cancel or
 * add calls while Run is walking the vector. Run removes the marked entries at its end.
 */
#include "core/scheduled_calls.h"

#include <algorithm>

namespace engine {

// Adding the same method twice makes two entries; both fire, and one Cancel stops both.
void ScheduledCalls::Add(Component* owner, Component::Method method, double due, float interval) {
  Entry e;
  e.owner.Reset(owner);
  e.method = method;
  e.due = due;
  e.interval = interval;
  entries_.push_back(e);
}

void ScheduledCalls::Cancel(const Component* owner, Component::Method method) {
  for (Entry& e : entries_) {
    if (!e.cancelled && e.owner.Get() == owner && e.method == method) e.cancelled = true;
  }
}

void ScheduledCalls::CancelAll(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner.Get() == owner) e.cancelled = true;
  }
}

bool ScheduledCalls::Has(const Component* owner, Component::Method method) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.owner.Get() == owner && e.method == method;
  });
}

bool ScheduledCalls::HasAny(const Component* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner.Get() == owner; });
}

size_t ScheduledCalls::PendingCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

void ScheduledCalls::Run(double now) {
  // A called method that calls Run again gets nothing: an inner pass would erase entries and shift
  // the outer loop's indices.
  if (running_) return;
  running_ = true;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].cancelled) continue;
    Component* owner = entries_[i].owner.Get();
    if (!owner || owner->IsDestroying()) {
      entries_[i].cancelled = true;
      continue;
    }
    if (entries_[i].due > now) continue;
    const Component::Method method = entries_[i].method;
    // A single call is marked before it runs, so its method can schedule itself anew. A repeating
    // one due at 1.0 every 0.5 s, first reached at 3.0, fires once now and once in the next later
    // pass, then keeps its interval.
    if (entries_[i].interval < 0) {
      entries_[i].cancelled = true;
    } else {
      // Catch up at most once per pass; a long frame does not fire a burst.
      entries_[i].due = std::max(entries_[i].due + entries_[i].interval, now - 1e-9);
      if (entries_[i].interval <= 0) entries_[i].due = now + 1e-9;
    }
    (owner->*method)();  // may add entries: index access only from here on
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
  running_ = false;
}

}  // namespace engine
