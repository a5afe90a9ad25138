/*
 * Runs the life of one flame segment as routines side by side. Leaving the pool starts three of
 * them: one spawns the follower from the same pool, one scales the segment up and one deals the
 * damage ticks. StartExpiry adds a fourth that shrinks the segment and returns it. They share the
 * segment's fields and its live scale, which also sets the burn radius. A registry of enabled
 * segments lets one pair of pause handlers hide and show the flames.
 */
#include "towers/firebreath.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "content/stat.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "toolkit/time_manager.h"
#include "toolkit/velmo_utilities.h"

using com::Velmo::Tools::TimeManager;
using com::Velmo::Tools::VelmoUtilities;
namespace Mathf = platform::Mathf;
using platform::Seconds;
using platform::Time;
using platform::Vector3;

namespace {

// Enabled segments, walked by the pause handlers. Reserved once so that joining never allocates
// in a normal battle.
std::vector<Firebreath*>& Registry() {
  static std::vector<Firebreath*> registry = [] {
    std::vector<Firebreath*> r;
    r.reserve(1024);
    return r;
  }();
  return registry;
}

}  // namespace

int Firebreath::EnabledCount() { return static_cast<int>(Registry().size()); }

void Firebreath::SubscribeOnce() {
  static bool subscribed = false;
  if (subscribed) return;
  subscribed = true;
  // The handlers capture no segment, so they stay valid while segments come and go.
  TimeManager::OnPause.Subscribe([] { ShowAll(false); });
  TimeManager::OnUnpause.Subscribe([] { ShowAll(true); });
}

void Firebreath::ShowAll(bool visible) {
  // By index: a handler below may not add or remove segments, but the registry is re-read anyway.
  std::vector<Firebreath*>& registry = Registry();
  for (size_t i = 0; i < registry.size(); ++i)
    if (platform::GameObject* go = registry[i]->spriteObj) go->SetActive(visible);
}

void Firebreath::OnEnable() {
  SubscribeOnce();
  // An index of -1 means not registered; a second enable without a disable must not enter the
  // segment twice.
  if (registryIndex_ >= 0) return;
  std::vector<Firebreath*>& registry = Registry();
  registryIndex_ = static_cast<int>(registry.size());
  registry.push_back(this);
}

void Firebreath::OnDisable() { Unregister(); }

void Firebreath::OnDestroy() { Unregister(); }

void Firebreath::Unregister() {
  if (registryIndex_ < 0) return;
  std::vector<Firebreath*>& registry = Registry();
  const size_t i = static_cast<size_t>(registryIndex_);
  if (i < registry.size() && registry[i] == this) {
    // Swap-remove in constant time: the last segment moves into the freed slot and learns its new
    // index. If this is the last one it is written onto itself, and its index is cleared below.
    registry[i] = registry.back();
    registry[i]->registryIndex_ = static_cast<int>(i);
    registry.pop_back();
  }
  registryIndex_ = -1;
}

void Firebreath::GotFromPool() {
  Projectile::GotFromPool();
  // A segment returned while hidden (released during a pause) must not come back invisible.
  if (spriteObj && !TimeManager::Paused()) spriteObj->SetActive(true);
  transform()->SetLocalScale(Vector3::one());
  // A reused segment would otherwise keep the larger target of its former place in a chain.
  targetScale = Vector3::one();
  StartRoutine(_NextSegment());
  // The handle is kept because this loop has no end of its own; ReleasedToPool has to stop it.
  damageTicks_ = StartRoutine(_DamageTicks());
  StartRoutine(_Grow());
}

void Firebreath::ReleasedToPool() {
  Projectile::ReleasedToPool();
  StopRoutine(damageTicks_);
}

void Firebreath::StartExpiry(float time) { StartRoutine(_Expire(time)); }

platform::Routine Firebreath::_NextSegment() {
  // The segment that took this one from the pool sets its numbers in the meantime.
  co_await platform::NextFrame{};
  // Health counts the segments still to come: a first one with 3 is followed by 2, 1 and 0, four
  // in all.
  if (bulletHealth <= 0) co_return;
  co_await Seconds{kNextSegmentDelay};
  if (!objectPool) co_return;
  Projectile* taken = objectPool->Get();
  auto* next = dynamic_cast<Firebreath*>(taken);
  if (!next) {
    if (taken) objectPool->Release(taken);
    co_return;
  }
  platform::Transform* t = transform();
  next->timeToLive = timeToLive - kNextSegmentLifeCut;
  next->StartExpiry(next->timeToLive);
  next->transform()->SetPosition(t->position() + t->up() * (kNextSegmentStep * t->localScale().x));
  next->transform()->SetRotation(t->rotation());
  // targetScale leaves out the area bonus, which _Grow applies to each segment, so the bonus does
  // not compound along the chain.
  next->targetScale = targetScale + Vector3::one() * kNextSegmentGrowth;
  next->gameObject()->SetActive(true);
  next->bulletHealth = bulletHealth - 1;
  next->speed = speed;
  next->damage = damage;
  next->knockbackForce = knockbackForce;
}

platform::Routine Firebreath::_Grow() {
  // timeToLive and targetScale are filled in after the segment leaves the pool, so they are read a
  // frame later.
  co_await platform::NextFrame{};
  if (timeToLive > 0) VelmoUtilities::PlaySFXLoop(breathSFX, 1.0f, timeToLive);
  platform::Transform* t = transform();
  t->SetLocalScale(Vector3::zero());
  float elapsed = 0;
  for (;;) {
    elapsed += Time::deltaTime;
    const float bonus = 1 + 0.5f * PlayerCastle::CurrentPassive(Stat::AreaOfEffect);
    if (elapsed >= kGrowTime) {
      t->SetLocalScale(targetScale * bonus);
      co_return;
    }
    const float a = Mathf::Clamp01(growCurve.Evaluate(elapsed / kGrowTime));
    t->SetLocalScale(targetScale * (a * bonus));
    co_await platform::NextFrame{};
  }
}

platform::Routine Firebreath::_DamageTicks() {
  for (;;) {
    co_await Seconds{kTick};
    platform::Transform* t = transform();
    const Vector3 position = t->position();
    // Follows the live scale: at 1.35 the reach is 0.135, and a segment still growing reaches
    // less.
    const float radius = std::fabs(t->localScale().x) * kReach;
    const int n =
        platform::Physics2D::OverlapCircleNonAlloc({position.x, position.y}, radius, hits_, Enemy::LayerMaskBit());
    const Vector3 up = t->up();
    for (int i = 0; i < n; ++i) {
      platform::Collider2D* c = hits_[static_cast<size_t>(i)];
      if (!c || !c->CompareTag(Enemy::Tag())) continue;
      Enemy* enemy = c->GetComponent<Enemy>();
      if (!enemy) continue;
      enemy->TakeDamage(damage, false, true);
      if (knockbackForce > 0) enemy->Knockback(up, knockbackForce, false);
    }
  }
}

platform::Routine Firebreath::_Expire(float time) {
  // Shrinking starts 0.2 s before the given time: with 1 s it waits 0.8 s, and the segment goes
  // back at about 0.85 s.
  co_await Seconds{time - kGrowTime};
  platform::Transform* t = transform();
  float elapsed = 0;
  while (elapsed < kShrinkTime) {
    elapsed += Time::deltaTime;
    t->SetLocalScale(Vector3::Lerp(targetScale, Vector3::zero(), elapsed / kShrinkTime));
    co_await platform::NextFrame{};
  }
  if (!inPool) ReturnToPool();
}
