#pragma once
// Calls of a component's method after a delay, once or at an interval, on game time.
// Entries live in one vector that is reused, so steady scheduling allocates nothing once the
// vector has grown to the peak number of pending calls; room for a race's worth (every racer's
// get-up, respawn and reset at once) is made up front.
#include <cstdint>
#include <vector>

#include "core/component.h"

namespace engine {

class ScheduledCalls {
 public:
  static constexpr size_t kInitialRoom = 256;
  ScheduledCalls() { entries_.reserve(kInitialRoom); }
  void Add(Component* owner, Component::Method method, double due, float interval);
  void Cancel(const Component* owner, Component::Method method);
  void CancelAll(const Component* owner);
  bool Has(const Component* owner, Component::Method method) const;
  bool HasAny(const Component* owner) const;
  size_t PendingCount() const;

  // Runs every call due at `now`. A call scheduled while this runs waits for the next pass.
  void Run(double now);

 private:
  struct Entry {
    Ref<Component> owner;
    Component::Method method = nullptr;
    double due = 0;
    float interval = -1;  // < 0: once
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  bool running_ = false;
};

}  // namespace engine
