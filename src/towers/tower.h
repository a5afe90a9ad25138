#pragma once
// Tower: a weapon built in one of the castle's slots from a tower card. The base the castle talks
// to; the towers work gives it its shooting kinds.
#include "toolkit/cached_references.h"

class TowerSkillCardData;
class Enemy;

class Tower : public com::Velmo::Tools::CachedReferences {
 public:
  const TowerSkillCardData* skillData = nullptr;
  int currentLevel = 0;

  virtual void Upgrade() { ++currentLevel; }
  // Applies the player's permanent upgrades of this tower.
  virtual void CheckForMetalevelAugmentations() {}
  // Drops `enemy` if it is this tower's target.
  virtual void ReleaseTarget(Enemy*) {}
};
