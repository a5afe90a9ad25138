/*
 * Shows an attack as a brief widening and flattening that returns to the scale stored in Awake.
 */
#include "towers/tower_attack_squash.h"

#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

void TowerAttackSquash::Awake() { restScale_ = transform()->localScale(); }

void TowerAttackSquash::Play() {
  ++played;
  platform::Transform* t = transform();
  // A squash still running is killed and its scale undone, so quick attacks don't add up.
  platform::DOKill(t);
  t->SetLocalScale(restScale_);
  platform::DOScale(t, {restScale_.x * 1.12f, restScale_.y * 0.9f, restScale_.z}, kDuration * 0.5f)
      .SetLoops(2, platform::LoopType::Yoyo);
}
