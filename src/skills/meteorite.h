#pragma once
// Meteorite: one body of the meteorite shower. Each activation it falls from 10 units above its
// place in 1 s with a growing shadow, explodes (damage and a push to every enemy within the radius,
// a small camera shake) and deactivates itself 2.5 s after landing.
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
struct AudioClip;
}  // namespace platform

class Meteorite : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Transform* spriteParent = nullptr;
  platform::SpriteRenderer* spriteRenderer = nullptr;
  platform::Transform* shadowParent = nullptr;
  platform::ParticleSystem* explosionEffect = nullptr;
  platform::TrailRenderer* trail = nullptr;
  float explosionRadius = 1.5f;
  float damage = 100;
  float knockbackForce = 0;
  bool finishedExploding = true;
  const platform::AudioClip* explosionClip = nullptr;

  bool FinishedExploding() const { return finishedExploding; }

  void OnEnable() override;
  // The landing's hit, at the meteorite's place.
  void Explode();

  platform::Routine _Fall();
};
