/*
 * Flies a lobbed shot to a ground point with a timed routine. GotFromPool has to run before
 * StartAnimatingTowardsDestination, because it stops the object's routines and restores the scale
 * that _Fly reads as its base. _Fly then moves the root in a straight line, lifts the sprite child
 * above it and ends in OnDestinationReached, the hook for subclasses.
 */
#include "towers/thrown_projectile.h"

#include "battle/player_castle.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

void ThrownProjectile::StartAnimatingTowardsDestination(platform::Vector3 destination) {
  targetDestination = destination;
  // A bonus of 0.5 gives 1.2 / 1.5 = 0.8 s of flight.
  const float speedUp = 1 + PlayerCastle::CurrentPassive(Stat::BulletSpeed);
  // A bonus at or below -1 would give no finite flight: it lands at once instead.
  const float duration = speedUp > 0 ? kFlightTime / speedUp : 0.0f;
  // An inactive object keeps the new targetDestination but starts no flight, so
  // OnDestinationReached is not called.
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(_Fly(destination, duration));
}

void ThrownProjectile::GotFromPool() {
  Projectile::GotFromPool();
  if (spriteObject) spriteObject->SetActive(true);
  if (shadowObject) shadowObject->SetActive(true);
  StopAllRoutines();
  platform::Transform* t = MyTransform();
  t->SetLocalScale(platform::Vector3::one());
  t->SetRotation(platform::Quaternion::identity());
  if (spriteObject) {
    spriteObject->transform()->SetLocalPosition(platform::Vector3::zero());
    spriteObject->transform()->SetLocalScale(platform::Vector3::one());
  }
}

platform::Routine ThrownProjectile::_Fly(platform::Vector3 destination, float duration) {
  platform::Transform* t = MyTransform();
  platform::Transform* body = spriteObject ? spriteObject->transform() : nullptr;
  const platform::Vector3 startScale = body ? body->localScale() : platform::Vector3::one();
  const platform::Vector3 start = t->position();
  destination.z = 0;
  float elapsed = 0;
  // With a duration of 0 the loop, and with it the division, is skipped.
  while (elapsed < duration) {
    const float u = elapsed / duration;
    platform::Vector3 p = start + (destination - start) * u;
    p.z = 0;
    t->SetPosition(p);
    const float h = platform::Mathf::Clamp01(quadCurve.Evaluate(u));
    if (body) {
      // At h = 0.5 the body is 1 unit up and 1.35 times its start scale.
      body->SetLocalPosition({0, 2 * h, 0});
      body->SetLocalScale(startScale + (startScale * 1.7f - startScale) * h);
    }
    elapsed += platform::Time::deltaTime;
    co_await platform::NextFrame{};
  }
  t->SetPosition(destination);
  OnDestinationReached();
}
