#pragma once
// NewTowerAnim: the new-tower presentation started when the progression unlocks a tower. The
// presentation stores the unlock when it shows the card, so one that is interrupted before
// that offers the card again at the next menu load.
//
// For now the presentation shows the card at once: LoadTowerData unlocks the tower and the
// object removes itself. The animated presentation replaces this body later.
#include "toolkit/cached_references.h"

class TowerSkillCardData;

class NewTowerAnim : public com::Velmo::Tools::CachedReferences {
 public:
  const TowerSkillCardData* towerData = nullptr;
  bool completedAnimation = false;

  void LoadTowerData(const TowerSkillCardData& towerData);
};
