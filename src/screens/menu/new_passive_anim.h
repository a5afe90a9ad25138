#pragma once
// NewPassiveAnim: the new-passive presentation started when the progression unlocks a passive.
// Like NewTowerAnim it stores the unlock when it shows the card; for now it does so at once in
// LoadPassiveData and removes itself.
#include "toolkit/cached_references.h"

class PassiveSkillCardData;

class NewPassiveAnim : public com::Velmo::Tools::CachedReferences {
 public:
  const PassiveSkillCardData* passiveData = nullptr;
  bool completedAnimation = false;

  void LoadPassiveData(const PassiveSkillCardData& skillData);
};
