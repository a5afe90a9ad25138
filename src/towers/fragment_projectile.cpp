/*
 * Moves a fragment along its own up direction and lets it hit enemies until its hits run out or it
 * leaves the castle's range. The grenade activates it, fills in its numbers and then calls
 * StartDelayBulletHealth; after that it runs by itself and ends by deactivating.
 */
#include "towers/fragment_projectile.h"

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/world_renderer.h"
#include "towers/projectile.h"

void FragmentProjectile::StartDelayBulletHealth(int value) {
  if (!gameObject()->activeInHierarchy()) return;
  // Overwrites whatever is left, so hits made while piercing cost nothing: 9999 may be down to
  // 9996, and a value of 2 still leaves two hits.
  DelayedAction(kPiercingTime, [this, value] { bulletHealth = value; });
}

void FragmentProjectile::OnEnable() {
  // Hidden for the frame in which it is placed, so it never shows where it was last.
  SetRenderersEnabled(false);
  DelayedAction(1, [this] { SetRenderersEnabled(true); });
}

void FragmentProjectile::OnDisable() { SetRenderersEnabled(false); }

void FragmentProjectile::Update() {
  platform::Transform* t = MyTransform();
  t->Translate(t->up() * (speed * platform::Time::deltaTime));
  PlayerCastle* castle = PlayerCastle::Instance();
  if (!castle) return;
  platform::Vector2 offset = platform::Vector2(t->position()) - platform::Vector2(castle->transform()->position());
  if (offset.sqrMagnitude() > castle->attackRange * castle->attackRange) gameObject()->SetActive(false);
}

void FragmentProjectile::OnTriggerEnter2D(platform::Collider2D& other) {
  if (bulletHealth <= 0) return;
  Enemy* enemy = Projectile::EnemyOf(other);
  // An enemy already at zero health does not use up a hit.
  if (!enemy || enemy->health <= 0) return;
  enemy->TakeDamage(damage, canCrit, true);
  if (knockbackForce > 0) enemy->Knockback(MyTransform()->up(), knockbackForce, false);
  bulletHealth -= 1;
  platform::Haptics::PlayPreset(platform::HapticPreset::LightImpact);
  PlaySFX(hitSound, true);
  if (bulletHealth <= 0 && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void FragmentProjectile::SetRenderersEnabled(bool enabled) {
  for (platform::WorldRenderer* r : renderers)
    if (r) r->SetEnabled(enabled);
}
