#pragma once
// Firebreath: one segment of a tower's flame. The tower fires the first; each segment with
// bulletHealth above 0 spawns the next one further out, 0.35 larger and 0.025 s shorter-lived.
// Segments do not move and ignore collisions: each burns every enemy within its reach every 0.2 s.
// Hidden while the game is paused.
#include <array>

#include "platform/core/math.h"
#include "platform/tween/animation_curve.h"
#include "towers/projectile.h"

namespace platform {
struct AudioClip;
}

class Firebreath : public Projectile {
 public:
  static constexpr float kGrowTime = 0.2f;
  static constexpr float kTick = 0.2f;
  static constexpr float kShrinkTime = 0.05f;
  static constexpr float kNextSegmentDelay = 0.05f;
  static constexpr float kNextSegmentLifeCut = 0.025f;
  static constexpr float kNextSegmentGrowth = 0.35f;
  static constexpr float kNextSegmentStep = 0.13f;  // × the horizontal scale
  static constexpr float kReach = 0.1f;             // hit radius × the horizontal scale
  platform::GameObject* spriteRenderer = nullptr;   // the flame picture's object
  platform::AnimationCurve growCurve;
  platform::Vector3 targetScale{1, 1, 1};
  platform::GameObject* spriteObj = nullptr;  // hidden while paused
  const platform::AudioClip* breathSFX = nullptr;

  platform::Vector3 TargetScale() const { return targetScale; }
  void StartExpiry(float time) override;

  void GotFromPool() override;
  void ReleasedToPool() override;
  void Update() override {}
  void OnTriggerEnter2D(platform::Collider2D&) override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Segments currently enabled (they follow the pause events).
  static int EnabledCount();

 private:
  platform::Routine _NextSegment();
  platform::Routine _Grow();
  platform::Routine _DamageTicks();
  platform::Routine _Expire(float time);
  void Unregister();
  // One subscription to each pause event for all segments, made on the first enable: subscribing
  // allocates, so segments only join and leave the registry the handlers walk.
  static void SubscribeOnce();
  static void ShowAll(bool visible);

  platform::RoutineHandle damageTicks_;
  int registryIndex_ = -1;
  std::array<platform::Collider2D*, 64> hits_{};
};
