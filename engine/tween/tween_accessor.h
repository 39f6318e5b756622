#pragma once
// The getter and setter of the value one tween drives, kept type-erased inside the tween
// record. The record works on packed glm::vec4 values (tween_value.h); the accessor converts
// to and from the caller's type. The getter is optional: a tween given its start value never
// reads one.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "tween/tween_value.h"

namespace engine {

class TweenAccessor {
 public:
  static constexpr size_t kCapacity = 64;  // getter and setter together

  TweenAccessor() = default;
  TweenAccessor(const TweenAccessor&) = delete;
  TweenAccessor& operator=(const TweenAccessor&) = delete;
  ~TweenAccessor() { Reset(); }

  template <TweenableValue T, class Get, class Set>
  void Emplace(Get&& get, Set&& set) {
    using G = std::decay_t<Get>;
    using S = std::decay_t<Set>;
    struct Pair {
      G get;
      S set;
    };
    Store<Pair>(Pair{std::forward<Get>(get), std::forward<Set>(set)});
    read_ = [](const void* p) -> glm::vec4 {
      return TweenValue<T>::Pack(static_cast<T>(static_cast<const Pair*>(p)->get()));
    };
    write_ = [](void* p, const glm::vec4& v) { static_cast<Pair*>(p)->set(TweenValue<T>::Unpack(v)); };
  }

  template <TweenableValue T, class Set>
  void EmplaceSetter(Set&& set) {
    using S = std::decay_t<Set>;
    Store<S>(S(std::forward<Set>(set)));
    read_ = nullptr;
    write_ = [](void* p, const glm::vec4& v) { (*static_cast<S*>(p))(TweenValue<T>::Unpack(v)); };
  }

  bool CanRead() const { return read_ != nullptr; }
  glm::vec4 Read() const { return read_(buffer_); }
  void Write(const glm::vec4& v) { write_(buffer_, v); }

  void Reset() {
    if (destroy_) destroy_(buffer_);
    destroy_ = nullptr;
    read_ = nullptr;
    write_ = nullptr;
  }

 private:
  template <class D>
  void Store(D&& value) {
    static_assert(sizeof(D) <= kCapacity,
                  "tween getter and setter too large: capture a pointer to the state instead");
    static_assert(alignof(D) <= alignof(std::max_align_t), "getter or setter over-aligned");
    Reset();
    ::new (static_cast<void*>(buffer_)) D(std::move(value));
    if constexpr (std::is_trivially_destructible_v<D>) {
      destroy_ = nullptr;
    } else {
      destroy_ = [](void* p) { static_cast<D*>(p)->~D(); };
    }
  }

  glm::vec4 (*read_)(const void*) = nullptr;
  void (*write_)(void*, const glm::vec4&) = nullptr;
  void (*destroy_)(void*) = nullptr;
  alignas(std::max_align_t) unsigned char buffer_[kCapacity];
};

}  // namespace engine
