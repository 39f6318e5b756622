#pragma once
// Static events: subscribers are raised in subscription order. A raise works on the list as it
// was when it began, with two exceptions that keep it from calling what is gone: a subscriber
// removed during the raise is skipped, and so is a subscriber bound to an entity or component
// (anything derived from Object) that has been freed. Subscribers added during a raise are first
// called by the next one.
//
// A subscriber is a Delegate; two delegates bound to the same object and the same method are the
// same subscriber (subscribing twice adds it twice, as a designer would expect of a multicast
// event, and unsubscribing removes the last one added).
//
// How: one vector of entries. While a raise runs, unsubscribing only marks an entry removed and
// subscribing appends; the outermost raise drops the marked entries when it ends. So subscribing
// and unsubscribing allocate nothing once the vector has reached its peak size, which matters
// for pooled pieces and pickups that subscribe and unsubscribe all game long. The first raise
// makes a small shared flag that the event clears when it goes, so that a raise whose
// subscriber destroyed the event's owner stops without touching it.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/object.h"

namespace engine {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
 public:
  Delegate() = default;

  // Bound to a method: Delegate<void(int)>::Bind<&Counter::Add>(counter). An Object-derived
  // target is held by its handle too: once freed, the delegate does nothing.
  template <auto Method, class T>
  static Delegate Bind(T* object) {
    Delegate d;
    d.object_ = object;
    if constexpr (std::is_base_of_v<Object, T>) {
      if (object) d.handle_ = static_cast<const Object*>(object)->Id();
    }
    d.thunk_ = [](void* o, const std::function<void(Args...)>*, Args... args) {
      (static_cast<T*>(o)->*Method)(std::forward<Args>(args)...);
    };
    return d;
  }

  // A free function or lambda. Each call makes a distinct subscriber; keep the delegate to
  // unsubscribe it later.
  static Delegate From(std::function<void(Args...)> function) {
    Delegate d;
    d.function_ = std::make_shared<std::function<void(Args...)>>(std::move(function));
    d.object_ = d.function_.get();
    d.thunk_ = [](void*, const std::function<void(Args...)>* f, Args... args) {
      (*f)(std::forward<Args>(args)...);
    };
    return d;
  }

  void operator()(Args... args) const {
    if (thunk_ && TargetAlive()) thunk_(object_, function_.get(), std::forward<Args>(args)...);
  }
  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(const Delegate& other) const {
    return object_ == other.object_ && thunk_ == other.thunk_ && handle_ == other.handle_;
  }
  const void* Target() const { return object_; }
  // False once an Object-derived target has been freed.
  bool TargetAlive() const { return handle_.index == 0 || Object::Lookup(handle_) != nullptr; }

 private:
  using Thunk = void (*)(void*, const std::function<void(Args...)>*, Args...);
  void* object_ = nullptr;
  Thunk thunk_ = nullptr;
  ObjectId handle_;
  std::shared_ptr<std::function<void(Args...)>> function_;
};

template <class... Args>
class Event {
 public:
  using Callback = Delegate<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    // A subscriber destroyed the event's owner during a raise: the raise stops there.
    if (alive_) *alive_ = false;
  }

  // Room for `count` subscribers, and the liveness flag, made now (at load) so that the first
  // subscribes in play allocate nothing.
  void Reserve(size_t count) {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    entries_.reserve(count);
  }

  void Subscribe(const Callback& callback) {
    // The liveness flag is made here, where the list grows anyway (at load, mostly), rather
    // than by the first raise in the middle of play.
    if (!alive_) alive_ = std::make_shared<bool>(true);
    entries_.push_back({callback, false});
  }

  void Unsubscribe(const Callback& callback) {
    for (size_t i = entries_.size(); i-- > 0;) {
      Entry& e = entries_[i];
      if (e.removed || !(e.callback == callback)) continue;
      Remove(i);
      return;
    }
  }

  void Raise(Args... args) const {
    const size_t count = entries_.size();  // those added from here on wait for the next raise
    if (count == 0) return;
    if (!alive_) alive_ = std::make_shared<bool>(true);
    const std::shared_ptr<const bool> alive = alive_;  // outlives the event if a subscriber frees it
    ++raising_;
    struct Leave {
      const Event& event;
      const bool& alive;
      ~Leave() {
        if (alive) event.EndRaise();
      }
    } leave{*this, *alive};
    for (size_t i = 0; i < count; ++i) {
      if (entries_[i].removed) continue;
      if (!entries_[i].callback.TargetAlive()) {
        Remove(i);  // freed without unsubscribing
        continue;
      }
      const Callback call = entries_[i].callback;  // the list may move while it runs
      call(args...);
      if (!*alive) return;
    }
  }

  size_t SubscriberCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.removed ? 0 : 1;
    return n;
  }

  void Clear() {
    if (!raising_) {
      entries_.clear();
      return;
    }
    for (size_t i = 0; i < entries_.size(); ++i) Remove(i);
  }

 private:
  struct Entry {
    Callback callback;
    bool removed;
  };

  void Remove(size_t i) const {
    if (raising_) {
      entries_[i].removed = true;
      hasRemoved_ = true;
    } else {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  void EndRaise() const {
    if (--raising_ > 0 || !hasRemoved_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    hasRemoved_ = false;
  }

  // Raising is const for its callers; the bookkeeping of raises in progress is not.
  mutable std::vector<Entry> entries_;
  mutable int raising_ = 0;  // raises in progress, nested ones included
  mutable bool hasRemoved_ = false;
  mutable std::shared_ptr<bool> alive_;  // made by the first subscribe or raise; false once the event is gone
};

}  // namespace engine
