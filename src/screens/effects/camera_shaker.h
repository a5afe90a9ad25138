#pragma once
// CameraShaker: a decaying push of the camera along a random direction. One per scene, on the
// camera's object; callers reach it through Instance(). A request made while a shake runs is
// ignored, and every shake ends with the camera exactly where it started.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/tween/animation_curve.h"

class CameraShaker : public platform::Behaviour {
 public:
  // The scene's shaker, found and initialised on first use; null when there is none.
  static CameraShaker* Instance();

  bool initialized = false;
  platform::Vector3 startPosition;  // local position at initialisation
  // Strength over the shake's progress (0..1); from 1 to 0, eased at both ends.
  platform::AnimationCurve shakeCurve = platform::AnimationCurve::EaseInOut(0, 1, 1, 0);

  void Initialize();
  // Pushes the camera by up to `magnitude` world units over `duration` seconds of game time (real
  // time when `ignoreTimeScale`). Ignored while a shake runs or for a duration that is not positive.
  void Shake(float duration, float magnitude, bool ignoreTimeScale = false);
  bool IsShaking() const { return static_cast<bool>(shakeRoutine_); }

  // What the running shake was asked for; all zero while none runs.
  struct Request {
    float duration = 0;
    float magnitude = 0;
    bool ignoreTimeScale = false;
  };
  const Request& CurrentShake() const { return current_; }

  void Awake() override;
  void OnDisable() override;

 private:
  platform::Routine _Shake(platform::Vector3 origin, platform::Vector3 direction, float duration, float magnitude,
                           bool ignoreTimeScale);
  platform::RoutineHandle shakeRoutine_;
  platform::Vector3 shakeOrigin_;
  Request current_;
};
