#pragma once
// Static events: subscribers are raised in subscription order. Subscribing or unsubscribing
// replaces the subscriber list as a whole, so a raise in progress works on the list as it was
// when it began. A subscriber is a Delegate; two delegates bound to the same object and the same
// method are the same subscriber (subscribing twice adds it twice, as a designer would expect of
// a multicast event, and unsubscribing removes the last one added).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
 public:
  Delegate() = default;

  // Bound to a method: Delegate<void(int)>::Bind<&Counter::Add>(counter)
  template <auto Method, class T>
  static Delegate Bind(T* object) {
    Delegate d;
    d.object_ = object;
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
    if (thunk_) thunk_(object_, function_.get(), std::forward<Args>(args)...);
  }
  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(const Delegate& other) const {
    return object_ == other.object_ && thunk_ == other.thunk_;
  }
  const void* Target() const { return object_; }

 private:
  using Thunk = void (*)(void*, const std::function<void(Args...)>*, Args...);
  void* object_ = nullptr;
  Thunk thunk_ = nullptr;
  std::shared_ptr<std::function<void(Args...)>> function_;
};

template <class... Args>
class Event {
 public:
  using Callback = Delegate<void(Args...)>;

  void Subscribe(const Callback& callback) {
    auto next = std::make_shared<std::vector<Callback>>(list_ ? *list_ : std::vector<Callback>{});
    next->push_back(callback);
    list_ = std::move(next);
  }

  void Unsubscribe(const Callback& callback) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == callback) {
        auto next = std::make_shared<std::vector<Callback>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
  }

  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Callback>> list = list_;  // the list as it was
    if (!list) return;
    for (const Callback& c : *list) c(args...);
  }

  size_t SubscriberCount() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  std::shared_ptr<const std::vector<Callback>> list_;
};

}  // namespace engine
