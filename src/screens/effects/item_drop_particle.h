#pragma once
// ItemDropParticle: the flourish of a dropped item. On its first enable the item pops in from
// scale 0 after a short random wait, hops up and falls to groundPosY while drifting sideways, rests
// a moment, then flies to the scene's Player (re-aimed every frame, as the player may move) and
// destroys itself. Without a Player it vanishes where it rests.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

class ItemDropParticle : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kPopTime = 0.1f;
  static constexpr float kHopTime = 0.3f;  // up, and again down
  static constexpr float kDriftTime = 0.6f;
  static constexpr float kFlyTime = 0.2f;

  platform::Vector3 targetSize;  // the scale it pops back to (its scale when enabled)
  float groundPosY = 1.388f;
  platform::Vector3 moveToPlayerStartPos;
  platform::Transform* playerTransform = nullptr;

  void OnEnable() override;

 private:
  platform::Routine _Drop();
  platform::Ref<platform::Transform> player_;
  bool started_ = false;
};
