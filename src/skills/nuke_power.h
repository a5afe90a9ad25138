#pragma once
// NukePower: wipes the field. Costs a NukeTickets; the battle stands still under the pause reason
// "NukePower" while a flash band sweeps the screen, every enemy reacts (bosses lose half their
// health, the rest die) one by one, the camera shakes and the ray fades. No countdown shows.
#include <memory>

#include "skills/active_power.h"

namespace platform {
class Sprite;
class SpriteRenderer;
class Image;
struct AudioClip;
}  // namespace platform

class NukePower : public ActivePower {
 public:
  static constexpr const char* kPauseReason = "NukePower";

  platform::GameObject* nukeMask = nullptr;  // the flash band; its horizontal scale sweeps 0 → 10
  platform::GameObject* nukeMaskObject = nullptr;
  platform::Image* nukeRaySprite = nullptr;  // the ray picture that fades out
  platform::GameObject* nukeRayObject = nullptr;
  const platform::AudioClip* blastSFX = nullptr;  // as the flash sweeps the screen

  bool ButtonActive() const override;
  bool Available() const override;
  void ButtonPressed() override;

 protected:
  void BeforeCreation() override;
  platform::Routine _PowerEffect() override;
};
