#pragma once
// MeteoritesPower: a shower of meteorites over the field; the talent adds meteorites. Runs on
// scaled time.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "skills/active_power.h"

class Meteorite;

class MeteoritesPower : public ActivePower {
 public:
  platform::Prefab meteoritePrefab;  // builds an object carrying a Meteorite
  int meteoritesCount = 8;           // the base count; the talent adds to it on creation
  float meteoritesDelay = 0.15f;
  platform::Transform* meteoritesParent = nullptr;
  std::vector<Meteorite*> meteorites;
  platform::Vector2 meteoritesYPosition{3, 9};  // lowest and highest landing height

  bool AllMeteoritesFinishedExploding() const;

 protected:
  void AfterCreation() override;
  platform::Routine _PowerEffect() override;
};
