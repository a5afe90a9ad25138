#include "screens/effects/generic_animator.h"

#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

void GenericAnimator::Awake() { restScale_ = transform()->localScale(); }

void GenericAnimator::ChangeAnimation(const std::string& name) {
  currentAnimation = name;
  ++animationsStarted;
  if (name != "attack") return;
  platform::Transform* t = transform();
  platform::DOKill(t);
  t->SetLocalScale(restScale_);
  platform::DOScale(t, {restScale_.x * 1.12f, restScale_.y * 0.9f, restScale_.z}, 0.06f)
      .SetLoops(2, platform::LoopType::Yoyo);
}
