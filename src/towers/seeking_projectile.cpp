#include "towers/seeking_projectile.h"

#include <cmath>
#include <limits>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

float PlaneDistance(platform::Vector3 a, platform::Vector3 b) {
  return platform::Vector2::Distance(platform::Vector2(a), platform::Vector2(b));
}

// The Z angle that points the up axis along `dir` (the convention of Transform::SetUp).
float UpAngle(platform::Vector2 dir) { return std::atan2(-dir.x, dir.y) * platform::Mathf::Rad2Deg; }

}  // namespace

void SeekingProjectile::GotFromPool() {
  Projectile::GotFromPool();
  seekTimer = 1;
  target = nullptr;
  changeTargetCooldown = 1;
}

void SeekingProjectile::Update() {
  StepForward();
  if (inPool) return;  // left range this frame
  const float dt = platform::Time::deltaTime;
  seekTimer -= dt;
  // An enemy that died (back in its pool) is no longer there to steer at.
  if (Enemy* held = target.Get(); held && (held->inPool || !held->gameObject()->activeInHierarchy())) target = nullptr;
  if (!target) SearchTarget();
  Enemy* enemy = target.Get();
  if (!enemy) return;
  platform::Transform* t = MyTransform();
  platform::Vector3 here = t->position();
  platform::Vector3 there = enemy->transform()->position();
  if (PlaneDistance(here, there) < 1)
    changeTargetCooldown -= dt;
  else
    changeTargetCooldown = 1;
  if (seekTimer <= 0) {
    platform::Vector2 dir = platform::Vector2(there) - platform::Vector2(here);
    if (dir.sqrMagnitude() > 0) {
      float current = t->eulerAngles().z;
      float wanted = UpAngle(dir);
      float delta = platform::Mathf::DeltaAngle(current, wanted);
      float maxStep = kTurnRate * dt;
      float turned = std::fabs(delta) <= maxStep ? wanted : current + (delta > 0 ? maxStep : -maxStep);
      t->SetEulerAngles({0, 0, turned});
    }
  }
  if (changeTargetCooldown <= 0) target = nullptr;
}

void SeekingProjectile::OnTriggerEnter2D(platform::Collider2D& other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  enemy->TakeDamage(damage, canCrit, true);
  if (target.Get() == enemy) target = nullptr;
  if (knockbackForce > 0) enemy->Knockback(MyTransform()->up(), knockbackForce, false);
  if (addStatusEffect) enemy->AddStatusEffect(statusEffectType, statusTime, damage);
  bulletHealth -= 1;
  HitFeedback();
  if (bulletHealth <= 0) ReturnToPool();
}

void SeekingProjectile::SearchTarget() {
  target = nullptr;
  GameManager* gm = GameManager::Instance();
  PlayerCastle* castle = PlayerCastle::Instance();
  if (gm && gm->enemyManager) {
    // The nearest enemy (by mid point, the first of equals in list order, as GetClosestEnemy ranks
    // them) that is at least 1 unit away and within the castle's range. One pass: asking
    // GetClosestEnemy again with a growing exclusion list gives the same enemy but costs the
    // square of the enemies for each search, which a wave still beyond the range makes every frame.
    const platform::Vector3 here = MyTransform()->position();
    float best = std::numeric_limits<float>::max();
    for (Enemy* candidate : gm->enemyManager->enemies) {
      if (!candidate) continue;
      const platform::Vector3 mid =
          candidate->midPoint ? candidate->midPoint->position() : candidate->transform()->position();
      const float d = platform::Vector3::Distance(here, mid);
      if (!(d < best)) continue;
      const platform::Vector3 at = candidate->transform()->position();
      if (PlaneDistance(at, here) < 1) continue;  // too close to steer at: circling it is what gave up
      if (castle && PlaneDistance(at, castle->transform()->position()) > castle->attackRange) continue;
      best = d;
      target = candidate;
    }
  }
  changeTargetCooldown = 1;
}
