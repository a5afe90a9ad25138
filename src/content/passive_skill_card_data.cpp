/*
 * Picks a level's value from the card's list: of three, level 7 reads the third.
 */
#include "content/passive_skill_card_data.h"

#include <algorithm>

float PassiveSkillCardData::GetStatIncrease(int level) const {
  if (levelStatIncreases.empty()) return 0.0f;
  int last = static_cast<int>(levelStatIncreases.size()) - 1;
  return levelStatIncreases[std::clamp(level, 0, last)];
}
