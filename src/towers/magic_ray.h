#pragma once
// MagicRay: a straight beam `width` wide and 12 units long from the ray object along its up axis.
// While on it ticks every 0.2 s of game time, hitting every enemy in the beam that is also within
// the castle's attack range.
#include <array>

#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Collider2D;
}

class MagicRay : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kLength = 12;
  static constexpr float kTick = 0.2f;
  static constexpr float kOpenCloseTime = 0.2f;

  float width = 0.25f;
  float tickDamage = 0;
  float tickKnockbackForce = 0;

  void StartRay(platform::Vector2 direction, float width, float tickDamage, float tickKnockbackForce);
  void StopRay();
  platform::Routine _StopRayAfterSeconds(float seconds);

  // Whether a collider overlaps the circle of `radius` around `centre`: exact for circles, by the
  // collider's bounding box for other shapes.
  static bool OverlapsCircle(const platform::Collider2D& collider, platform::Vector2 centre, float radius);

 private:
  platform::Routine _DamageTicks();
  platform::RoutineHandle damageTicks_;
  std::array<platform::Collider2D*, 256> hits_{};
};
