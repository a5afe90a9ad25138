/*
 * Starts one endless back-and-forth scale tween; started_ keeps later enables from stacking a
 * second one on the object.
 */
#include "screens/effects/sine_scale.h"

#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

void SineScale::OnEnable() {
  if (started_) return;
  started_ = true;
  platform::DOScale(transform(), 1.5f, 0.5f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopType::Yoyo)
      .SetUpdate(true);
}
