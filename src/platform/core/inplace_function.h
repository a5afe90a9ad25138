#pragma once
// InplaceFunction<R(Args...), Bytes>: a callable wrapper like std::function that never allocates.
// The callable is stored in a buffer of `Bytes` bytes inside the wrapper; a callable that does not
// fit (or needs a stricter alignment than max_align_t) does not satisfy the constructor's
// constraint, so a too-large capture is a compile error rather than a hidden heap allocation.
// Capture a pointer to a struct instead of the struct when a callable grows too large.
//
// Stored callables must be copy constructible (the wrapper is copyable) and nothrow move
// constructible. Calling an empty wrapper is a programming error (asserted in debug builds).
// Layout: two function pointers then the buffer, so the default (48 bytes) fills one cache line.
#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <typename Signature, std::size_t Bytes = 48>
class InplaceFunction;

template <typename F, std::size_t Bytes>
concept FitsInBuffer = !std::is_member_pointer_v<F> && sizeof(F) <= Bytes && alignof(F) <= alignof(std::max_align_t) &&
                       std::is_nothrow_move_constructible_v<F> && std::is_copy_constructible_v<F>;

template <typename R, typename... Args, std::size_t Bytes>
class InplaceFunction<R(Args...), Bytes> {
 public:
  static constexpr std::size_t capacity = Bytes;

  InplaceFunction() noexcept = default;
  InplaceFunction(std::nullptr_t) noexcept {}  // NOLINT: implicit like std::function

  template <typename F, typename D = std::decay_t<F>>
  requires(!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...> && FitsInBuffer<D, Bytes>)
      InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
    Emplace<D>(std::forward<F>(f));
  }

  InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(const InplaceFunction& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Clear();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction& operator=(std::nullptr_t) noexcept {
    Clear();
    return *this;
  }
  template <typename F, typename D = std::decay_t<F>>
  requires(!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...> &&
           FitsInBuffer<D, Bytes>) InplaceFunction&
  operator=(F&& f) {
    Clear();
    Emplace<D>(std::forward<F>(f));
    return *this;
  }
  ~InplaceFunction() { Clear(); }

  explicit operator bool() const noexcept { return invoke_ != nullptr; }
  bool operator==(std::nullptr_t) const noexcept { return invoke_ == nullptr; }

  // Const like std::function: a mutable callable may change its own state.
  R operator()(Args... args) const {
    assert(invoke_ && "calling an empty InplaceFunction");
    return invoke_(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }

  void Reset() noexcept { Clear(); }

 private:
  enum class Op { Copy, Move, Destroy };
  using Invoker = R (*)(void*, Args&&...);
  using Manager = void (*)(Op, void* dst, void* src);

  template <typename D>
  static R Invoke(void* obj, Args&&... args) {
    return (*static_cast<D*>(obj))(std::forward<Args>(args)...);
  }
  template <typename D>
  static void Manage(Op op, void* dst, void* src) {
    switch (op) {
      case Op::Copy:
        ::new (dst) D(*static_cast<const D*>(src));
        break;
      case Op::Move:
        ::new (dst) D(std::move(*static_cast<D*>(src)));
        static_cast<D*>(src)->~D();
        break;
      case Op::Destroy:
        static_cast<D*>(dst)->~D();
        break;
    }
  }

  template <typename D, typename F>
  void Emplace(F&& f) {
    if constexpr (std::is_pointer_v<D>) {
      if (f == nullptr) return;
    }
    ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
    invoke_ = &Invoke<D>;
    if constexpr (!(std::is_trivially_copy_constructible_v<D> && std::is_trivially_destructible_v<D>)) {
      manage_ = &Manage<D>;
    }
  }
  void Clear() noexcept {
    if (manage_) manage_(Op::Destroy, buffer_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }
  void CopyFrom(const InplaceFunction& other) {
    if (!other.invoke_) return;
    if (other.manage_) {
      other.manage_(Op::Copy, buffer_, const_cast<unsigned char*>(other.buffer_));
    } else {
      std::memcpy(buffer_, other.buffer_, Bytes);
    }
    invoke_ = other.invoke_;
    manage_ = other.manage_;
  }
  void MoveFrom(InplaceFunction& other) noexcept {
    if (!other.invoke_) return;
    if (other.manage_) {
      other.manage_(Op::Move, buffer_, other.buffer_);
    } else {
      std::memcpy(buffer_, other.buffer_, Bytes);
    }
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  Invoker invoke_ = nullptr;
  Manager manage_ = nullptr;  // null for trivially copyable callables: copied with memcpy
  alignas(std::max_align_t) unsigned char buffer_[Bytes];
};

}  // namespace platform
