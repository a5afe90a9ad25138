/*
 * Starts one endless sway along local x; started_ keeps later enables from adding a second tween.
 */
#include "screens/effects/wavy_ball_sine.h"

#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

void WavyBallSine::OnEnable() {
  if (started_) return;
  started_ = true;
  platform::DOLocalMoveX(transform(), -0.5f, 0.25f).SetLoops(-1, platform::LoopType::Yoyo);
}
