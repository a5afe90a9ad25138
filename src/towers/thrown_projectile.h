#pragma once
// ThrownProjectile: lobbed along an arc to a ground point; the body rises and grows along
// quadCurve over a flight of 1.2 s / (1 + BulletSpeed bonus), the shadow stays on the ground.
#include "platform/core/math.h"
#include "platform/tween/animation_curve.h"
#include "towers/projectile.h"

namespace platform {
class ParticleSystem;
}

class ThrownProjectile : public Projectile {
 public:
  static constexpr float kFlightTime = 1.2f;
  platform::Vector3 targetDestination{0, 0, 0};
  platform::GameObject* spriteObject = nullptr;  // the visible body, raised along the arc
  platform::GameObject* shadowObject = nullptr;
  platform::AnimationCurve quadCurve;  // height and growth over the flight, 0…1
  platform::ParticleSystem* onDestinationParticles = nullptr;

  void StartAnimatingTowardsDestination(platform::Vector3 destination);
  virtual void OnDestinationReached() {}

  void GotFromPool() override;
  void Update() override {}  // the flight is a timed routine

 protected:
  platform::Routine _Fly(platform::Vector3 destination, float duration);
};
