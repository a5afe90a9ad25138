#pragma once
// Engine-internal access to tween storage, shared by tween.cpp and transform_tweens.cpp. Not for
// game code: use the factories in tween.h and transform_tweens.h.
#include <cstdint>

#include "platform/tween/tween.h"

namespace platform {

// The parts of a tween that a running value tween does not read each frame.
struct TweenCold {
  float duration = 0;
  float delay = 0;    // left to wait while the kInDelay flag is set
  uint8_t axes = 15;  // which of x, y, z, w the tween writes (transform tweens: a subset of x, y, z)
  RotateMode rotateMode = RotateMode::Shortest;
  uint32_t generation = 1;
  uint32_t nextFree = UINT32_MAX;
  Transform* transform = nullptr;  // transform tweens: what is written
  ObjectHandle transformHandle;
  Object* target = nullptr;
  ObjectHandle ownerHandle;  // the GameObject of a component target
  float vibrato = 0, elasticity = 0;
  TweenValue end;
  TweenGetter getter;
  TweenCallback onUpdate;
  TweenCallback onComplete;
  TweenCallback onKill;
  AnimationCurve curve;  // copied; its key storage is kept when the slot is reused
};

struct TweenAccess {
  enum Axes : uint8_t { kX = 1, kY = 2, kZ = 4, kXYZ = 7 };
  using Kind = Tween::Kind;
  static constexpr Kind kMove = Tween::kMove;
  static constexpr Kind kLocalMove = Tween::kLocalMove;
  static constexpr Kind kScale = Tween::kScale;
  static constexpr Kind kRotate = Tween::kRotate;
  static constexpr Kind kLocalRotate = Tween::kLocalRotate;
  static constexpr Kind kPunchScale = Tween::kPunchScale;

  // A playing tween writing `axes` of the transform's value of `kind`, targeted at the transform.
  // A null transform logs an error and gives an already-ended tween, so the chained calls are safe.
  static Tween& NewTransformTween(const char* factory, Transform* transform, Kind kind, Vector3 end, float duration,
                                  uint8_t axes = kXYZ);
  static TweenCold& Cold(const Tween& tween);
  static void SetRotateMode(Tween& tween, RotateMode mode) { Cold(tween).rotateMode = mode; }
  static void SetPunch(Tween& tween, float vibrato, float elasticity) {
    TweenCold& c = Cold(tween);
    c.vibrato = vibrato;
    c.elasticity = elasticity;
  }

  // Manager internals (tween.cpp).
  static Tween& Allocate();
  // Defined in tween.cpp, the only place that calls it.
  static inline void Step(Tween& t, float dt);
  static void SlowStep(Tween& t, float dt);
  static bool Wrap(Tween& t);
  static void StartPlaying(Tween& t);
  static bool Advance(Tween& t, float dt);
  static void Apply(Tween& t);
  static void SetDuration(Tween& t, float duration);
  static void End(Tween& t);
  static void Finish(Tween& t);
  static void EndCallbacks(Tween& t);  // OnComplete then OnKill
  static void Call(Tween& t, const TweenCallback& callback);
  static void Compact();
  static void Grow();
};

}  // namespace platform
