/*
 * Runs the shockwave as a routine that widens a circle from the castle to its attack range, frame
 * by frame, and strikes each living enemy once when the circle reaches it. The particle ring and
 * the hit circle share one duration and, where the ring has one, one size curve, so damage keeps
 * pace with what is drawn. The cooldown starts when the circle has finished growing.
 */
#include "skills/shockwave_power.h"

#include <algorithm>
#include <vector>

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "content/status_effect_type.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "towers/projectile.h"

ShockwavePower* ShockwavePower::Instance() { return platform::SceneManager::FindObjectOfType<ShockwavePower>(true); }

// Follows the ring's longest lifetime, so changing the particle also changes how fast the damage
// spreads.
float ShockwavePower::Duration() const { return shockwaveParticle ? shockwaveParticle->startLifetime.max : 1.0f; }

float ShockwavePower::Radius() const {
  PlayerCastle* castle = PlayerCastle::Instance();
  return castle ? castle->attackRange : 0.0f;
}

void ShockwavePower::BeforeCreation() {
  // No button of its own (the revive launches it): hidden stand-ins keep the common code whole.
  button = HiddenStandIn("Button")->AddComponent<platform::Button>();
  buttonRVIndicator = HiddenStandIn("ButtonRVIndicator");
  cooldownImage = HiddenStandIn("CooldownImage")->AddComponent<platform::Image>();
  cooldownText = HiddenStandIn("CooldownText")->AddComponent<platform::Text>();
}

platform::Routine ShockwavePower::_PowerEffect() {
  ChangeState(State::Channeling);
  PlayerCastle* castle = PlayerCastle::Instance();
  // Centre and range are taken once, so the wave keeps its course if the castle changes or
  // disappears midway. Without a castle the range is 0: nobody is hit, yet the routine still runs
  // its time and starts the cooldown.
  const platform::Vector3 centre = castle ? castle->transform()->position() : MyTransform()->position();
  const float range = castle ? castle->attackRange : 0.0f;
  PlaySFX(ringSFX, false);
  if (shockwaveParticle) {
    // The ring is drawn over the whole range at the end of its life (its size is a diameter).
    shockwaveParticle->transform()->SetPosition(centre);
    shockwaveParticle->startSize = 2 * range;
    shockwaveParticle->Clear();
    shockwaveParticle->Play();
  }
  const float duration = Duration();
  // The circle covers the inner enemies again on every frame, so those already struck are
  // remembered. They are held as Ref because an enemy can be destroyed while the routine waits
  // between frames.
  std::vector<platform::Ref<Enemy>> hit;
  float t = 0;
  while (t < duration) {
    // Time advances before the radius is taken, so the last pass runs at or past the full
    // duration. With a duration of 1, a step from 0.99 to 1.01 is capped at 1 in the linear case,
    // which covers the whole range.
    t += platform::Time::deltaTime;
    const float grown = shockwaveParticle && shockwaveParticle->sizeOverLifetime.length() > 0
                            ? shockwaveParticle->sizeOverLifetime.Evaluate(t / duration)
                            : std::min(t / duration, 1.0f);
    const float radius = grown * range;
    if (radius > 0) {
      for (platform::Collider2D* collider :
           platform::Physics2D::OverlapCircleAll(platform::Vector2(centre), radius, Enemy::LayerMaskBit())) {
        Enemy* enemy = Projectile::EnemyOf(*collider);
        if (!enemy || !enemy->alive) continue;
        if (std::find(hit.begin(), hit.end(), enemy) != hit.end()) continue;
        hit.emplace_back(enemy);
        enemy->TakeDamage(kDamage, false, true);
        if (!enemy->alive) continue;  // the blow killed it: nothing left to push or freeze
        platform::Vector3 away = enemy->transform()->position() - centre;
        // Depth is dropped before normalizing so that it takes no share of the push: (3, 4, 5)
        // becomes (0.6, 0.8, 0).
        away.z = 0;
        enemy->Knockback(away.normalized(), kKnockback, false);
        enemy->AddStatusEffect(StatusEffectType::Freeze, kFreezeSeconds, 1);
      }
    }
    co_await platform::NextFrame{};
  }
  StartCooldown();
}
