/*
 * Throws a grenade and tells it, from the tower's current level, how many fragments to burst into.
 * CreateProjectile takes a projectile from the pool, fills in damage, knockback and the fragment
 * count, and starts the throw last; a projectile that cannot be thrown goes back to the pool.
 */
#include "towers/frag_grenade_shooting_tower.h"

#include <string>

#include "battle/player_castle.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "towers/frag_grenade_projectile.h"

int FragGrenadeShootingTower::FragmentsForCurrentLevel() {
  const int count = static_cast<int>(amountOfFragmentsPerLevel.size());
  if (currentLevel >= 0 && currentLevel < count) return amountOfFragmentsPerLevel[currentLevel];
  if (!reportedShortList_) {
    reportedShortList_ = true;
    platform::Debug::LogError("Tower '" + gameObject()->name + "' lists fragment counts for " + std::to_string(count) +
                              " levels but is at level " + std::to_string(currentLevel) +
                              "; its grenades use the last count listed");
  }
  // With counts {4, 6, 8}, level 5 gives 8, and so does a negative level.
  return count > 0 ? amountOfFragmentsPerLevel.back() : 0;
}

void FragGrenadeShootingTower::CreateProjectile(platform::Vector2 origin, platform::Vector2 destination) {
  PlaySFX(shootSound, true);
  Projectile* projectile = TakeProjectile(origin);
  if (!projectile) return;
  projectile->damage = projectileData.damage;
  projectile->knockbackForce = projectileData.knockbackForce;
  auto* grenade = dynamic_cast<FragGrenadeProjectile*>(projectile);
  if (grenade)
    grenade->amountOfFragments = FragmentsForCurrentLevel();
  else
    ReportWrongProjectile("fragmenting grenade");
  // Checked apart from the fragment count: another kind of thrown projectile still flies, only
  // without one.
  auto* thrown = dynamic_cast<ThrownProjectile*>(projectile);
  if (!thrown) {
    projectile->ReturnToPool();
    return;
  }
  thrown->StartAnimatingTowardsDestination({destination.x, destination.y, 0});
}
