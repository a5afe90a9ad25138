#pragma once
// ShockwavePower: the ring the castle releases when it is revived. It grows over the castle's
// attack range and hits each enemy once (200 damage, a 1.5 push, 3 s of freeze). It has no button;
// the revive paths launch it, and while it recharges a launch does nothing.
#include "platform/routines/routine.h"
#include "skills/active_power.h"

namespace platform {
class ParticleSystem;
struct AudioClip;
}  // namespace platform

class ShockwavePower : public ActivePower {
 public:
  static constexpr float kDamage = 200;
  static constexpr float kKnockback = 1.5f;
  static constexpr float kFreezeSeconds = 3;

  // The scene's shockwave (found on first use, inactive included; null when there is none).
  static ShockwavePower* Instance();

  platform::ParticleSystem* shockwaveParticle = nullptr;  // its start lifetime and size curve
  const platform::AudioClip* ringSFX = nullptr;

  // The ring's start lifetime (1 s without a ring).
  float Duration() const;
  // The castle's attack range.
  float Radius() const;

 protected:
  void BeforeCreation() override;
  platform::Routine _PowerEffect() override;
};
