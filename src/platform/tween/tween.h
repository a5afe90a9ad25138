#pragma once
// Tweens: values animated over time with an easing, delays, loops and callbacks.
//
// A tween is created by a factory (Tweens::To here; DOMove, DOScale, ... in transform_tweens.h),
// configured through chained setters, and then runs by itself: Application::Step calls
// Tweens::Update once per frame, after the routine phase. A tween created before that point of a
// frame first moves in that frame; one created inside a tween callback first moves in the next.
//
//   DOScale(icon, 1.2f, 0.15f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo).SetUpdate(true);
//
// Lifetime. A `Tween&` is valid only until the tween ends (completes or is killed): its storage is
// then recycled for a later tween. Configure it in the statement that creates it; code that keeps
// a tween across frames keeps its TweenHandle (tween.handle()) and uses Tweens::IsActive / Kill,
// which do nothing once the tween has ended.
//
// Clock. A tween runs on scaled game time (Time::deltaTime) unless SetUpdate(true) puts it on real
// time (Time::unscaledDeltaTime), which keeps running while the game is paused.
//
// Start value. A tween with a getter (every transform tween, Tweens::To with a getter) reads its
// start value when it starts playing: on its first update after the delay. Kill(true) or Complete
// on a tween that has not started reads it at that moment.
//
// Loops. SetLoops(n, type) sets the total number of plays: SetLoops(2, LoopType::Yoyo) goes there
// and back once; -1 loops forever (such a tween never completes by itself). Restart jumps back to
// the start value each play; Yoyo plays every second play backwards, retracing the eased path.
// The delay applies once, before the first play.
//
// Targets. SetTarget(object) ties a tween to a scene object: Tweens::Kill(object) / DOKill(object)
// cancel it, and once the object has been destroyed (freed at the end of the frame of its Destroy)
// the tween dies silently on its next update: no callback runs and the object is never touched.
// Transform tweens have their Transform as target. Kill(object) matches a tween when its target is
// `object`, or when `object` is a GameObject and the target is one of its components (so
// DOKill(gameObject) also cancels the tweens of its Transform, sprites and images, while
// DOKill(transform) cancels only the tweens whose target is that Transform).
//
// Callbacks. OnUpdate runs after each update that applied a value (a tween whose clock stands
// still, e.g. a scaled one while paused, applies and calls nothing); OnComplete once when the last
// play ends (or on Kill(true) / Complete); OnKill whenever the tween ends, after OnComplete, except
// when its target was destroyed or on Tweens::Reset. Any tween may be killed or created from inside
// any callback, including its own. A callback that throws is logged and its tween ends silently.
//
// Storage. Tweens live in chunked storage with stable addresses, recycled; callbacks, getters and
// setters live in InplaceFunction buffers of 48 bytes (a larger capture is a compile error), so a
// warm game allocates nothing per tween or per frame. Tweens::Reserve(n) makes room up front;
// Tweens::Reset keeps the storage.
//
// Writing a tween for another component (UI and render do this): wrap Tweens::To and set the
// component as the target, so the tween dies with it and DOKill(component or its GameObject) works:
//
//   Tween& DOFade(Image* image, float alpha, float duration) {
//     return Tweens::To([image] { return image->color().a; },
//                       [image](float a) { Color c = image->color(); c.a = a; image->SetColor(c); },
//                       alpha, duration)
//         .SetTarget(image);
//   }
//
// The getter and setter may capture the raw pointer: they are never called after the target dies.
// Everything here is main-thread only.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/core/inplace_function.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace platform {

class Component;
class Transform;
class Tween;

enum class LoopType : uint8_t { Restart, Yoyo };

// How a rotation tween treats whole turns. Shortest moves each start angle by whole turns to within
// 180 degrees of its end angle (a killed half-way turn never unwinds the long way round); Beyond360
// tweens each angle linearly from the current one, so a 0 -> 360 tween spins a full turn.
enum class RotateMode : uint8_t { Shortest, Beyond360 };

// A safe reference to a tween across frames: slot and generation, stale once the tween ended.
struct TweenHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool operator==(const TweenHandle&) const = default;
  bool IsActive() const;
  void Kill(bool complete = false) const;
};

// Up to four floats: the values a tween interpolates (float, Vector2, Vector3, Color).
struct TweenValue {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr TweenValue() = default;
  constexpr TweenValue(float v) : x(v) {}                            // NOLINT
  constexpr TweenValue(Vector2 v) : x(v.x), y(v.y) {}                // NOLINT
  constexpr TweenValue(Vector3 v) : x(v.x), y(v.y), z(v.z) {}        // NOLINT
  constexpr TweenValue(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}  // NOLINT
  constexpr TweenValue(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  template <typename T>
  constexpr T As() const {
    if constexpr (std::is_same_v<T, float>)
      return x;
    else if constexpr (std::is_same_v<T, Vector2>)
      return Vector2(x, y);
    else if constexpr (std::is_same_v<T, Vector3>)
      return Vector3(x, y, z);
    else
      return Color(x, y, z, w);
  }
  constexpr bool operator==(const TweenValue&) const = default;
};

using TweenCallback = InplaceFunction<void()>;
using TweenGetter = InplaceFunction<TweenValue()>;
using TweenSetter = InplaceFunction<void(TweenValue)>;  // by value: passed in registers

class alignas(64) Tween {
 public:
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Default Ease::OutQuad.
  Tween& SetEase(Ease ease);
  // The curve is copied (time 0..1 is the play, value 0..1 the way from start to end), so the
  // tween never depends on the caller's curve; the copy reuses the slot's storage once warm.
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  // n = total number of plays (0 counts as 1, at most 32767); -1 = endless.
  Tween& SetLoops(int n, LoopType type = LoopType::Restart);
  // true: real time, runs while the game is paused.
  Tween& SetUpdate(bool unscaled = true);
  Tween& SetTarget(Object* target);
  Tween& SetTarget(Component* target);
  Tween& SetTarget(std::nullptr_t) { return SetTarget(static_cast<Object*>(nullptr)); }
  // The end value is an offset from the start value (read when the tween starts).
  Tween& SetRelative(bool relative = true);
  Tween& OnUpdate(TweenCallback callback);
  Tween& OnComplete(TweenCallback callback);
  Tween& OnKill(TweenCallback callback);

  // Ends the tween. With complete = true it first jumps to its final value (the start value after
  // an even number of Yoyo plays; the end value of a play for an endless tween) and calls
  // OnComplete. No effect on an ended tween.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  // Playing or waiting for its delay. True for a recycled slot's new tween too: keep a handle.
  bool IsActive() const { return state_ == kPlaying; }
  // Time played, without the delay; includeLoops = false gives the time within the current play.
  float Elapsed(bool includeLoops = true) const;
  // One play, or all plays (infinity when endless).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return static_cast<int>(completedLoops_); }
  TweenHandle handle() const;
  Object* target() const;

 private:
  friend class Tweens;
  friend struct TweenAccess;
  enum State : uint8_t { kFree, kPlaying, kEnded };
  enum Kind : uint8_t { kValue, kMove, kLocalMove, kScale, kRotate, kLocalRotate, kPunchScale };
  enum Flag : uint8_t {
    kUnscaled = 1,
    kStarted = 2,
    kHasTarget = 4,
    kHasOnUpdate = 8,
    kHasCurve = 16,
    kRelative = 32,
    kInDelay = 64,
    kHasGetter = 128,
  };
  Tween() = default;

  // What a running value tween reads each frame, in two cache lines: the setter, then the rest.
  // Everything else lives in a parallel cold record (tween_internal.h) found by slot.
  TweenSetter setter_;
  TweenValue from_, to_;
  float progress_ = 0;     // fraction of the current play, 0..1
  float invDuration_ = 0;  // 1 / duration; infinity for an instant tween
  ObjectHandle targetHandle_;
  uint32_t completedLoops_ = 0;
  uint32_t slot_ = 0;
  int16_t loops_ = 1;  // total plays, -1 endless
  State state_ = kFree;
  Kind kind_ = kValue;
  Ease ease_ = Ease::OutQuad;
  LoopType loopType_ = LoopType::Restart;
  uint8_t flags_ = 0;
  bool instant_ = false;  // no duration: each update lands on the end of its play
};

class Tweens {
 public:
  // Advances every playing tween by this frame's step (Time::deltaTime or unscaledDeltaTime).
  static void Update();
  // Ends every tween without callbacks (shutdown, tests). Storage is kept for reuse.
  static void Reset();
  // Preallocates room for `capacity` simultaneous tweens.
  static void Reserve(int capacity);

  static bool IsActive(TweenHandle handle);
  // The tween while it is active, else nullptr.
  static Tween* Find(TweenHandle handle);
  static void Kill(TweenHandle handle, bool complete = false);
  // Ends the tweens of `target` (see "Targets" above); returns how many ended.
  static int Kill(Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  // Tweens playing or in their delay.
  static int ActiveCount();

  // Value tweens: getter() -> T reads the start value, setter(T) receives each new value.
  template <typename G, typename S>
  requires std::invocable<G&> && std::invocable<S&, float>
  static Tween& To(G&& getter, S&& setter, float end, float duration) {
    return Make<float>(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <typename G, typename S>
  requires std::invocable<G&> && std::invocable<S&, Vector2>
  static Tween& To(G&& getter, S&& setter, Vector2 end, float duration) {
    return Make<Vector2>(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <typename G, typename S>
  requires std::invocable<G&> && std::invocable<S&, Vector3>
  static Tween& To(G&& getter, S&& setter, Vector3 end, float duration) {
    return Make<Vector3>(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  template <typename G, typename S>
  requires std::invocable<G&> && std::invocable<S&, Color>
  static Tween& To(G&& getter, S&& setter, Color end, float duration) {
    return Make<Color>(std::forward<G>(getter), std::forward<S>(setter), end, duration);
  }
  // From `from` to `to`; onValue(float) receives each new value.
  template <typename F>
  requires std::invocable<F&, float>
  static Tween& To(float from, float to, float duration, F&& onValue) {
    return NewValueTween(TweenGetter(), WrapSetter<float>(std::forward<F>(onValue)), from, to, duration);
  }

 private:
  friend struct TweenAccess;
  template <typename T, typename G, typename S>
  static Tween& Make(G&& getter, S&& setter, T end, float duration) {
    TweenGetter get = [g = std::forward<G>(getter)]() mutable { return TweenValue(static_cast<T>(g())); };
    return NewValueTween(std::move(get), WrapSetter<T>(std::forward<S>(setter)), TweenValue(), end, duration);
  }
  template <typename T, typename S>
  static TweenSetter WrapSetter(S&& setter) {
    return [s = std::forward<S>(setter)](TweenValue v) mutable { s(v.template As<T>()); };
  }
  // Without a getter, `from` is the start value.
  static Tween& NewValueTween(TweenGetter&& getter, TweenSetter&& setter, TweenValue from, TweenValue end,
                              float duration);
};

// Ends the tweens of `target` (see "Targets" above); returns how many ended.
inline int DOKill(Object* target, bool complete = false) { return Tweens::Kill(target, complete); }

inline bool TweenHandle::IsActive() const { return Tweens::IsActive(*this); }
inline void TweenHandle::Kill(bool complete) const { Tweens::Kill(*this, complete); }

}  // namespace platform
