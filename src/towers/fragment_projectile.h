#pragma once
// FragmentProjectile: one fragment of a frag grenade (owned by it, not pooled). Flies straight,
// pierces everything for its first 0.1 s, then has the grenade's hit count; deactivates itself
// when spent or out of the castle's range.
#include <vector>

#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
struct AudioClip;
class WorldRenderer;
class Collider2D;
}  // namespace platform

class FragmentProjectile : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr int kPiercing = 9999;
  static constexpr float kPiercingTime = 0.1f;
  float speed = 10;
  float damage = 0;
  bool canCrit = true;
  int bulletHealth = 1;
  float knockbackForce = 0;
  std::vector<platform::WorldRenderer*> renderers;
  const platform::AudioClip* hitSound = nullptr;

  void StartDelayBulletHealth(int bulletHealth);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

 private:
  void SetRenderersEnabled(bool enabled);
};
