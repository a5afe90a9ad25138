#pragma once
// DailyRewardDrop: one day of the daily login calendar (content/daily_rewards.json).
#include <string>

#include "content/currency_type.h"

struct Item;
struct ChestData;
class TowerSkillCardData;

enum class DailyRewardType : int { item = 0, currency = 1, towerExp = 2, chest = 3 };

struct DailyRewardDrop {
  DailyRewardType rewardType = DailyRewardType::currency;
  std::string itemNameResources;
  const ::Item* item = nullptr;
  const TowerSkillCardData* towerSkillCardData = nullptr;
  CurrencyType currencyType = CurrencyType::Gold;
  const ChestData* chestPrefab = nullptr;
  int rewardAmount = 0;
  bool claimed = false;  // not authored: set at run time from "Week1Drop" + day index

  bool Item() const { return rewardType == DailyRewardType::item; }
  bool Currency() const { return rewardType == DailyRewardType::currency; }
  bool TowerExp() const { return rewardType == DailyRewardType::towerExp; }
};
