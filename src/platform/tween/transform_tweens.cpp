/*
 * Builds transform tweens by passing a kind, an end value and, for single-axis moves, an axis mask
 * to TweenAccess::NewTransformTween. Nothing moves here: the start value is read and the end
 * resolved when the tween starts playing. That is why the rotation and punch factories can still
 * set their extra parameters on the returned tween. A null transform yields an ended tween, which
 * those later setters still receive.
 */
#include "platform/tween/transform_tweens.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/tween/tween_internal.h"

namespace platform {

using A = TweenAccess;

Tween& DOMove(Transform* transform, Vector3 end, float duration) {
  return A::NewTransformTween("DOMove", transform, A::kMove, end, duration);
}
Tween& DOMoveX(Transform* transform, float endX, float duration) {
  // The zeros are placeholders: the mask replaces them with the start values and later writes back
  // the transform's current y and z.
  return A::NewTransformTween("DOMoveX", transform, A::kMove, {endX, 0, 0}, duration, A::kX);
}
Tween& DOMoveY(Transform* transform, float endY, float duration) {
  return A::NewTransformTween("DOMoveY", transform, A::kMove, {0, endY, 0}, duration, A::kY);
}
Tween& DOLocalMove(Transform* transform, Vector3 end, float duration) {
  return A::NewTransformTween("DOLocalMove", transform, A::kLocalMove, end, duration);
}
Tween& DOLocalMoveX(Transform* transform, float endX, float duration) {
  return A::NewTransformTween("DOLocalMoveX", transform, A::kLocalMove, {endX, 0, 0}, duration, A::kX);
}
Tween& DOLocalMoveY(Transform* transform, float endY, float duration) {
  return A::NewTransformTween("DOLocalMoveY", transform, A::kLocalMove, {0, endY, 0}, duration, A::kY);
}
Tween& DOScale(Transform* transform, Vector3 end, float duration) {
  return A::NewTransformTween("DOScale", transform, A::kScale, end, duration);
}
Tween& DOScale(Transform* transform, float end, float duration) {
  return A::NewTransformTween("DOScale", transform, A::kScale, {end, end, end}, duration);
}
Tween& DORotate(Transform* transform, Vector3 eulerEnd, float duration, RotateMode mode) {
  Tween& t = A::NewTransformTween("DORotate", transform, A::kRotate, eulerEnd, duration);
  A::SetRotateMode(t, mode);
  return t;
}
Tween& DOLocalRotate(Transform* transform, Vector3 eulerEnd, float duration, RotateMode mode) {
  Tween& t = A::NewTransformTween("DOLocalRotate", transform, A::kLocalRotate, eulerEnd, duration);
  A::SetRotateMode(t, mode);
  return t;
}
Tween& DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  Tween& t = A::NewTransformTween("DOPunchScale", transform, A::kPunchScale, punch, duration);
  // A vibrato of 0 would make the sine zero throughout, so at least one half-swing is kept. With
  // vibrato 10, e = 0.05 adds 0.95 of the punch.
  A::SetPunch(t, static_cast<float>(std::max(vibrato, 1)), std::clamp(elasticity, 0.0f, 1.0f));
  // Replaces the OutQuad that each new tween starts with, which would crowd the swings towards the
  // beginning.
  return t.SetEase(Ease::Linear);
}

}  // namespace platform
