/*
 * Runs a tower's cycle of waiting, aiming and firing. The cooldown routine calls Shoot, which
 * picks a direction by target type, fires its bursts and starts the next cooldown; the chain ends
 * when the battle is over. Each burst lays out its rows, ring and fan and passes every shot to
 * CreateProjectile, which takes a projectile from the pool, turns it and fills in its numbers.
 * Those numbers come from the current level's component through SetLevel, so Start sets a level
 * before the first cooldown begins.
 */
#include "towers/shooting_tower.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "screens/effects/generic_animator.h"
#include "towers/projectile.h"
#include "towers/tower_attack_squash.h"
#include "towers/tower_level_component.h"

using platform::Quaternion;
using platform::Random;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;
using platform::Mathf::Clamp;

namespace {

// The aim point never goes below this height: shots at enemies right at the walls still fly up
// the field instead of into the ground.
constexpr float kMinAimHeight = 1.65f;
constexpr float kBurstSpacing = 0.1f;
// The reverse row's spacing is fixed, whatever distanceBetweenParallelProjectiles says.
constexpr float kReverseSpacing = 0.075f;

Vector2 RotateAboutDepth(Vector2 v, float degrees) {
  const Vector3 r = Quaternion::Euler(0, 0, degrees) * Vector3(v.x, v.y, 0);
  return {r.x, r.y};
}

// `from` turned towards `to` by at most `maxDegrees`; `to` itself when they are closer than that.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float dot = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
  Quaternion target = to;
  // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
  // the shorter way round.
  if (dot < 0) {
    dot = -dot;
    target = {-to.x, -to.y, -to.z, -to.w};
  }
  // The dot product is the cosine of half the angle, hence the factor 2. Rounding can push it just
  // above 1, where acos would give NaN, so it is capped.
  const float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * platform::Mathf::Rad2Deg;
  // Leaving here on a zero angle also keeps the divisions by angle and sinTheta below from
  // dividing by zero.
  if (angle <= maxDegrees || angle == 0.0f) return to;
  // The share of the way to go: 90 degrees apart with 30 allowed gives 1/3.
  const float t = maxDegrees / angle;
  const float theta = std::acos(std::min(dot, 1.0f));
  const float sinTheta = std::sin(theta);
  const float a = std::sin((1 - t) * theta) / sinTheta;
  const float b = std::sin(t * theta) / sinTheta;
  Quaternion q{a * from.x + b * target.x, a * from.y + b * target.y, a * from.z + b * target.z,
               a * from.w + b * target.w};
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

const std::string& AttackAnimation() {
  static const std::string name = "attack";
  return name;
}

}  // namespace

void ShootingTower::SetLevel(int level) {
  Tower::SetLevel(level);
  if (currentLevel != level || !levelsParent) return;  // refused (logged by Tower::SetLevel)
  auto* component = levelsParent->GetChild(level)->gameObject()->GetComponent<TowerLevelComponent>();
  if (!component) {
    platform::Debug::LogError("Tower '" + gameObject()->name + "': level " + std::to_string(level) +
                              " has no TowerLevelComponent; it keeps the numbers of the previous level");
    return;
  }
  currentLevelComponent = component;
  // A burst still pending when the level changes fires with the new counts and damage, since these
  // members are read when it fires.
  attackData = component->attackData;
  projectileData = component->projectileData;
}

void ShootingTower::Awake() { projectilePool.Initialize(); }

void ShootingTower::Start() {
  // Level 0 unless the tower was levelled up before its first frame: that level is kept.
  SetLevel(currentLevel);
  StartRoutine(_ShootCooldown());
}

float ShootingTower::CooldownSeconds() const {
  // A cooldown of 2 s with a bonus of 0.25 gives 1.5 s; with addDurationToCooldown, a time to live
  // of 3 s and a duration bonus of 0.5 make it 5 s.
  float wait = attackData.attackCooldown * (1.0f - PlayerCastle::CurrentPassive(Stat::Cooldown));
  // Weapons whose shot lasts (flames, rays) wait for it too; the duration bonus counts as seconds.
  if (addDurationToCooldown) wait += projectileData.timeToLive + PlayerCastle::CurrentPassive(Stat::EffectDuration);
  return wait;
}

// One link of the firing loop: Shoot must start this routine again exactly once on every path. A
// path that forgets it silences the tower, and a second start doubles its rate of fire.
platform::Routine ShootingTower::_ShootCooldown() {
  co_await platform::Seconds{CooldownSeconds()};
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->gameOver) co_return;  // the battle is over: this tower never fires again
  Shoot();
}

Transform* ShootingTower::CurrentLevelBulletSpawn() const {
  Transform* spawn = currentLevelComponent ? currentLevelComponent->ProjectileSpawnPoint() : nullptr;
  // A level without a muzzle fires from the tower's foot rather than not at all.
  return spawn ? spawn : transform();
}

Transform* ShootingTower::BulletSpawnPoint() const {
  if (spawnType == SpawnType::SideSpawns) {
    const PlayerCastle* castle = PlayerCastle::Instance();
    if (castle && !castle->sideSpawns.empty()) {
      // Range leaves out its upper bound for integers, so the index stays inside the list. A null
      // entry falls through to the level's own muzzle.
      Transform* side = castle->sideSpawns[Random::Range(0, static_cast<int>(castle->sideSpawns.size()))];
      if (side) return side;
    }
  }
  return CurrentLevelBulletSpawn();
}

Enemy* ShootingTower::FindClosestEnemy() const {
  const GameManager* gm = GameManager::Instance();
  const PlayerCastle* castle = PlayerCastle::Instance();
  if (!gm || !castle) return nullptr;
  return gm->GetClosestEnemy(transform()->position(), nullptr, castle->attackRange * 1.2f, true);
}

// Leads the target by its movement during the flight and the idle time. For example, 6 units at
// speed 12 take 0.5 s, so with 0.1 s idle an enemy moving at speed 2 along a unit direction is
// aimed at 1.2 units ahead. The flight is measured to where the enemy is now, so the lead is an
// estimate.
Vector3 ShootingTower::CalcFuturePosition(Enemy& aimTarget, const Transform& spawnPoint) const {
  const Vector3 mid = aimTarget.midPoint ? aimTarget.midPoint->position() : aimTarget.transform()->position();
  if (!predictiveAiming) return mid;
  const Vector3 from = spawnPoint.position();
  const float planar = Vector2::Distance({from.x, from.y}, {mid.x, mid.y});
  const float flight = projectileData.speed > 0 ? planar / projectileData.speed : 0.0f;
  return mid + aimTarget.direction * aimTarget.Speed() * (flight + bulletIdleTime);
}

Vector2 ShootingTower::AimAt(Enemy& aimTarget) const {
  Vector3 p = CalcFuturePosition(aimTarget, *BulletSpawnPoint());
  const PlayerCastle* castle = PlayerCastle::Instance();
  // Only the height is limited: with a range of 10, an aim point at 0.5 is raised to 1.65 and one
  // at 11 is lowered to 10.
  p.y = Clamp(p.y, kMinAimHeight, castle ? castle->attackRange : p.y);
  const Vector3 d = (p - BulletSpawnPoint()->position()).normalized();
  return {d.x, d.y};
}

void ShootingTower::PlayAttackAnimation() {
  if (!currentLevelComponent) return;
  if (currentLevelComponent->animator) currentLevelComponent->animator->ChangeAnimation(AttackAnimation());
  if (currentLevelComponent->attackSquash) currentLevelComponent->attackSquash->Play();
}

void ShootingTower::Shoot() {
  Vector2 direction;
  bool facingSet = false;
  // A held target that has left the field some other way than dying is dropped as well.
  if (target && !target->alive) target = nullptr;

  switch (targetType) {
    case ProjectileTargetType::Random:
      direction = RotateAboutDepth(Vector2::up(), static_cast<float>(Random::Range(0, 360)));
      break;
    case ProjectileTargetType::Semirandom: {
      const PlayerCastle* castle = PlayerCastle::Instance();
      target = castle ? castle->GetRandomEnemy(false, castle->attackRange) : nullptr;
      if (!target) {
        // Nothing in range: the attack is skipped without animation or sound and tried again after
        // a full cooldown.
        StartRoutine(_ShootCooldown());
        return;
      }
      direction = AimAt(*target);
      break;
    }
    default:
      // Only Closest picks a target; the other types fire at a target already held.
      if ((!target || changeTargetEveryShot) && targetType == ProjectileTargetType::Closest) {
        target = FindClosestEnemy();
        if (target && currentLevelComponent) {
          const Vector3 mid = target->midPoint ? target->midPoint->position() : target->transform()->position();
          currentLevelComponent->SetFlipX(mid.x < transform()->position().x);
          facingSet = true;
        }
      }
      if (!target) {
        StartRoutine(_ShootCooldown());
        return;
      }
      direction = AimAt(*target);
      break;
  }

  // A freshly picked closest enemy has already turned the tower by its position; otherwise the aim
  // decides, and a negative x flips it.
  if (!facingSet && currentLevelComponent) currentLevelComponent->SetFlipX(direction.x < 0);
  PlayAttackAnimation();
  // The direction is settled before the loop, so delayed bursts do not follow a moving target.
  for (int i = 0; i < attackData.amountOfShots; ++i) {
    if (i == 0)
      FireBurst(direction);
    else
      StartRoutine(_Burst(kBurstSpacing * static_cast<float>(i), direction));
  }
  // Counted from the first burst, not the last: the delayed bursts run alongside this wait.
  StartRoutine(_ShootCooldown());
}

platform::Routine ShootingTower::_Burst(float delay, Vector2 direction) {
  co_await platform::Seconds{delay};
  FireBurst(direction);
}

Vector2 ShootingTower::RowOrigin(Vector2 side, float offset) const {
  const float x = BulletSpawnPoint()->position().x;
  const float y = BulletSpawnPoint()->position().y;
  return {x + side.x * offset, y + side.y * offset};
}

void ShootingTower::FireBurst(Vector2 d) {
  PlaySFX(shootSound, true);
  const float length = d.magnitude();
  // The right-hand side of the aim.
  const Vector2 side = length > 1e-5f ? Vector2{d.y, -d.x} / length : Vector2{};

  const int parallel = attackData.amountOfParallelProjectiles;
  if (parallel == 1) {
    CreateProjectile(BulletSpawnPoint()->position(), d);
  } else if (parallel >= 2) {
    const float s = distanceBetweenParallelProjectiles;
    // Centres the row on the muzzle: three projectiles 0.2 apart sit at 0.2, 0 and -0.2 along
    // side.
    const float half = s * static_cast<float>(parallel - 1) / 2.0f;
    for (int k = 0; k < parallel; ++k) CreateProjectile(RowOrigin(side, half - s * static_cast<float>(k)), d);
  }

  for (int k = 0; k < attackData.amountOfRandomProjectiles; ++k) {
    const Vector2 around = RotateAboutDepth(Vector2::up(), static_cast<float>(Random::Range(0, 360)));
    CreateProjectile(Vector2(BulletSpawnPoint()->position()) + around * distanceBetweenRandomProjectiles, d);
  }

  // The fan: one side, the other, then one step further out. Around a central row the first pair
  // sits a full step out; without one, half a step, so that the fan stays centred on the aim.
  const float a = attackData.angleBetweenProjectiles;
  // The current step of the fan, used once as it is and once mirrored. With a = 10 and four
  // projectiles the angles are 10, -10, 20, -20 beside a row and 5, -5, 15, -15 without one.
  float c = 0;
  for (int j = 0; j < attackData.amountOfConeProjectiles; ++j) {
    float angle;
    if (j == 0) {
      c += parallel != 0 ? a : a / 2;
      angle = c;
    } else if (j % 2 == 1) {
      angle = -c;
    } else {
      c += a;
      angle = c;
    }
    CreateProjectile(BulletSpawnPoint()->position(), RotateAboutDepth(d, angle));
  }

  const int reverse = attackData.amountOfReverseProjectiles;
  const float reverseHalf = static_cast<float>(reverse - 1) * kReverseSpacing / 2.0f;
  for (int k = 0; k < reverse; ++k)
    CreateProjectile(RowOrigin(side, reverseHalf - kReverseSpacing * static_cast<float>(k)), -d);
}

// Null when the pool yields nothing, so callers must check; the error is logged once per tower,
// not on each shot. The projectile comes back placed but not yet aimed or given its numbers, which
// is left to the caller.
Projectile* ShootingTower::TakeProjectile(Vector2 origin) {
  Projectile* projectile = projectilePool.Get();
  if (!projectile) {
    if (!reportedEmptyPool_)
      platform::Debug::LogError("Tower '" + gameObject()->name + "': its projectile pool made no projectile");
    reportedEmptyPool_ = true;
    return nullptr;
  }
  projectile->StartRoutine(projectile->_DisableAndEnableRenderer());
  projectile->SetOrigin(origin);
  return projectile;
}

void ShootingTower::CreateProjectile(Vector2 origin, Vector2 direction) {
  Projectile* projectile = TakeProjectile(origin);
  if (!projectile) return;
  Transform* t = projectile->transform();
  if (direction.x == 0 && direction.y == 0)
    t->SetRotation(Quaternion::identity());  // no aim (the point lies on the muzzle): straight up
  else
    t->SetUp({direction.x, direction.y, 0});

  // The allowed swing per projectile is the turn rate times the cooldown: 90 degrees per second
  // and 0.5 s allow 45 degrees from the previous one.
  if (limitGunRotation) {
    const Quaternion turned = RotateTowards(Quaternion::Euler(previousRotation), t->rotation(),
                                            maxGunRotationPerSecond * attackData.attackCooldown);
    t->SetRotation(turned);
    previousRotation = turned.eulerAngles();
  }
  // Scatter comes after previousRotation is stored, so it does not feed into the next limited
  // turn.
  t->Rotate({0, 0, Random::Range(-dispersion, dispersion)});

  const float speedBonus = PlayerCastle::CurrentPassive(Stat::BulletSpeed);
  const float durationBonus = PlayerCastle::CurrentPassive(Stat::EffectDuration);
  projectile->speed = projectileData.speed * (1.0f + speedBonus);
  projectile->damage = projectileData.damage;
  // Hits count this down on the projectile itself, so a reused one may arrive with none left and
  // must be refilled.
  projectile->bulletHealth = projectileData.bulletHealth;
  projectile->knockbackForce = projectileData.knockbackForce;
  projectile->statusTime = projectileData.statusTime + durationBonus;

  float life = projectileData.timeToLive;
  if (!overrideTimeToLive) {
    const PlayerCastle* castle = PlayerCastle::Instance();
    const float range = castle ? castle->attackRange : 0.0f;
    if (projectile->speed > 0) {
      // Just long enough to cross the range: 10 units at speed 5 take 2 s. The speed here already
      // includes its bonus.
      life = range / projectile->speed;
    } else if (!reportedBadSpeed_) {
      // A shot that never moves would never leave the range: it lives its authored time instead.
      reportedBadSpeed_ = true;
      platform::Debug::LogError("Tower '" + gameObject()->name + "': projectile speed " +
                                std::to_string(projectile->speed) + " is not above 0; its shots live timeToLive (" +
                                std::to_string(projectileData.timeToLive) + " s)");
    }
  }
  if (projectile->isOverTimeEffect) life *= 1.0f + durationBonus;
  // The idle time is added last, so the duration bonus does not stretch it: an over-time effect
  // with 2 s, a bonus of 0.5 and 0.1 s idle lives 3.1 s.
  projectile->timeToLive = life + bulletIdleTime;
  projectile->StartExpiry(projectile->timeToLive);
}
