/*
 * Picks a landing point for each shot and throws a grenade at it. Shoot asks PickDestination once
 * per shot; the first grenade leaves at once, later ones through _Launch at 0.1 s spacing, and the
 * cooldown starts even if nothing was thrown. CreateProjectile takes the projectile from the pool,
 * copies the tower's numbers into it and starts the flight last.
 */
#include "towers/grenade_shooting_tower.h"

#include <string>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "towers/grenade_projectile.h"
#include "towers/tower_level_component.h"

using platform::Random;
using platform::Vector2;
using platform::Vector3;

namespace {
constexpr float kMinAimHeight = 1.65f;
constexpr float kBurstSpacing = 0.1f;
// Random destinations need an enemy this close to the tower, so that an empty field stays quiet.
constexpr float kRandomSearchRange = 15.0f;
// Semirandom leads its enemy by this many seconds of its walk.
constexpr float kLeadSeconds = 1.2f;

Vector3 MidPoint(const Enemy& e) { return e.midPoint ? e.midPoint->position() : e.transform()->position(); }
}  // namespace

// Gives false and leaves destination untouched when there is nothing to throw at; Shoot then skips
// that shot.
bool GrenadeShootingTower::PickDestination(Vector2& destination) const {
  const PlayerCastle* castle = PlayerCastle::Instance();
  const float range = castle ? castle->attackRange : 0.0f;
  switch (targetType) {
    case ProjectileTargetType::Random: {
      const GameManager* gm = GameManager::Instance();
      if (!gm || !gm->GetClosestEnemy(transform()->position(), nullptr, kRandomSearchRange, true)) return false;
      const platform::Camera* camera = platform::Camera::main();
      if (!camera) return false;
      // Viewport fractions run from 0 to 1, so these ranges keep the point off the screen's edges
      // and out of its lowest 30%.
      const float u = Random::Range(0.1f, 0.9f);
      const float v = Random::Range(0.3f, 0.9f);
      // Depth chosen so the point lands on the field's plane (z = 0).
      const Vector3 world = camera->ViewportToWorldPoint({u, v, -camera->transform()->position().z});
      destination = {world.x, world.y};
      return true;
    }
    case ProjectileTargetType::Semirandom: {
      Enemy* e = castle ? castle->GetRandomEnemy(false, range) : nullptr;
      if (!e) return false;
      // With a unit direction and a speed of 0.5, the aim leads the enemy by 0.5 × 1.2 = 0.6.
      Vector2 p = Vector2(MidPoint(*e) + e->direction * e->Speed() * kLeadSeconds);
      const float sx = Random::Range(-1.0f, 1.0f);
      const float sy = Random::Range(-1.0f, 1.0f);
      // Normalizing puts the offset on the rim of the area, not inside it: with a radius of 1 the
      // point moves by 1, before the height clamp.
      p += Vector2{sx, sy}.normalized() * attackData.areaRadius;
      p.y = platform::Mathf::Clamp(p.y, kMinAimHeight, range);
      destination = p;
      return true;
    }
    default: {
      // Nothing assigns a grenade tower a target; one held all the same is thrown at.
      Enemy* held = target.Get();
      if (!held || !held->alive) return false;
      const Vector3 spawn = BulletSpawnPoint()->position();
      const Vector3 u = (MidPoint(*held) - spawn).normalized();
      // The distance comes from the range, not from the enemy: a range of 6 lands 3 to 6 along the
      // line towards it.
      destination = Vector2(spawn + u * range * Random::Range(0.5f, 1.0f));
      return true;
    }
  }
}

void GrenadeShootingTower::Shoot() {
  for (int i = 0; i < attackData.amountOfShots; ++i) {
    Vector2 destination;
    // A skipped shot keeps its time slot: if shot 0 finds nothing, shot 1 still waits 0.1 s.
    if (!PickDestination(destination)) continue;
    if (i == 0)
      CreateProjectile(BulletSpawnPoint()->position(), destination);
    else
      StartRoutine(_Launch(kBurstSpacing * static_cast<float>(i), destination));
  }
  StartRoutine(_ShootCooldown());
}

platform::Routine GrenadeShootingTower::_Launch(float delay, Vector2 destination) {
  co_await platform::Seconds{delay};
  // The spawn point is read after the delay, while the destination stays as picked in Shoot.
  CreateProjectile(BulletSpawnPoint()->position(), destination);
}

void GrenadeShootingTower::ReportWrongProjectile(const char* expected) {
  if (reportedWrongProjectile_) return;
  reportedWrongProjectile_ = true;
  platform::Debug::LogError("Tower '" + gameObject()->name + "' throws projectiles that are not " + expected +
                            "s; the thrown ones fly without that part and the others are put back");
}

void GrenadeShootingTower::CreateProjectile(Vector2 origin, Vector2 destination) {
  if (currentLevelComponent) currentLevelComponent->SetFlipX(destination.x < transform()->position().x);
  PlayAttackAnimation();
  PlaySFX(shootSound, true);
  Projectile* projectile = TakeProjectile(origin);
  if (!projectile) return;
  projectile->damage = projectileData.damage;
  projectile->knockbackForce = projectileData.knockbackForce;
  projectile->timeToLive = projectileData.timeToLive;
  projectile->statusTime = projectileData.statusTime;
  // An areaRadius of 2 with a passive of 0.5 gives 3; HitRadius then widens it by 0.5 / 9.87, to
  // about 3.15.
  if (auto* grenade = dynamic_cast<GrenadeProjectile*>(projectile))
    grenade->explosionRadius = attackData.areaRadius * (1.0f + PlayerCastle::CurrentPassive(Stat::AreaOfEffect));
  else
    ReportWrongProjectile("grenade");
  auto* thrown = dynamic_cast<ThrownProjectile*>(projectile);
  if (!thrown) {
    projectile->ReturnToPool();
    return;
  }
  thrown->StartAnimatingTowardsDestination({destination.x, destination.y, 0});
}
