#pragma once
// Routine: a timed routine written as a C++20 coroutine and owned by the Behaviour that starts it.
//
//   Routine _Blink(SpriteRenderer* sprite) {
//     for (int i = 0; i < 6; ++i) { sprite->SetEnabled(!sprite->enabled()); co_await Seconds{0.2}; }
//   }
//   RoutineHandle blink = StartRoutine(_Blink(sprite));
//
// Starting. Behaviour::StartRoutine runs the routine at once, inside the call, up to its first
// wait; from then on it belongs to that behaviour. A routine that ends without waiting has ended
// when StartRoutine returns, and the handle returned is empty. A behaviour whose object is
// inactive starts nothing (logged as an error), as deactivation would never stop it. A Routine
// object that is never started or awaited is destroyed unrun.
//
// Waits. Once per frame, after Update, RoutineScheduler::Tick resumes every routine whose wait is
// over, in the order the routines were started. A wait begun in frame k (in Update, in the routine
// phase, anywhere) is first checked in the routine phase of frame k+1, so no wait ends in the
// frame in which it began and no routine resumes twice in one phase; routines started during the
// routine phase join it from the next frame.
//   NextFrame{}     the next frame.
//   Frames{n}       n frames later (n <= 1: the next frame).
//   Seconds{t}      game time: start = Time::timeAsDouble when the wait begins; ends in the first
//                   later frame whose Time::timeAsDouble >= start + t. So Seconds{0} waits one
//                   frame, and while game time stands still (time scale 0) the wait does not end.
//                   A NaN t is logged as an error and counts as 0.
//   RealSeconds{t}  the same on Time::unscaledTimeAsDouble; it runs on through pauses.
//   Until{pred}     the first later frame in which pred() is true; pred is called once per frame.
//   While{pred}     the first later frame in which pred() is false.
//   OtherRoutine()  runs the inner routine at once until its first wait; the outer goes on when
//                   the inner ends: at once if it ends without waiting, else within the routine
//                   phase in which it ends. An exception escaping the inner is rethrown at the
//                   outer's co_await.
// Until and While keep the callable by value inside the coroutine frame (capture by reference
// what must be seen changing); an exception thrown by it is thrown out of the co_await.
// Nothing else can be awaited in a Routine (it would not compile).
//
// Stopping. StopRoutine(handle) and StopAllRoutines() destroy the routine's coroutine frames (the
// routine and every routine it is awaiting) without resuming them: the locals' destructors run,
// the code after the wait never does. A routine stopped while it is running (it stopped itself,
// or a routine it started synchronously stopped it) is gone at once for counts and handles; it
// runs on to its next wait and is destroyed there. A handle of a routine that has ended or been
// stopped, or of another behaviour's routine, does nothing. Deactivating or destroying an object
// stops its behaviours' routines; disabling one behaviour does not.
//
// Errors. An exception escaping a routine is logged with Debug::LogError (with its what()) and
// ends that routine; everything else goes on.
//
// Memory. Frames come from FrameAllocator and the scheduler's tables grow to the most routines
// ever alive and are then reused, so a warm game starts, resumes and ends routines without
// touching the heap.
//
// Main thread only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/routines/frame_allocator.h"

namespace platform {

namespace detail {
struct RoutineAwaiter;
enum class WaitKind : uint8_t { Frames, Seconds, RealSeconds, Until, While };
using WaitPredicate = bool (*)(void*);
template <typename W>
concept RoutineWait = std::remove_cvref_t<W>::kIsRoutineWait;
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() noexcept = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // True until the routine is started or awaited, which take its frame over.
  bool valid() const noexcept { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  friend struct detail::RoutineAwaiter;
  explicit Routine(Handle h) noexcept : handle_(h) {}
  void Reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }
  Handle Release() noexcept { return std::exchange(handle_, {}); }

  Handle handle_;
};

namespace detail {
// Records the wait of the routine in `slot`; `leaf` is the coroutine to resume when it is over.
void BeginWait(uint32_t slot, std::coroutine_handle<> leaf, WaitKind kind, int64_t frames, double seconds,
               WaitPredicate pred, void* context) noexcept;
// Rethrows what the predicate of the wait being resumed threw, if anything.
void RethrowWaitFailure();
void LogEscapedException(uint32_t slot, std::exception_ptr e) noexcept;

// Awaiting a routine: the awaiter owns the inner frame, so destroying the outer destroys it too.
struct RoutineAwaiter {
  Routine::Handle inner;
  explicit RoutineAwaiter(Routine::Handle h) noexcept : inner(h) {}
  RoutineAwaiter(RoutineAwaiter&& o) noexcept : inner(std::exchange(o.inner, {})) {}
  RoutineAwaiter& operator=(RoutineAwaiter&&) = delete;
  ~RoutineAwaiter() {
    if (inner) inner.destroy();
  }
  bool await_ready() const noexcept { return !inner; }
  inline std::coroutine_handle<> await_suspend(Routine::Handle outer) noexcept;
  inline void await_resume();
};
}  // namespace detail

struct Routine::promise_type {
  uint32_t slot = UINT32_MAX;    // scheduler slot of the routine chain this frame belongs to
  Handle continuation;           // the routine awaiting this one, if any
  std::exception_ptr exception;  // escaped this frame; rethrown into `continuation`

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      if (Handle c = h.promise().continuation) return c;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept {
    if (continuation)
      exception = std::current_exception();
    else
      detail::LogEscapedException(slot, std::current_exception());
  }

  template <detail::RoutineWait W>
  std::remove_cvref_t<W> await_transform(W&& wait) {
    return std::forward<W>(wait);
  }
  detail::RoutineAwaiter await_transform(Routine&& inner) noexcept { return detail::RoutineAwaiter(inner.Release()); }
  // Awaiting consumes the routine: write co_await std::move(r).
  void await_transform(Routine& inner) = delete;

  static void* operator new(std::size_t size) { return FrameAllocator::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { FrameAllocator::Free(p, size); }
};

std::coroutine_handle<> detail::RoutineAwaiter::await_suspend(Routine::Handle outer) noexcept {
  inner.promise().slot = outer.promise().slot;
  inner.promise().continuation = outer;
  return inner;
}

void detail::RoutineAwaiter::await_resume() {
  if (inner && inner.promise().exception) std::rethrow_exception(std::exchange(inner.promise().exception, {}));
}

// ---- Waits -------------------------------------------------------------------------------------

namespace detail {
// A wait on one of the clocks: `seconds` of scaled game time or of real time.
template <WaitKind Kind>
struct ClockWait {
  static constexpr bool kIsRoutineWait = true;
  double seconds = 0;
  template <typename T>
  requires std::is_arithmetic_v<T>
  constexpr ClockWait(T t) noexcept : seconds(static_cast<double>(t)) {}  // NOLINT: Seconds{0.5f}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h.promise().slot, h, Kind, 1, seconds, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct Frames {
  static constexpr bool kIsRoutineWait = true;
  int64_t count = 1;
  template <typename T>
  requires std::is_integral_v<T>
  constexpr Frames(T n) noexcept : count(static_cast<int64_t>(n)) {}  // NOLINT: Frames{3}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    detail::BeginWait(h.promise().slot, h, detail::WaitKind::Frames, count, 0, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct NextFrame : Frames {
  constexpr NextFrame() noexcept : Frames(1) {}
};

struct Seconds : detail::ClockWait<detail::WaitKind::Seconds> {
  using ClockWait::ClockWait;
};

struct RealSeconds : detail::ClockWait<detail::WaitKind::RealSeconds> {
  using ClockWait::ClockWait;
};

namespace detail {
template <typename F, WaitKind Kind>
struct PredicateWait {
  static constexpr bool kIsRoutineWait = true;
  F pred;
  static bool Call(void* p) { return static_cast<bool>((*static_cast<F*>(p))()); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    BeginWait(h.promise().slot, h, Kind, 1, 0, &Call, static_cast<void*>(&pred));
  }
  void await_resume() const { RethrowWaitFailure(); }
};
}  // namespace detail

// A predicate that captures anything with a destructor (a shared_ptr, a Ref, a string) must be
// awaited as a named local — `auto w = Until{[p] {...}}; co_await w;` — never as a temporary:
// GCC 12 destroys the captures of a temporary awaiter twice.
template <typename F>
struct Until : detail::PredicateWait<F, detail::WaitKind::Until> {};
template <typename F>
Until(F) -> Until<F>;

template <typename F>
struct While : detail::PredicateWait<F, detail::WaitKind::While> {};
template <typename F>
While(F) -> While<F>;

// ---- Scheduler ---------------------------------------------------------------------------------

struct RoutineStats {
  int running = 0;          // live routines (chains), all behaviours
  size_t slotCapacity = 0;  // capacity of the scheduler's tables, in routines
  FrameAllocatorStats frames;
};

class RoutineScheduler {
 public:
  // The routine phase of a frame; Application calls it once per frame after Update, after
  // advancing Time::frameCount. Called again from inside the phase, it logs an error and returns.
  static void Tick();
  // Destroys every routine frame without resuming it (shutdown). Tables keep their capacity.
  static void Reset();

  // Whether the handle's routine is still alive (waiting or running).
  static bool IsRunning(RoutineHandle handle);
  static int Count();
  static RoutineStats Stats();

 private:
  friend class Behaviour;
  struct Impl;
  static RoutineHandle Start(Behaviour* owner, Routine routine);
  static void Stop(Behaviour* owner, RoutineHandle& handle);
  static void StopAll(Behaviour* owner);
};

}  // namespace platform
