#pragma once
// TowerUpgradeBurst: the sparkle burst of a tower upgrade in the towers pop-up. Its sparks (the
// images under it, made by the page builder) fly out from its centre, spin and fade in real time,
// so the burst plays the same while the game is paused.
#include <vector>

#include "toolkit/cached_references.h"

namespace platform {
class Image;
}

class TowerUpgradeBurst : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kDuration = 0.7f;

  std::vector<platform::Image*> sparks;
  float distance = 260;  // how far the sparks fly, canvas units
  int plays = 0;         // bursts started

  // Restarts the burst from the centre.
  void Play();
  bool IsPlaying() const;
};
