#include "towers/bouncing_projectile.h"

#include <algorithm>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

void BouncingProjectile::GotFromPool() {
  Projectile::GotFromPool();
  hitEnemies.clear();  // keeps its storage: no allocation once warm
  // Room for a bounce chain from the start, so that a shot from a warm pool never allocates on
  // its first hit.
  if (hitEnemies.capacity() == 0) hitEnemies.reserve(kReservedHits);
}

void BouncingProjectile::OnTriggerEnter2D(platform::Collider2D& other) {
  Enemy* enemy = EnemyOf(other);
  if (!enemy) return;
  enemy->TakeDamage(damage, canCrit, true);
  if (std::find(hitEnemies.begin(), hitEnemies.end(), enemy) == hitEnemies.end()) hitEnemies.push_back(enemy);
  platform::Transform* t = MyTransform();
  if (knockbackForce > 0) enemy->Knockback(t->up(), knockbackForce, false);
  bulletHealth -= 1;
  HitFeedback();
  if (bulletHealth > 0) {
    GameManager* gm = GameManager::Instance();
    Enemy* next = gm ? gm->GetClosestEnemy(t->position(), &hitEnemies, kBounceRange, false) : nullptr;
    if (next) {
      platform::Vector3 aim = next->midPoint ? next->midPoint->position() : next->transform()->position();
      t->SetUp((aim - t->position()).normalized());
    } else {
      t->Rotate({0, 0, platform::Random::Range(0, 2) == 0 ? 45.0f : -45.0f});
    }
  } else {
    ReturnToPool();
  }
}
