#pragma once
// A move-only callable kept inside a fixed buffer: never allocates. Tween callbacks, getters
// and setters live in pooled records, so steady play must not touch the heap for them. A
// callable larger than the buffer is a compile error (capture a pointer to the state instead).
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: implicit, so lambdas pass straight in
    Emplace<D>(std::forward<F>(f));
  }

  InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  void Reset() {
    if (manage_) manage_(Op::Destroy, buffer_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  R operator()(Args... args) const {
    return invoke_(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }

 private:
  enum class Op { Move, Destroy };

  template <class D, class F>
  void Emplace(F&& f) {
    static_assert(sizeof(D) <= Capacity,
                  "callable too large for a tween record: capture a pointer to the state instead");
    static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<D>, "callable must move without throwing");
    ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
    invoke_ = [](void* p, Args... args) -> R {
      return (*static_cast<D*>(p))(std::forward<Args>(args)...);
    };
    if constexpr (std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>) {
      manage_ = nullptr;  // copied bytewise, nothing to destroy
    } else {
      manage_ = [](Op op, void* self, void* from) {
        if (op == Op::Move) {
          ::new (self) D(std::move(*static_cast<D*>(from)));
          static_cast<D*>(from)->~D();
        } else {
          static_cast<D*>(self)->~D();
        }
      };
    }
  }

  void MoveFrom(InlineFunction& other) {
    if (!other.invoke_) return;
    if (other.manage_) {
      other.manage_(Op::Move, buffer_, other.buffer_);
    } else {
      for (size_t i = 0; i < Capacity; ++i) buffer_[i] = other.buffer_[i];
    }
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  // The pointers first: testing for a callable touches only the start of the object.
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(Op, void*, void*) = nullptr;
  alignas(std::max_align_t) unsigned char buffer_[Capacity];
};

}  // namespace engine
