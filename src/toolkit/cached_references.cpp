/*
 * Looks up a behaviour's own object and transforms on first use and runs actions after a delay.
 * Each DelayedAction passes a waiting coroutine to StartRoutine and returns its handle.
 */
#include "toolkit/cached_references.h"

#include "platform/ui/rect_transform.h"
#include "toolkit/velmo_utilities.h"

namespace com::Velmo::Tools {

platform::Transform* CachedReferences::MyTransform() {
  if (!_MyTransform) _MyTransform = transform();
  return _MyTransform.Get();
}

platform::GameObject* CachedReferences::MyGameObject() {
  if (!_MyGameObject) _MyGameObject = gameObject();
  return _MyGameObject.Get();
}

platform::RectTransform* CachedReferences::MyRectTransform() {
  // For a plain Transform the cast gives null and the handle stays empty, so each call tries the
  // cast again.
  if (!_MyRectTransform) _MyRectTransform = dynamic_cast<platform::RectTransform*>(transform());
  return _MyRectTransform.Get();
}

// The action is taken by value, so it lives in the coroutine's frame after the caller has
// returned.
platform::Routine CachedReferences::_DelayedSeconds(float seconds, Action action, bool unscaledTime) {
  if (unscaledTime)
    co_await platform::RealSeconds{seconds};
  else
    co_await platform::Seconds{seconds};
  if (action) action();
}

platform::Routine CachedReferences::_DelayedFrames(int frames, Action action) {
  co_await platform::Frames{frames};
  if (action) action();
}

platform::RoutineHandle CachedReferences::DelayedAction(float seconds, Action action, bool unscaledTime) {
  return StartRoutine(_DelayedSeconds(seconds, std::move(action), unscaledTime));
}

// The argument's type picks the unit: 1 waits one frame, 1.0f one second.
platform::RoutineHandle CachedReferences::DelayedAction(int frames, Action action) {
  if (frames <= 0) {
    if (action) action();
    // The action has already run, so the empty handle has nothing to stop.
    return {};
  }
  return StartRoutine(_DelayedFrames(frames, std::move(action)));
}

std::string CachedReferences::CurrencyGlyph(CurrencyType currency) {
  // Uses the enum's value, so renumbering CurrencyType would change the icons shown.
  return "<sprite=" + std::to_string(static_cast<int>(currency)) + ">";
}

void CachedReferences::PlaySFX(const platform::AudioClip* clip, bool randomPitch) {
  VelmoUtilities::PlaySFX(clip, randomPitch);
}
void CachedReferences::PlaySFX(const platform::AudioClip* clip, float pitch) { VelmoUtilities::PlaySFX(clip, pitch); }

}  // namespace com::Velmo::Tools
