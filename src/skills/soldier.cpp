/*
 * Drives one deployed soldier: it appears, keeps its distance from squad mates, dashes to the
 * closest enemy and strikes until its blows are used up. OnEnable resets all state, so Initialize
 * must come after activation; it starts two routines side by side, one deciding and moving, the
 * other bobbing the body. They share currentDirection, which a dash sets and a stop clears. Health
 * counts blows: each attack costs one, and at zero Disable shrinks the soldier and deactivates it,
 * ready to be enabled again.
 */
#include "skills/soldier.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "battle/sprite_fill_bar.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "skills/soldiers_power.h"

namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kAppearTime = 0.35f;
constexpr float kCrowdDistance = 0.15f;
constexpr float kTooClose = 1e-5f;
constexpr float kDashTime = 0.25f;
constexpr float kSwingTime = 0.1f;  // wind-up, and again the recovery
constexpr float kSwingAngle = 30.0f;
constexpr float kFillTime = 0.15f;
constexpr float kStepTime = 0.25f;
constexpr float kStepHeight = 0.1f;
const Vector2 kBlowBox{0.75f, 0.6f};
constexpr float kBlowReach = 0.35f;
constexpr float kBlowLift = 0.25f;

}  // namespace

bool Soldier::AttackInCooldown() const { return static_cast<bool>(attackCooldownHandle_); }

void Soldier::OnEnable() {
  // Killing the transform's tweens also discards the completion callback set in Disable, which
  // would otherwise switch the redeployed soldier off.
  platform::Transform* t = MyTransform();
  // A soldier shrinking away when redeployed starts over from nothing.
  platform::DOKill(t);
  // The health bar tween is registered under this object, not the transform, so it needs its own
  // kill before the bar is refilled.
  platform::DOKill(this);
  t->SetLocalScale(Vector3::zero());
  platform::DOScale(t, 1.0f, kAppearTime).SetEase(platform::Ease::OutBack);
  StopAllRoutines();
  attackCooldownHandle_ = {};
  currentDirection = Vector2{};
  if (spriteTf) {
    // The rest position is recorded on the first enable only. Later the body may have been stopped
    // in mid-step, and recording that would shift it a little with each deployment.
    if (!bodyRestKnown_) {
      bodyRest_ = spriteTf->localPosition();
      bodyRestKnown_ = true;
    }
    spriteTf->SetLocalPosition(bodyRest_);
    spriteTf->SetLocalRotation(platform::Quaternion::identity());
  }
  if (spriteRenderer) spriteRenderer->flipX = false;
  healthLeft = health;
  SetFill(1);
}

void Soldier::OnDisable() {
  // Deactivation has stopped the routines; the cooldown they owned is gone with them.
  StopAllRoutines();
  // The handle is what AttackInCooldown tests. With its routine stopped nothing else would clear
  // it, and the soldier could not strike again.
  attackCooldownHandle_ = {};
  currentDirection = Vector2{};
}

void Soldier::Initialize(SoldiersPower* power) {
  soldiersPower = power;
  if (!MyGameObject()->activeInHierarchy()) {
    platform::Debug::LogError("Soldier.Initialize: the soldier '" + MyGameObject()->name +
                              "' is not deployed (inactive); nothing started");
    return;
  }
  if (healthLeft <= 0) {
    // A soldier without blows (health ≤ 0 in its template) leaves at once instead of standing idle.
    Disable();
    return;
  }
  StartRoutine(_DecisionCoroutine());
  StartRoutine(_AnimateSteps());
}

bool Soldier::IsInRange(const Enemy& enemy) const {
  const Vector3 me = transform()->position();
  const Vector3 them = enemy.transform()->position();
  const float dx = them.x - me.x;
  const float dy = them.y - me.y;
  // An ellipse reaching 0.5 sideways and 0.25 up or down. An offset of (0.4, 0.1) gives 0.64 +
  // 0.16 = 0.8 and is in range; (0.4, 0.2) gives 1.28 and is not.
  return 4 * dx * dx + 16 * dy * dy < 1;
}

void Soldier::DamageEnemies(Vector2 direction) {
  // For a blow to the right the box centre lies 0.35 right of and 0.25 above the soldier's
  // position.
  const Vector2 centre = Vector2(MyTransform()->position()) + direction * kBlowReach + Vector2(0, kBlowLift);
  // Adding 1 to y tilts the push upwards: a blow to the right pushes along (0.71, 0.71).
  const Vector3 push = Vector3(Vector2(direction.x, direction.y + 1).normalized());
  std::vector<Enemy*> struck;
  for (platform::Collider2D* c : platform::Physics2D::OverlapBoxAll(centre, kBlowBox, 0)) {
    if (!c || !c->CompareTag(Enemy::Tag())) continue;
    Enemy* enemy = c->GetComponentInParent<Enemy>(true);
    // One blow lands once on an enemy, however many of its colliders the box touches.
    if (!enemy || std::find(struck.begin(), struck.end(), enemy) != struck.end()) continue;
    struck.push_back(enemy);
    enemy->TakeDamage(damage, false, true);
    enemy->Knockback(push, knockbackForce, false);
  }
}

void Soldier::Disable() {
  platform::Transform* t = MyTransform();
  // Stops an appearing tween that is still running, so two tweens do not fight over the scale.
  platform::DOKill(t);
  currentDirection = Vector2{};
  platform::DOScale(t, 0.0f, kAppearTime).SetEase(platform::Ease::InBack).OnComplete([this] {
    MyGameObject()->SetActive(false);
  });
}

// Keeping apart comes before fighting. Every branch waits at least one frame before the loop
// repeats; a branch without a wait would spin inside a single frame.
platform::Routine Soldier::_DecisionCoroutine() {
  // A spent soldier only shrinks away: it neither walks nor strikes any more.
  while (healthLeft > 0) {
    const Vector2 me = MyTransform()->position();

    bool crowded = false;
    Vector2 away{};
    if (soldiersPower) {
      const std::vector<Soldier*>& squad = soldiersPower->soldiers;
      const auto myIndex = std::find(squad.begin(), squad.end(), this) - squad.begin();
      for (Soldier* other : soldiersPower->GetSoldiers(this)) {
        const Vector2 offset = me - Vector2(other->MyTransform()->position());
        const float distance = offset.magnitude();
        if (distance >= kCrowdDistance) continue;
        crowded = true;
        if (distance >= kTooClose) {
          // Each neighbour adds a push of length 1 whatever its distance, so two on opposite sides
          // cancel out.
          away = away + offset / distance;
        } else {
          // Two soldiers on one spot (a squad of two dropped as a point) would push each other
          // nowhere for ever: the one earlier in the squad steps left, the later one right.
          const auto otherIndex = std::find(squad.begin(), squad.end(), other) - squad.begin();
          away = away + Vector2(myIndex < otherIndex ? -1.0f : 1.0f, 0);
        }
      }
    }
    if (crowded) {
      // When the pushes cancel, the soldier spends one dash's time standing still and then looks
      // again.
      co_await _Movement(away.magnitude() > kTooClose ? away.normalized() : Vector2{});
      continue;
    }

    GameManager* gm = GameManager::Instance();
    Enemy* enemy =
        gm ? gm->GetClosestEnemy(MyTransform()->position(), nullptr, std::numeric_limits<float>::max(), false)
           : nullptr;
    if (!enemy) {
      currentDirection = Vector2{};
      co_await platform::NextFrame{};
      continue;
    }
    const Vector2 target = enemy->transform()->position();
    const bool inRange = IsInRange(*enemy);
    if (inRange && !AttackInCooldown()) {
      // Blows go only left or right. An enemy exactly above or below counts as being on the left.
      co_await _AttackAnimation(Vector2(target.x > me.x ? 1.0f : -1.0f, 0));
    } else if (inRange) {
      currentDirection = Vector2{};
      SetMirrored(target.x - me.x);
      co_await platform::NextFrame{};
    } else {
      co_await _Movement((target - me).normalized());
    }
  }
}

// Holds one heading for the whole dash; the target is looked at again only afterwards.
// currentDirection stays set at the end, so the steps run on between consecutive dashes.
platform::Routine Soldier::_Movement(Vector2 direction) {
  currentDirection = direction;
  SetMirrored(direction.x);
  for (float counted = 0; counted < kDashTime;) {
    const float dt = platform::Time::deltaTime;
    platform::Transform* t = MyTransform();
    t->SetPosition(t->position() + Vector3(direction * (speed * dt)));
    counted += dt;
    co_await platform::NextFrame{};
  }
}

platform::Routine Soldier::_AttackAnimation(Vector2 direction) {
  currentDirection = Vector2{};
  platform::ParticleSystem* effect = direction.x > 0 ? attackEffectRight : attackEffectLeft;
  if (effect) effect->Play();
  SetMirrored(direction.x);
  PlaySFX(attackSound, true);

  // Swinging right turns the body to −30 degrees, swinging left to 30.
  const float swing = -kSwingAngle * direction.x;
  // The time left runs down, so the ratio falls from 1 to 0 and the angle goes from upright to the
  // full swing: with 0.05 s left it is half-way.
  for (float left = kSwingTime; left > 0;) {
    co_await platform::NextFrame{};
    left -= platform::Time::deltaTime;
    SetBodyRotation(platform::Mathf::Lerp(swing, 0, left / kSwingTime));
  }

  // Lands at the peak of the swing, so an enemy that has left the box during the wind-up is not
  // hit.
  DamageEnemies(direction);

  for (float left = kSwingTime; left > 0;) {
    co_await platform::NextFrame{};
    left -= platform::Time::deltaTime;
    SetBodyRotation(platform::Mathf::Lerp(0, swing, left / kSwingTime));
  }

  // The cooldown runs as a separate routine and starts after the recovery, so the soldier can move
  // while it counts.
  attackCooldownHandle_ = StartRoutine(_AttackCooldown());

  // Paid for each swing, whether or not it struck anyone.
  healthLeft -= 1;
  // Starts from the amount now shown, so a drop that is still animating continues without a jump.
  const float from = healthBar() ? healthBar()->fillAmount() : (healthFill ? healthFill->fillAmount() : 1.0f);
  // With health 4 and 3 blows left the bar goes to 0.75. The check on health avoids dividing by
  // zero.
  const float to = health > 0 ? static_cast<float>(std::max(healthLeft, 0)) / static_cast<float>(health) : 0.0f;
  platform::Tweens::To(from, to, kFillTime, [this](float v) { SetFill(v); }).SetTarget(this);
  if (healthLeft <= 0) Disable();
}

platform::Routine Soldier::_AnimateSteps() {
  while (true) {
    if (Moving())
      co_await _StepAnimation();
    else
      co_await platform::NextFrame{};
  }
}

platform::Routine Soldier::_StepAnimation() {
  SetMirrored(currentDirection.x);
  if (!spriteTf) {
    // Even without a body to move this must wait; returning at once would make _AnimateSteps loop
    // endlessly within one frame.
    co_await platform::Seconds{kStepTime};
    co_return;
  }
  for (float elapsed = 0; elapsed < kStepTime; elapsed += platform::Time::deltaTime) {
    spriteTf->SetLocalPosition(bodyRest_ +
                               Vector3(0, stepAnimationCurve.Evaluate(elapsed / kStepTime) * kStepHeight, 0));
    co_await platform::NextFrame{};
  }
  // The loop ends before the curve reaches 1, so the final height is set explicitly.
  spriteTf->SetLocalPosition(bodyRest_ + Vector3(0, stepAnimationCurve.Evaluate(1) * kStepHeight, 0));
}

platform::Routine Soldier::_AttackCooldown() {
  co_await platform::Seconds{attackCooldown};
  attackCooldownHandle_ = {};
}

void Soldier::SetMirrored(float towardsX) {
  // Facing only changes for a sideways direction: a straight up or down dash keeps it.
  if (!spriteRenderer || towardsX == 0) return;
  spriteRenderer->flipX = towardsX < 0;
}

void Soldier::SetBodyRotation(float degrees) {
  if (spriteTf) spriteTf->SetLocalRotation(platform::Quaternion::Euler(0, 0, degrees));
}

void Soldier::SetFill(float amount) {
  if (SpriteFillBar* bar = healthBar()) bar->SetFillAmount(amount);
  if (healthFill) healthFill->SetFillAmount(amount);
}

SpriteFillBar* Soldier::healthBar() {
  // The search includes inactive children and is repeated on each call until a bar is found.
  if (!_healthBar) _healthBar = MyGameObject()->GetComponentInChildren<SpriteFillBar>(true);
  return _healthBar.Get();
}
