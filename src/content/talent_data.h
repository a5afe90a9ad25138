#pragma once
// TalentData: one entry of a talent line (content/talents.json). A line may list the same entry
// several times, one more level each.
#include <string>

#include "content/asset_ref.h"
#include "content/talent_effect.h"
#include "toolkit/unique_id.h"

struct TalentData {
  std::string talentName;  // also the analytics name
  com::Velmo::Tools::UniqueID talentID;
  std::string talentDescriptionOnFirstLevel;
  std::string talentDescription;
  SpriteRef talentImageUnlocked;
  SpriteRef talentImageLocked;
  TalentEffect talentEffect = TalentEffect::Health;
  float valuePerLevel = 0;

  // The first socket's text, falling back to the general description when it is empty.
  const std::string& TalentDescriptionOnFirstLevel() const {
    return talentDescriptionOnFirstLevel.empty() ? talentDescription : talentDescriptionOnFirstLevel;
  }
};
