#pragma once
// UI tweens. Each returns a playing Tween (see tween.h) whose target is the component, so
// DOKill(component or its GameObject) cancels it and it dies silently with its object; the start
// value is read when the tween starts playing. A null component logs an error and returns an
// already-ended tween. Position, scale and rotation of UI objects use the transform tweens.
#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

Tween& DOAnchorPos(RectTransform* rect, Vector2 end, float duration);
Tween& DOAnchorPosX(RectTransform* rect, float endX, float duration);
Tween& DOAnchorPosY(RectTransform* rect, float endY, float duration);
Tween& DOSizeDelta(RectTransform* rect, Vector2 end, float duration);
// The alpha of an Image's or a Text's colour.
Tween& DOFade(Graphic* graphic, float endAlpha, float duration);
Tween& DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween& DOColor(Graphic* graphic, Color end, float duration);
Tween& DOFillAmount(Image* image, float end, float duration);

}  // namespace platform
