#pragma once
// GrenadeProjectile: a thrown projectile that explodes where it lands and/or burns the area every
// 0.2 s for a while. An area hit never crits, and its push never drives an enemy below height 1.4
// or beyond 3.5 to either side.
#include <array>

#include "towers/thrown_projectile.h"

namespace platform {
class Collider2D;
}

class GrenadeProjectile : public ThrownProjectile {
 public:
  static constexpr float kAreaDivisor = 9.87f;
  static constexpr float kTick = 0.2f;
  static constexpr float kImpactDelay = 0.05f;  // landing to the first area hit
  static constexpr float kLinger = 3.0f;        // an explosion returns this long after its hit
  static constexpr float kFlashTime = 0.3f;     // the explosion picture fades out over this
  static constexpr int kMaxHits = 256;          // colliders one area hit can reach
  bool explodeOnImpact = true;
  bool damageOverTime = false;
  bool applyDamage = true;
  bool disableSpriteOnDestinationReached = true;
  float explosionRadius = 0;  // set by the tower
  platform::ParticleSystem* explosionParticles = nullptr;
  platform::Transform* explosionPicture = nullptr;  // scaled to the radius (drawn at radius 1)
  const platform::AudioClip* explosionSound = nullptr;
  const platform::AudioClip* loopSound = nullptr;
  bool growExplosion = false;

  // explosionRadius × (1 + AreaOfEffect bonus / 9.87).
  float HitRadius() const;
  void AreaHit();
  // The push of an area hit: away from `center`, turned back where it would drive the enemy below
  // the field's lowest row or past its sides (those pushes stay in the plane).
  static void AreaPush(Enemy& enemy, platform::Vector3 center, float force);

  void GotFromPool() override;
  void OnDestinationReached() override;

 protected:
  platform::Routine _DamageOverTime();

 private:
  void Detonate();
  void ShowExplosionPicture(float radius);
  std::array<platform::Collider2D*, kMaxHits> hits_{};  // the area query's buffer
  platform::Color pictureColor_;                        // the explosion picture's authored tint
  bool pictureColorKnown_ = false;
};
