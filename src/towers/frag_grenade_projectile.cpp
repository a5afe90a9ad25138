/*
 * Lands a thrown grenade, then launches the fragment objects it owns in a ring around it. Landing
 * hides the grenade's picture and starts the delay to the burst; the burst aims, places and arms
 * each fragment. The same fragments serve every throw, so taking the grenade from the pool first
 * switches off those still active.
 */
#include "towers/frag_grenade_projectile.h"

#include <algorithm>
#include <limits>
#include <string>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "towers/fragment_projectile.h"

void FragGrenadeProjectile::GotFromPool() {
  ThrownProjectile::GotFromPool();
  for (FragmentProjectile* fragment : fragments)
    if (fragment) fragment->gameObject()->SetActive(false);
}

void FragGrenadeProjectile::OnDestinationReached() {
  if (spriteObject) spriteObject->SetActive(false);
  if (shadowObject) shadowObject->SetActive(false);
  if (onDestinationParticles) onDestinationParticles->Play();
  platform::Haptics::PlayPreset(platform::HapticPreset::MediumImpact);
  PlaySFX(explosionSound, true);
  DelayedAction(kBurstDelay, [this] {
    Burst();
    // Started inside the burst's action so that the linger counts from the burst: the grenade goes
    // back about 3.05 s after landing.
    DelayedAction(kLinger, [this] { ReturnToPool(); });
  });
}

void FragGrenadeProjectile::Burst() {
  const int wanted = amountOfFragments;
  if (wanted <= 0) return;
  const int available = static_cast<int>(fragments.size());
  if (wanted > available && !reportedShort_) {
    reportedShort_ = true;
    platform::Debug::LogError("Frag grenade '" + gameObject()->name + "' should burst into " + std::to_string(wanted) +
                              " fragments but has only " + std::to_string(available) + "; it fires those");
  }
  const platform::Vector3 here = MyTransform()->position();
  GameManager* gm = GameManager::Instance();
  Enemy* nearest = gm ? gm->GetClosestEnemy(here, nullptr, std::numeric_limits<float>::max(), false) : nullptr;
  platform::Vector3 direction = nearest ? (nearest->transform()->position() - here).normalized() : platform::Vector3();
  // No enemy, or one exactly on the grenade (no direction to it): the first fragment goes straight up.
  if (direction.sqrMagnitude() == 0) direction = platform::Vector3::up();
  // The angle follows the wanted count, not the available one: 8 wanted gives 45° steps, and with
  // only 5 fragments three directions stay empty.
  const platform::Quaternion step = platform::Quaternion::AngleAxis(360.0f / wanted, platform::Vector3::forward());
  const int count = std::min(wanted, available);
  for (int i = 0; i < count; ++i) {
    if (FragmentProjectile* fragment = fragments[i]) {
      // Activation comes first because StartDelayBulletHealth does nothing on an inactive
      // fragment, which would then keep its piercing count.
      fragment->gameObject()->SetActive(true);
      platform::Transform* t = fragment->transform();
      t->SetPosition(here);
      t->SetUp(direction);
      fragment->damage = damage;
      fragment->knockbackForce = knockbackForce;
      fragment->speed = speed;
      fragment->bulletHealth = FragmentProjectile::kPiercing;
      fragment->StartDelayBulletHealth(bulletHealth);
    }
    // Turned even past a null fragment, so the others keep their places in the ring.
    direction = step * direction;
  }
}
