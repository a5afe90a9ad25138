/*
 * Runs one enemy from leaving its pool to returning to it. GotFromPool resets what an earlier life
 * changed and starts two routines: one alternates hops towards the castle with attacks on it, the
 * other applies poison and burn. Hits go through TakeDamage, which calls Die when health runs out;
 * a nuke ends a normal enemy through Die directly. Die releases the object first and then drops
 * its pickups from a saved position. The `alive` flag ties these paths together, as late hits and
 * delayed blows check it before they act.
 */
#include "battle/enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/gold_handler.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/sprite_fill_bar.h"
#include "battle/status_effect_system.h"
#include "battle/wave_manager.h"
#include "content/stat.h"
#include "content/talent_effect.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "progression/talents_manager.h"
#include "screens/effects/camera_shaker.h"
#include "screens/effects/color_change_system.h"
#include "screens/hud/damage_numbers_manager.h"
#include "skills/soldier.h"
#include "skills/soldiers_power.h"

using platform::Vector3;

namespace {

constexpr platform::Color kNormalHitColor{0.97f, 0.77f, 0.2f, 1};
constexpr platform::Color kCritHitColor{1, 0.25f, 0.25f, 1};

// The spawner's list, when a battle controller with a spawner exists.
EnemyManager* Spawner() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->enemyManager : nullptr;
}

// Passing the positions as Vector2 drops z, so depth does not count as distance.
float PlanarDistance(Vector3 a, Vector3 b) { return platform::Vector2::Distance(a, b); }

// A soldier stands in an enemy's way when it is just below it (within 0.6) and nearly in line.
bool Blocks(const platform::Transform& soldier, Vector3 enemy) {
  const Vector3 p = soldier.position();
  // For an enemy at y = 3 the soldier must be strictly between 2.4 and 3, and less than 0.4 to
  // either side.
  return p.y < enemy.y && p.y > enemy.y - 0.6f && std::fabs(p.x - enemy.x) < 0.4f;
}

}  // namespace

// Looked up on first use and then kept. The result can be null, so callers test it.
StatusEffectSystem* Enemy::status() {
  if (!_status) _status = GetComponent<StatusEffectSystem>();
  return _status.Get();
}

// The body's own component is preferred; the children are searched only when there is no body or
// it has none.
ColorChangeSystem* Enemy::colorChangeSystem() {
  if (!_colorChangeSystem) {
    if (spriteObject) _colorChangeSystem = spriteObject->GetComponent<ColorChangeSystem>();
    if (!_colorChangeSystem) _colorChangeSystem = GetComponentInChildren<ColorChangeSystem>(true);
  }
  return _colorChangeSystem.Get();
}

const std::string& Enemy::Tag() {
  static const std::string tag = "Enemy";
  return tag;
}

// The layer name is looked up once, on the first call, and the mask is kept for the rest of the
// run.
int Enemy::LayerMaskBit() {
  static const int mask = platform::LayerMask::GetMask({"Enemy"});
  return mask;
}

// The `speed` field stays untouched while an effect holds the enemy, so its pace returns by itself
// when the effect ends.
float Enemy::Speed() {
  StatusEffectSystem* s = status();
  return s && !s->CanMove() ? 0.0f : speed;
}

// Health scaled down, times damage per second: health 35, damage 2 and a cooldown of 1 s give 4 *
// 2 = 8. The cooldown must not be 0.
float Enemy::DifficultyRating() const { return static_cast<float>(health) / 8.75f * (damage / attackCooldown); }

// Captures the body's authored position and the full health that GotFromPool restores on each use,
// so it has to run before the first one. References set by the builder are kept; only empty ones
// are looked up.
void Enemy::Awake() {
  if (sprite) {
    if (!spriteObject) spriteObject = sprite->gameObject();
    if (!spriteRenderer) spriteRenderer = sprite->GetComponent<platform::SpriteRenderer>();
    bodyRestPosition_ = sprite->localPosition();
  }
  maxHealth = health;
}

void Enemy::GotFromPool() {
  _spawner = Spawner();
  if (EnemyManager* spawner = _spawner.Get()) {
    // ReleasedToPool and OnDestroy take the enemy out of this list again.
    spawner->enemies.push_back(this);
    if (isBoss) spawner->boss = this;
  }
  alive = true;

  if (StatusEffectSystem* s = status()) s->RemoveAllStatusEffects();
  // A routine left over from the previous use would make poison and burn tick twice as often.
  StopRoutine(statusRoutine_);
  statusRoutine_ = StartRoutine(_StatusCoroutine());

  platform::DOKill(gameObject());
  transform()->SetRotation(platform::Quaternion::identity());
  transform()->SetLocalScale(Vector3::one());  // an immobile enemy's pop may have been cut short
  if (sprite) {
    platform::DOKill(spriteObject ? static_cast<platform::Object*>(spriteObject) : sprite);
    // A tween killed halfway leaves the body where it was, so position and rotation are put back
    // by hand.
    sprite->SetLocalPosition(bodyRestPosition_);
    sprite->SetLocalRotation(platform::Quaternion::identity());
  }

  // The bar stays hidden until the first hit, when TakeDamage shows it.
  if (healthBar) healthBar->SetActive(false);
  health = maxHealth;

  if (ColorChangeSystem* colors = colorChangeSystem()) colors->RemoveAllColorChanges();

  if (immobile) {
    direction = Vector3::zero();
    // With no speed, _MoveToCastle may still choose a direction and play its hop without the enemy
    // leaving its place.
    speed = 0;
    StartRoutine(_DelayedAction(1.3f, [this] { PlaceImmobile(); }));
  }

  if (ranged && projectile) {
    platform::DOKill(projectile);
    projectile->SetActive(false);
  }

  if (nukeShadow) {
    platform::DOKill(nukeShadow->gameObject());
    if (spriteRenderer) nukeShadow->sprite = spriteRenderer->sprite;
    nukeShadow->color = platform::Color::black();
    if (sprite) nukeShadow->transform()->SetLocalScale(sprite->localScale());
    // The shadow is prepared but not drawn until NukeAnimation enables it.
    nukeShadow->SetEnabled(false);
  }

  StopRoutine(decisionRoutine_);
  decisionRoutine_ = StartRoutine(_DecisionCoroutine());
}

void Enemy::ReleasedToPool() {
  // An enemy back in its pool is not alive, however it got there (a spawn that found no place).
  alive = false;
  if (EnemyManager* spawner = _spawner.Get()) std::erase(spawner->enemies, this);
}

// Covers an enemy destroyed without being released; erasing one that is no longer listed does
// nothing. The boss pointer is cleared as well, since it would otherwise point at a destroyed
// object.
void Enemy::OnDestroy() {
  EnemyManager* spawner = _spawner.Get();
  if (!spawner) return;
  std::erase(spawner->enemies, this);
  if (spawner->boss == this) spawner->boss = nullptr;
}

// Brings an immobile enemy inside the screen's sides, puts it at a fixed height and lets it pop up
// from nothing.
void Enemy::PlaceImmobile() {
  Vector3 p = transform()->position();
  float x = p.x;
  if (platform::Camera* camera = platform::Camera::main()) {
    // Viewport conversion needs the distance from the camera, because in a perspective view the
    // width of the screen depends on it.
    const float depth = p.z - camera->transform()->position().z;
    const float left = camera->ViewportToWorldPoint({0, 0.5f, depth}).x + 0.8f;
    const float right = camera->ViewportToWorldPoint({1, 0.5f, depth}).x - 0.8f;
    // Whole 0.1 steps towards the screen, as a loop of += 0.1 would take, without looping over
    // a far-off position one step at a time.
    if (x < left) x += std::ceil((left - x) / 0.1f) * 0.1f;
    while (x < left) x += 0.1f;
    // With right = 2.0 and x = 2.25 the excess is 2.5 steps, rounded up to 3, which gives 1.95.
    // The loop after it only makes up for float rounding that leaves x just outside.
    if (x > right) x -= std::ceil((x - right) / 0.1f) * 0.1f;
    while (x > right) x -= 0.1f;
  }
  // Added after the clamp: a shift of up to 0.5 still leaves 0.3 of the 0.8 margin.
  const float jitterX = platform::Random::Range(-0.5f, 0.5f);
  const float y = 1.43f + platform::Random::Range(0.0f, 0.1f);
  transform()->SetPosition({x + jitterX, y, 0});
  platform::DOKill(transform());
  transform()->SetLocalScale(Vector3::zero());
  platform::DOScale(transform(), 1.0f, 0.35f).SetEase(platform::Ease::OutBack);
}

// Must read the same thing that SetMirrored writes: the renderer's flip when there is one,
// otherwise the sign of the body's x scale.
bool Enemy::IsMirrored() const {
  if (spriteRenderer) return spriteRenderer->flipX;
  return sprite && sprite->localScale().x < 0;
}

void Enemy::SetMirrored(bool mirrored) {
  if (spriteRenderer) {
    spriteRenderer->flipX = mirrored;
  } else if (sprite) {
    Vector3 s = sprite->localScale();
    // Going through the absolute value makes repeated calls harmless: a scale of -2 stays -2 when
    // mirrored again.
    s.x = mirrored ? -std::fabs(s.x) : std::fabs(s.x);
    sprite->SetLocalScale(s);
  }
}

// Hops count only the soldiers the power lists; attacks pass true and search everything below the
// soldiers' parent.
int Enemy::CountBlockingSoldiers(bool includeHidden) const {
  SoldiersPower* power = SoldiersPower::Instance();
  if (!power || !power->SoldiersActive()) return 0;
  const Vector3 me = transform()->position();
  int blockers = 0;
  if (includeHidden) {
    if (!power->soldiersParent) return 0;
    for (Soldier* s : power->soldiersParent->gameObject()->GetComponentsInChildren<Soldier>(true))
      if (Blocks(*s->transform(), me)) ++blockers;
  } else {
    for (Soldier* s : power->GetSoldiers())
      if (Blocks(*s->transform(), me)) ++blockers;
  }
  return blockers;
}

platform::Routine Enemy::_DecisionCoroutine() {
  // The spawner places the enemy right after taking it from the pool: decide from the next frame
  // on, so that the first hop starts from its place and direction.
  if (immobile)
    co_await platform::Seconds{attackCooldown};
  else
    co_await platform::NextFrame{};
  while (true) {
    // Looked up again each round, because the castle may be gone or not there yet when the routine
    // resumes.
    PlayerCastle* castle = PlayerCastle::Instance();
    if (!castle) {
      co_await platform::NextFrame{};
      continue;
    }
    const int64_t frame = platform::Time::frameCount;
    SetMirrored(transform()->position().x > castle->transform()->position().x);
    // Each choice runs to its end before the next is made, so an enemy pushed out of reach during
    // an attack notices only on the following round.
    if (platform::Physics2D::OverlapCircle(transform()->position(), AttackRadius(), castleMask.value))
      co_await _AttackCastle(castle);
    else
      co_await _MoveToCastle(castle);
    // An attack refused at once (the battle is over) or a hop of no length must not spin.
    if (platform::Time::frameCount == frame) co_await platform::NextFrame{};
  }
}

platform::Routine Enemy::_MoveToCastle(PlayerCastle* playerCastle) {
  {
    const Vector3 me = transform()->position();
    const Vector3 target = playerCastle->transform()->position();
    const float distance = PlanarDistance(me, target);
    // Keeps a straight line from hop to hop and aims anew only without a direction, as after an
    // attack, or when the castle got more than 0.1 farther away. From a previous distance of 3.0,
    // 3.05 keeps the line and 3.2 corrects it.
    if (direction.magnitude() < 0.1f || distance > prevDistance + 0.1f) direction = (target - me).normalized();
    prevDistance = distance;
  }

  // Holds the hop back while a status effect prevents movement. An enemy without a status system
  // passes straight through.
  while (StatusEffectSystem* s = status()) {
    if (s->CanMove()) break;
    co_await platform::NextFrame{};
  }

  // Waits 0.1 s per blocker and then counts again, so three soldiers cost 0.3 s before the next
  // look.
  for (int blockers = CountBlockingSoldiers(false); blockers > 0; blockers = CountBlockingSoldiers(false))
    co_await platform::Seconds{0.1f * static_cast<float>(blockers)};

  const Vector3 velocity = direction * speed;
  const float hop = customizeMoveTime ? timeToMove : decisionCooldown;
  const double t0 = platform::Time::timeAsDouble;

  if (sprite) {
    // A lunge cut short by this hop (a quick attacker pushed out of reach) lands its blow first.
    platform::DOKill(sprite, true);
    sprite->SetLocalPosition(bodyRestPosition_);
    // Half the hop goes up and the second loop comes back down, so the body lands as the hop ends.
    // Only the body rises; the enemy's own transform moves along the ground path below.
    platform::DOLocalMove(sprite, bodyRestPosition_ + Vector3(0, StepHeight(), 0), hop * 0.5f)
        .SetEase(flying ? platform::Ease::InOutSine : platform::Ease::OutQuad)
        .SetLoops(2, platform::LoopType::Yoyo);
  }

  // The hop is measured in time, not distance: an effect that stops the enemy midway shortens the
  // way covered and does not prolong the hop.
  while (platform::Time::timeAsDouble - t0 < hop) {
    StatusEffectSystem* s = status();
    if (!s || s->CanMove()) transform()->SetPosition(transform()->position() + velocity * platform::Time::deltaTime);
    co_await platform::NextFrame{};
  }

  if (isBoss) {
    if (CameraShaker* shaker = CameraShaker::Instance()) shaker->Shake(0.5f, 0.4f);
    if (stepParticles) stepParticles->Play();
    PlaySFX(boomClip, false);
  }

  if (intervalBetweeenSteps > 0) co_await platform::Seconds{intervalBetweeenSteps};
}

platform::Routine Enemy::_AttackCastle(PlayerCastle* playerCastle) {
  if (GameManager* gm = GameManager::Instance(); gm && gm->gameOver) co_return;
  // The blow lands in a later frame, by which time the castle may be destroyed; the reference then
  // yields null where a raw pointer would dangle.
  platform::Ref<PlayerCastle> castleRef = playerCastle;

  // Without a direction, the next hop has to aim at the castle afresh.
  direction = Vector3::zero();
  const bool mirrored = IsMirrored();
  const float lungeAngle = mirrored ? 18.0f : -18.0f;
  const float lungeShift = mirrored ? -0.05f : 0.05f;
  platform::ParticleSystem* effect = ranged ? nullptr : (mirrored ? attackLeftParticles : attackRightParticles);
  // The throw counts if the castle is within this vertical distance when it lands: a range of 3
  // reaches up to 5.
  const float reach = ranged ? range + 2 : 2;

  while (StatusEffectSystem* s = status()) {
    if (s->CanAttack()) break;
    co_await platform::NextFrame{};
  }
  while (CountBlockingSoldiers(true) > 0) co_await platform::Seconds{0.1f};

  co_await platform::Seconds{0.05f};
  if (!ranged) {
    if (effect) effect->Play();
  } else if (projectile) {
    platform::Transform* thrown = projectile->transform();
    // A throw still in flight from the previous attack lands before the next one leaves.
    platform::DOKill(thrown, true);
    const Vector3 me = transform()->position();
    thrown->SetPosition(me);
    projectile->SetActive(true);
    // The throw goes straight down by the enemy's range, with a little sideways scatter. Where it
    // ends is for show; the hit is decided by the height between enemy and castle.
    const Vector3 end = me + Vector3(0, -range, 0) + Vector3(platform::Random::Range(-0.2f, 0.2f), 0, 0);
    platform::DOMove(thrown, end, 0.3f).OnComplete([this, castleRef, reach] {
      projectile->SetActive(false);
      PlayerCastle* castle = castleRef.Get();
      // A throw whose owner died in the meantime does no damage.
      if (!alive || !castle) return;
      if (std::fabs(transform()->position().y - castle->transform()->position().y) < reach) castle->TakeDamage(damage);
    });
  }

  if (sprite) {
    // A lunge still running from the previous attack lands before the next one starts.
    platform::DOKill(sprite, true);
    platform::DOLocalRotate(sprite, {0, 0, lungeAngle}, 0.1f).SetLoops(2, platform::LoopType::Yoyo);
    platform::Tween& lunge = platform::DOLocalMoveX(sprite, bodyRestPosition_.x + lungeShift, 0.1f)
                                 .SetEase(platform::Ease::InQuad)
                                 .SetLoops(2, platform::LoopType::Yoyo);
    if (!ranged) {
      // The blow falls when the lunge ends, 0.2 s after it starts. The distance is checked again
      // then, because a knockback may have moved the enemy away.
      lunge.OnComplete([this, castleRef] {
        PlayerCastle* castle = castleRef.Get();
        if (!alive || !castle) return;
        if (std::fabs(transform()->position().y - castle->transform()->position().y) < 2.0f) castle->TakeDamage(damage);
      });
    }
  } else if (!ranged) {
    // No body to lunge with: the blow lands after the lunge's length.
    co_await platform::Seconds{0.2f};
    if (PlayerCastle* castle = castleRef.Get();
        castle && std::fabs(transform()->position().y - castle->transform()->position().y) < 2.0f)
      castle->TakeDamage(damage);
    // Takes off the 0.2 s already waited, so the whole attack still lasts one cooldown: 1.5 s
    // leaves 1.3 s. The floor keeps a cooldown under 0.2 s from giving a negative wait.
    co_await platform::Seconds{std::max(0.0f, attackCooldown - 0.2f)};
    co_return;
  }

  // Counted from the start of the lunge, so a cooldown under 0.2 s begins the next attack before
  // the blow has landed.
  co_await platform::Seconds{attackCooldown};
}

void Enemy::TakeDamage(float damageTaken, bool canCrit, bool changesColor) {
  // Hits that arrive in the frame of death (area damage, a poison tick) change nothing.
  if (!alive) return;
  PlayerCastle* castle = PlayerCastle::Instance();
  const float critChance = castle ? castle->GetPassiveStatMultiplier(Stat::CritChance) : 0.0f;
  // Every hit that may crit has a 5% chance before the castle's passives add theirs.
  const bool crit = canCrit && platform::Random::value() < critChance + 0.05f;
  const float damageStat = castle ? castle->GetPassiveStatMultiplier(Stat::Damage) : 0.0f;
  TalentsManager* talents = TalentsManager::Instance();
  const float talent = talents ? talents->GetTalentValue(TalentEffect::DamagePercent) : 0.0f;
  // Bonuses add up before they multiply: 10 damage with 0.2 from passives and 0.1 from talents
  // gives 13, and a crit 26. Rounding comes before doubling, and a result below 0.5 becomes 0.
  const int base = platform::Mathf::RoundToInt((1 + damageStat + talent) * damageTaken);
  const int dealt = crit ? base * 2 : base;

  // May go below zero here; the bar clamps it, and the branch below sets it to 0 before Die.
  health -= dealt;
  if (healthBar) healthBar->SetActive(true);
  if (healthBarFill && maxHealth > 0)
    healthBarFill->SetFillAmount(static_cast<float>(std::max(health, 0)) / static_cast<float>(maxHealth));

  GameManager* gm = GameManager::Instance();
  if (DamageNumbersManager* numbers = gm ? gm->damageNumbersManager : nullptr) {
    const Vector3 at = midPoint ? midPoint->position() : transform()->position();
    const float jx = platform::Random::Range(-0.15f, 0.15f);
    const float jy = platform::Random::Range(-0.1f, 0.1f);
    numbers->CreateDamageText(at + Vector3(jx, jy, 0), dealt, crit ? kCritHitColor : kNormalHitColor);
  }

  if (health > 0) {
    StartRoutine(_HitCoroutine(changesColor));
  } else {
    health = 0;
    Die();
  }
}

platform::Routine Enemy::_HitCoroutine(bool changesColor) {
  if (!changesColor) co_return;
  ColorChangeSystem* colors = colorChangeSystem();
  if (!colors) co_return;
  // A fresh id for each hit lets tints overlap: when the first one runs out, it does not remove
  // that of a second hit.
  const std::string id = "Hit" + std::to_string(++hitTintCounter_);
  colors->AddColorChange(id, platform::Color::red(), 0, !isBoss);
  co_await platform::Seconds{0.1f};
  // Fetched again because the component may have gone during the wait.
  if (ColorChangeSystem* still = colorChangeSystem()) still->RemoveColorChange(id);
}

// Ticks five times a second. Poison adds up and burn takes the strongest: effects of 2 and 3 deal
// 5 as poison but 3 as burn, before TakeDamage applies the bonuses. Neither can crit, and only
// burn flashes red.
platform::Routine Enemy::_StatusCoroutine() {
  while (true) {
    co_await platform::Seconds{0.2f};
    StatusEffectSystem* s = status();
    if (!s) continue;
    if (s->HasStatusEffect(StatusEffectType::Poison))
      TakeDamage(s->GetStatusEffectValue(StatusEffectType::Poison, StatusBehaviour::Sum), false, false);
    if (s->HasStatusEffect(StatusEffectType::Burn))
      TakeDamage(s->GetStatusEffectValue(StatusEffectType::Burn, StatusBehaviour::Max), false, true);
  }
}

platform::Routine Enemy::_DelayedAction(float delay, Action action) {
  co_await platform::Seconds{delay};
  if (action) action();
}

void Enemy::Knockback(Vector3 pushDirection, float knockbackForce, bool ignoreElites) {
  if (knockbackForce == 0 || immobile || isBoss) return;
  if (isElite && !ignoreElites) {
    // Elites ignore weak pushes and take half of the rest: 0.3 becomes 0.15. The limit is compared
    // before halving, so 0.03 still moves them by 0.015. With ignoreElites they are pushed like
    // anyone else.
    if (knockbackForce < 0.02f) return;
    knockbackForce *= 0.5f;
  }
  platform::Transform* t = transform();
  // Ends a push still in progress; the new one starts from wherever that one had got to.
  platform::DOKill(t);
  t->SetRotation(platform::Quaternion::identity());
  // The direction is not normalised, so its length scales the push along with the force.
  platform::DOMove(t, t->position() + pushDirection * knockbackForce, 0.1f);
}

void Enemy::Die() {
  if (!alive) return;
  // Cleared before the release, so that anything called from there on already sees a dead enemy
  // and a second Die returns at once.
  alive = false;
  // Copied while the enemy is still in the field; the boss effect and the drops below use it after
  // the object has gone back to its pool.
  const Vector3 at = transform()->position();
  if (objectPool) {
    objectPool->Release(this);
  } else {
    // Built outside a pool (tools, tests): leave the field all the same.
    gameObject()->SetActive(false);
    ReleasedToPool();
  }

  PlayerCastle* castle = PlayerCastle::Instance();
  if (castle) castle->ReleaseEnemyTarget(this);

  if (isBoss) {
    if (deathEffect) platform::Instantiate(deathEffect, at, platform::Quaternion::identity());
    PlaySFX(deathClip, false);
    GameManager* gm = GameManager::Instance();
    if (WaveManager* waves = gm ? gm->waveManager : nullptr) waves->BossDefeated();
  }

  if (castle) DropPickups(castle, at);
  // Listeners receive an enemy that is already released and may be reused, so they should read
  // what they need during the call.
  OnAnyDeath.Invoke(*this);
}

// Every possible pickup is rolled on its own: three orbs at a chance of 0.5 drop anywhere from
// none to three. A pool that has nothing to give skips that drop.
void Enemy::DropPickups(PlayerCastle* castle, Vector3 at) {
  auto drop = [at](com::Velmo::Tools::VelmoObjectPooler<ExpPickup>& pool) {
    if (ExpPickup* pickup = pool.Get()) {
      const float jx = platform::Random::Range(-0.1f, 0.1f);
      const float jy = platform::Random::Range(-0.1f, 0.1f);
      pickup->transform()->SetPosition(at + Vector3(jx, jy, 0));
    }
  };
  if (PlayerExperienceHandler* experience = castle->experienceHandler) {
    for (int i = 0; i < amountOfExperience; ++i)
      if (chanceOfExperience >= platform::Random::value()) drop(experience->expPickupPool);
  }
  if (GoldHandler* gold = castle->goldHandler) {
    // The gold bonus raises the chance of each coin, not the number of tries: 0.4 with a gain of
    // 0.5 becomes 0.6, and beyond 1 a higher gain adds nothing.
    const float chance = chanceOfGold * (1 + castle->GetPassiveStatMultiplier(Stat::GoldGain));
    for (int i = 0; i < amountOfGold; ++i)
      if (platform::Random::value() <= chance) drop(gold->goldPickupPool);
  }
  for (int i = 0; i < amountOfHeal; ++i)
    if (chanceOfHeal >= platform::Random::value()) drop(castle->healthPickupPool);
}

// Sets the maximum too, since GotFromPool restores health from it and the bar measures against it.
void Enemy::ReassignHealth(int v) {
  maxHealth = health = v;
  if (healthBarFill) healthBarFill->SetFillAmount(1);
}

void Enemy::SetExpMultiplier(float expMultiplier) {
  // Folds a chance below 1 into the amount, so the multiplied drop is certain instead of rolled: 4
  // orbs at 0.5 with a multiplier of 3 become 1.5 * 4 = 6. Small products can round to 0, and
  // repeated calls multiply on one another.
  if (chanceOfExperience < 1) {
    expMultiplier *= chanceOfExperience;
    chanceOfExperience = 1;
  }
  amountOfExperience = platform::Mathf::RoundToInt(expMultiplier * static_cast<float>(amountOfExperience));
}

// Gives _MoveToCastle a fresh distance to compare with after the enemy has been placed somewhere
// else; a stale one could make it change direction needlessly or too late.
void Enemy::UpdatePrevDistance(const PlayerCastle* playerCastle) {
  if (!playerCastle) return;
  prevDistance = PlanarDistance(transform()->position(), playerCastle->transform()->position());
}

void Enemy::AddStatusEffect(StatusEffectType type, float duration, float value) {
  if (StatusEffectSystem* s = status()) s->AddStatusEffect(type, duration, value);
}

bool Enemy::HasStatusEffect(StatusEffectType type) {
  StatusEffectSystem* s = status();
  return s && s->HasStatusEffect(type);
}

void Enemy::SetStatusEffectActive(StatusEffectType type, bool active) {
  ColorChangeSystem* colors = colorChangeSystem();
  // The type's name is the tint's id, so all entries of one type share a single tint, and
  // ClearStatusEffects can remove it by the same name.
  const std::string id = StatusEffectTypeName(type);
  for (StatusVisual& visual : statusVisuals) {
    if (visual.type != type) continue;
    if (visual.gameObject) visual.gameObject->SetActive(active);
    if (!colors) continue;
    if (!active) {
      colors->RemoveColorChange(id);
      continue;
    }
    // A second entry of a present type keeps the one tint it already shows.
    const bool shown = std::any_of(colors->colorChanges.begin(), colors->colorChanges.end(),
                                   [&](const ColorChangeSystem::ColorChange& c) { return c.id == id; });
    if (!shown) colors->AddColorChange(id, visual.color, visual.colorPriority, visual.solidColor);
  }
}

// Clears only the tints and attached objects; the effects themselves stay in the
// StatusEffectSystem.
void Enemy::ClearStatusEffects() {
  ColorChangeSystem* colors = colorChangeSystem();
  for (StatusVisual& visual : statusVisuals) {
    if (colors) colors->RemoveColorChange(StatusEffectTypeName(visual.type));
    if (visual.gameObject) visual.gameObject->SetActive(false);
  }
}

void Enemy::NukeAnimation() {
  if (!nukeShadow || !sprite) {
    // No shadow to play: the outcome alone.
    if (isBoss) {
      // The halved health still passes through TakeDamage's bonuses: a boss at 1000 with 20% extra
      // damage loses 600, not 500.
      TakeDamage(static_cast<float>(health) * 0.5f, false, false);
    } else {
      health = 0;
      Die();
    }
    return;
  }
  platform::Transform* shadow = nukeShadow->transform();
  platform::DOKill(shadow);
  const Vector3 body = sprite->localScale();
  shadow->SetLocalScale(body);
  nukeShadow->flipX = IsMirrored();
  if (spriteRenderer) nukeShadow->sprite = spriteRenderer->sprite;
  nukeShadow->SetEnabled(true);
  // The shadow shrinks to no width while growing to three times the body's height; the outcome
  // waits for the end of this tween.
  platform::Tween& squeeze = platform::DOScale(shadow, Vector3(0, 3 * body.y, body.z), isBoss ? 0.3f : 0.5f)
                                 .SetEase(platform::Ease::InBack)
                                 .SetUpdate(true);
  if (isBoss) {
    // Two loops of 0.3 s squeeze the shadow and bring it back, so a boss is hit after 0.6 s. The
    // health is read at that moment, not when the nuke starts.
    squeeze.SetLoops(2, platform::LoopType::Yoyo).OnComplete([this] {
      nukeShadow->SetEnabled(false);
      TakeDamage(static_cast<float>(health) * 0.5f, false, false);
    });
  } else {
    squeeze.OnComplete([this] {
      // If something else killed the enemy during the squeeze, Die returns at once and nothing is
      // dropped twice.
      health = 0;
      Die();
    });
  }
}

// Tests the enemy's position alone, with the edges excluded: a body partly in view counts as
// outside when its origin is not. Without a main camera nothing is in view.
bool Enemy::IsInCamera() const {
  platform::Camera* camera = platform::Camera::main();
  if (!camera) return false;
  const Vector3 v = camera->WorldToViewportPoint(transform()->position());
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}
