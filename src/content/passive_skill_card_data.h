#pragma once
// PassiveSkillCardData: a card that sets one castle statistic; each level's value replaces the
// previous one (levels do not add up).
#include <vector>

#include "content/skill_card_data.h"
#include "content/stat.h"

class PassiveSkillCardData : public SkillCardData {
 public:
  Stat statAffected = Stat::Damage;
  std::vector<float> levelStatIncreases;  // index = in-battle level, 0-based

  // The value at `level`, clamped to the authored levels; 0 when there are none.
  float GetStatIncrease(int level) const;
};
