#pragma once
// CurrencyExplosion: a fountain of coins. Every child of coinsParent is a coin whose first child is
// its picture; on the first enable and on each Explode() every coin flies off along a random
// direction of the plane while its picture arcs up by its height along upwardsLaunchCurve. A
// picture draws in front (sorting order 1) while it is above 0.05, behind (0) once it is down.
#include <vector>

#include "platform/core/math.h"
#include "platform/tween/animation_curve.h"
#include "toolkit/cached_references.h"

namespace platform {
class SpriteRenderer;
}

class CurrencyExplosion : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kFrontHeight = 0.05f;

  struct Coin {
    float animationLengthSeconds = 0;
    float distanceToFly = 0;
    float height = 0;
    platform::Vector2 direction;
    platform::GameObject* coin = nullptr;
    platform::Transform* coinTf = nullptr;
    platform::Transform* spriteTf = nullptr;
    platform::SpriteRenderer* spriteRend = nullptr;
  };

  platform::Transform* coinsParent = nullptr;  // when null, this object
  std::vector<Coin> coins;
  // Share of the height over the coin's flight (0..1 of its length).
  platform::AnimationCurve upwardsLaunchCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

  // Throws every coin again from the centre (a running fountain starts over). Called while the
  // object is inactive, the throw waits for the next enable.
  void Explode();

  void OnEnable() override;

 private:
  void Place(float elapsed);
  platform::Routine _Fly();
  platform::RoutineHandle flight_;
  bool exploded_ = false;
  bool pendingFlight_ = false;  // an Explode() came while inactive: the next enable throws
};
