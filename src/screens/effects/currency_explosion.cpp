/*
 * Scatters child objects outward while their pictures follow a height curve. Explode collects the
 * children with fresh random values, places them at time 0 and starts _Fly, which advances one
 * clock for all coins and hands it to Place. If the object is inactive, pendingFlight_ leaves the
 * throw to OnEnable.
 */
#include "screens/effects/currency_explosion.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"

void CurrencyExplosion::OnEnable() {
  // Drawn afresh rather than resumed: coins may have been added since the inactive Explode().
  if (!exploded_ || pendingFlight_) Explode();
}

void CurrencyExplosion::Explode() {
  exploded_ = true;
  platform::Transform* parent = coinsParent ? coinsParent : transform();
  coins.clear();
  for (platform::Transform* child : parent->children()) {
    Coin c;
    c.coin = child->gameObject();
    c.coinTf = child;
    // A coin without a picture child moves as a whole and arcs nothing.
    c.spriteTf = child->childCount() > 0 ? child->GetChild(0) : nullptr;
    c.spriteRend = c.spriteTf ? c.spriteTf->gameObject()->GetComponent<platform::SpriteRenderer>() : nullptr;
    c.animationLengthSeconds = platform::Random::Range(1.0f, 2.0f);
    c.distanceToFly = platform::Random::Range(1.0f, 2.0f);
    c.height = platform::Random::Range(2.0f, 3.0f);
    c.direction = platform::Random::onUnitCircle();
    coins.push_back(c);
  }
  // An earlier flight must end first, or two routines with different clocks would move the same
  // coins.
  StopRoutine(flight_);
  Place(0);
  pendingFlight_ = !isActiveAndEnabled();
  if (!pendingFlight_) flight_ = StartRoutine(_Fly());
}

void CurrencyExplosion::Place(float elapsed) {
  for (const Coin& c : coins) {
    // The clock runs until the slowest coin lands, so t can pass 1: a 1 s coin at 1.5 s has t =
    // 1.5 but p = 1, which holds it at its full distance.
    const float t = elapsed / c.animationLengthSeconds;
    const float p = platform::Mathf::Clamp01(t);
    c.coinTf->SetLocalPosition(
        {c.direction.x * c.distanceToFly * p, c.direction.y * c.distanceToFly * p, c.coinTf->localPosition().z});
    if (!c.spriteTf) continue;
    const platform::Vector3 s = c.spriteTf->localPosition();
    const float height = c.height * upwardsLaunchCurve.Evaluate(t);
    c.spriteTf->SetLocalPosition({s.x, height, s.z});
    if (c.spriteRend) c.spriteRend->sortingOrder = height > kFrontHeight ? 1 : 0;
  }
}

platform::Routine CurrencyExplosion::_Fly() {
  float longest = 0;
  // Without coins this stays 0 and the flight ends at once.
  for (const Coin& c : coins) longest = std::max(longest, c.animationLengthSeconds);
  float elapsed = 0;
  while (elapsed < longest) {
    // Waits before the first step because Explode has already placed the coins at time 0.
    co_await platform::NextFrame{};
    elapsed += platform::Time::deltaTime;
    Place(elapsed);
  }
}
