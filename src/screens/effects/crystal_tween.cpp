/*
 * Starts an endless yoyo tween once; another enable would stack a second one from an already
 * shifted height.
 */
#include "screens/effects/crystal_tween.h"

#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

void CrystalTween::OnEnable() {
  if (started_) return;
  started_ = true;
  platform::DOLocalMoveY(transform(), transform()->localPosition().y + 0.05f, 1)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopType::Yoyo);
}
