/*
 * Opens and closes a straight beam and deals damage along it while it is open. Starting a ray
 * stores its numbers, widens it from nothing and starts an endless tick routine; stopping it ends
 * the ticks at once and narrows the beam before its object is switched off. The tick routine and
 * the scale tween outlive the call that started them, so a new ray first ends both.
 */
#include "towers/magic_ray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/tween/transform_tweens.h"

using platform::Vector2;
using platform::Vector3;

bool MagicRay::OverlapsCircle(const platform::Collider2D& collider, Vector2 centre, float radius) {
  const platform::Bounds b = collider.bounds();
  if (collider.kind() == platform::Collider2D::Kind::Circle) {
    const float r = b.size.x * 0.5f;
    return Vector2::Distance({b.center.x, b.center.y}, centre) <= radius + r;
  }
  const Vector3 lo = b.min(), hi = b.max();
  // The point of the box closest to the centre: a box from (1, 0) to (3, 2) with the centre at (0,
  // 0) gives (1, 0), so a radius of 1 just touches it.
  const Vector2 nearest{std::clamp(centre.x, lo.x, hi.x), std::clamp(centre.y, lo.y, hi.y)};
  return Vector2::Distance(nearest, centre) <= radius;
}

void MagicRay::StartRay(Vector2 direction, float newWidth, float newTickDamage, float newTickKnockbackForce) {
  platform::GameObject* go = MyGameObject();
  go->SetActive(true);
  platform::Transform* t = MyTransform();
  t->SetUp({direction.x, direction.y, 0});
  width = newWidth;
  tickDamage = newTickDamage;
  tickKnockbackForce = newTickKnockbackForce;
  // A closing tween still running from StopRay would switch the object off at its end, under the
  // new ray.
  platform::DOKill(t);
  t->SetLocalScale({0, 1, 1});
  platform::DOScale(t, Vector3{width, 1, 1}, kOpenCloseTime);
  // Without this, a second start would leave two routines ticking and double the damage.
  StopRoutine(damageTicks_);
  damageTicks_ = StartRoutine(_DamageTicks());
}

void MagicRay::StopRay() {
  StopRoutine(damageTicks_);
  platform::Transform* t = MyTransform();
  platform::DOKill(t);
  platform::GameObject* go = MyGameObject();
  platform::DOScale(t, Vector3{0, 1, 1}, kOpenCloseTime).OnComplete([go] { go->SetActive(false); });
}

platform::Routine MagicRay::_StopRayAfterSeconds(float seconds) {
  co_await platform::Seconds{seconds};
  StopRay();
}

platform::Routine MagicRay::_DamageTicks() {
  for (;;) {
    co_await platform::Seconds{kTick};
    PlayerCastle* castle = PlayerCastle::Instance();
    if (!castle) continue;
    platform::Transform* t = MyTransform();
    const Vector3 up = t->up();
    const Vector3 centre = t->position() + up * (kLength / 2);
    const float angle = t->eulerAngles().z;
    const int n = platform::Physics2D::OverlapBoxNonAlloc({centre.x, centre.y}, {width, kLength}, angle, hits_,
                                                          Enemy::LayerMaskBit());
    const Vector3 castlePosition = castle->transform()->position();
    const Vector2 castleCentre{castlePosition.x, castlePosition.y};
    for (int i = 0; i < n; ++i) {
      platform::Collider2D* c = hits_[static_cast<size_t>(i)];
      if (!c || !c->CompareTag(Enemy::Tag())) continue;
      // The box reaches 12 units whatever the castle's range is, so hits beyond the range are
      // dropped here.
      if (!OverlapsCircle(*c, castleCentre, castle->attackRange)) continue;
      Enemy* enemy = c->GetComponent<Enemy>();
      if (!enemy) continue;
      enemy->TakeDamage(tickDamage, false, true);
      if (tickKnockbackForce > 0) enemy->Knockback(up, tickKnockbackForce, false);
    }
  }
}
