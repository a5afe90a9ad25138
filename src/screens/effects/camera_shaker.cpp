/*
 * Displaces the object's local position for the length of one shake. Shake picks a direction,
 * records origin and request, and starts _Shake, which rewrites the position each frame. IsShaking
 * tests the stored routine handle, so both ways out, the routine's end and OnDisable, must clear
 * it or later requests would be refused.
 */
#include "screens/effects/camera_shaker.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {
platform::Ref<CameraShaker> g_instance;
}  // namespace

CameraShaker* CameraShaker::Instance() {
  CameraShaker* shaker = g_instance.Get();
  if (!shaker || shaker->IsDestroyPending()) {
    shaker = platform::SceneManager::FindObjectOfType<CameraShaker>();
    g_instance = shaker;
  }
  if (shaker) shaker->Initialize();
  return shaker;
}

void CameraShaker::Awake() {
  if (!g_instance) g_instance = this;
}

void CameraShaker::Initialize() {
  if (initialized) return;
  initialized = true;
  startPosition = transform()->localPosition();
}

void CameraShaker::Shake(float duration, float magnitude, bool ignoreTimeScale) {
  Initialize();
  // An overlapping shake would take the displaced position as its origin and leave the camera
  // there at its end.
  if (IsShaking() || !isActiveAndEnabled()) return;
  // Written as a negated comparison so that a NaN duration is refused too.
  if (!(duration > 0) || !std::isfinite(magnitude)) return;
  platform::Vector2 disc = platform::Random::insideUnitCircle();
  const float length = disc.magnitude();
  // Scaling to unit length leaves the strength to the curve and magnitude alone; a sample too near
  // the centre to divide by gives a shake without movement.
  const platform::Vector3 direction =
      length > 1e-5f ? platform::Vector3(disc.x / length, disc.y / length, 0) : platform::Vector3::zero();
  // Read anew for each shake rather than taken from startPosition, so a camera moved since
  // initialisation returns to its current place.
  shakeOrigin_ = transform()->localPosition();
  current_ = {duration, magnitude, ignoreTimeScale};
  shakeRoutine_ = StartRoutine(_Shake(shakeOrigin_, direction, duration, magnitude, ignoreTimeScale));
}

platform::Routine CameraShaker::_Shake(platform::Vector3 origin, platform::Vector3 direction, float duration,
                                       float magnitude, bool ignoreTimeScale) {
  platform::Transform* t = transform();
  const float half = duration * 0.5f;
  float elapsed = 0;
  while (elapsed < duration) {
    float offset = shakeCurve.Evaluate(elapsed / duration) * magnitude;
    // The second half fades the push out, so the camera settles instead of snapping back.
    if (elapsed > half) offset *= 1.0f - platform::Mathf::Clamp01((elapsed - half) / half);
    t->SetLocalPosition({origin.x + direction.x * offset, origin.y + direction.y * offset, origin.z});
    elapsed += ignoreTimeScale ? platform::Time::unscaledDeltaTime : platform::Time::deltaTime;
    co_await platform::NextFrame{};
  }
  t->SetLocalPosition(origin);
  // A positive duration makes the loop suspend at least once, so this clears the handle after
  // Shake has stored it.
  shakeRoutine_ = {};
  current_ = {};
}

void CameraShaker::OnDisable() {
  // Deactivation stops the routine mid-push: put the camera back where the shake found it.
  if (!IsShaking()) return;
  StopRoutine(shakeRoutine_);
  shakeRoutine_ = {};
  current_ = {};
  transform()->SetLocalPosition(shakeOrigin_);
}
