#pragma once
// Transform tweens: position, scale and rotation of a Transform over time. Each returns a playing
// Tween (see tween.h) whose target is the transform, so DOKill(transform) or DOKill(gameObject)
// cancels it and it dies silently with its object. The start value is read when the tween starts
// playing (after its delay). A null transform logs an error and returns an already-ended tween.
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace platform {

class Transform;

// World position.
Tween& DOMove(Transform* transform, Vector3 end, float duration);
// One world axis; the other axes stay free for other code and tweens.
Tween& DOMoveX(Transform* transform, float endX, float duration);
Tween& DOMoveY(Transform* transform, float endY, float duration);
// Position relative to the parent.
Tween& DOLocalMove(Transform* transform, Vector3 end, float duration);
Tween& DOLocalMoveX(Transform* transform, float endX, float duration);
Tween& DOLocalMoveY(Transform* transform, float endY, float duration);
// Local scale.
Tween& DOScale(Transform* transform, Vector3 end, float duration);
Tween& DOScale(Transform* transform, float end, float duration);
// Euler angles in degrees, world or local, each axis interpolated on its own (see RotateMode).
Tween& DORotate(Transform* transform, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Shortest);
Tween& DOLocalRotate(Transform* transform, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Shortest);
// Scale swings from its start by `punch` and back, `vibrato` half-swings fading out linearly;
// swings away from the punch direction are scaled by `elasticity` (0..1). Ends on the start
// scale. Linear ease by default (the swing has its own envelope).
Tween& DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace platform
