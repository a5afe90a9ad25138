#pragma once
// ReviveAnimation: the HUD's ticket flourish when a revive ticket is used: the ticket grows from
// the small HUD marker to its final place in 0.5 s of real time, then shines.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
struct AudioClip;
}

class ReviveAnimation : public com::Velmo::Tools::CachedReferences {
 public:
  // The HUD's animation, found even while hidden; null when there is none.
  static ReviveAnimation* Instance();

  platform::GameObject* reviveActiveIndicator = nullptr;  // shown while the player owns a ticket
  platform::GameObject* shineEffect = nullptr;
  platform::Vector3 finalPosition{0, 0, 0};
  platform::Vector3 smallSize{0.125f, 0.125f, 0.125f};
  const platform::AudioClip* reviveSFX = nullptr;
  int timesStarted = 0;

  // Call once the object is built (the scene builder): indicator per the player's tickets, the
  // object hidden, finalPosition = its position.
  void Setup();
  void StartReviveAnimation();
};
