#pragma once
// HealthBar: a small bar for an object that carries a Stats holder (debug and sample objects; the
// castle and the enemies keep their own bars). On start it finds the Stats in its parents unless
// ForceInitialize gave one; whenever the health changes it tweens its fill and flashes to red.
#include "platform/core/object.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
}
class Stats;

class HealthBar : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Image* fill = nullptr;
  platform::Color white{1, 1, 1, 1};
  platform::Color red{1, 0, 0, 1};

  void ForceInitialize(Stats* stats);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Initialize(Stats* stats);
  platform::Ref<Stats> stats_;
  platform::Ref<platform::Image> animatedFill_;  // the fill whose tweens this bar started
  float lastHealth_ = 0;
  bool initialized_ = false;
};
