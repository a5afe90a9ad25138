#pragma once
// SkillsManager: the battle's card draft. For now a stand-in holding the queue of pending choices
// and the levels of the cards taken; the draft work deals and resolves the choices.
#include <map>

#include "toolkit/cached_references.h"

class SkillCardData;

class SkillsManager : public com::Velmo::Tools::CachedReferences {
 public:
  // The scene's draft (found on first use; null when there is none).
  static SkillsManager* Instance();

  int pendingSkillSelections = 0;
  std::map<const SkillCardData*, int> currentSkills;  // card → its level index in this battle

  // Queues one choice, unless the battle's outcome is already decided.
  void AddSkillSelectionCommand();
  // The card's level in this battle, or −1 when it has not been taken.
  int GetCurrentSkillLevel(const SkillCardData& card) const;
};
