#pragma once
// TowerSkillCardData: a card that builds a tower on the castle and levels it. Tower cards carry five
// levels (the draft offers them up to level index 4). Persisted: "TowerHasBeenOffered_" + skillID.
#include <string>
#include <vector>

#include "content/asset_ref.h"
#include "content/skill_card_data.h"

struct TowerData;

class TowerSkillCardData : public SkillCardData {
 public:
  enum class FieldType : int { Int = 0, Float = 1 };
  // One line of the tower's upgrade window (not the castle Stat enumeration).
  struct Stat {
    std::string label;    // containing "damage" (any case): shown × the tower's damage multiplier
    std::string address;  // "/"-separated field path into the tower's level 0 (TowerLevelData)
    FieldType fieldType = FieldType::Int;
    std::string suffix;
    int decimalPlaces = 0;
  };

  const TowerData* towerPrefab = nullptr;  // never null once loaded
  SpriteRef towerIcon;
  std::vector<Stat> displayStats;

  TowerSkillCardData() { isTower = true; }

  bool Locked() const;
  bool CanUpgrade() const;
  int UpgradeGoldCost() const;
  bool HasEverBeenOffered() const;
  void SetHasEverBeenOffered(bool value) const;
};
