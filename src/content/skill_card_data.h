#pragma once
// SkillCardData: the base of the in-battle cards (tower cards and passive cards), one record per
// card in content/cards/. The card's skillID is the key of everything persisted about it.
#include <string>
#include <vector>

#include "content/asset_ref.h"
#include "content/currency_type.h"
#include "toolkit/unique_id.h"

// How a card is first obtained. Only Start, Progression and Currency unlock cards; the others mark
// cards that none of those paths unlock.
enum class UnlockType : int {
  Start = 0,
  Progression = 1,
  Currency = 2,
  Hunt = 3,
  BattlePass = 4,
  Achievement = 5,
  IAP = 6,
  Special = 7,
};

// One in-battle level of a card.
struct SkillDataLevel {
  std::string description;  // rich text allowed
  SpriteRef towerLevelImage;
};

class SkillCardData {
 public:
  virtual ~SkillCardData() = default;

  com::Velmo::Tools::UniqueID skillID;
  std::string skillName;
  bool isTower = false;
  UnlockType unlockType = UnlockType::Progression;
  bool foil = false;
  int unlockOnWorld = 0;   // Progression: 0-based world index
  int unlockOnBattle = 0;  // Progression: 0-based battle index in that world
  int unlockCost = 0;      // Currency
  CurrencyType unlockCurrencyType = CurrencyType::Gold;
  std::string unlockIAPID;  // IAP: the store product; empty keeps the card out of the card shop
  std::string foilMaterial;
  std::vector<SkillDataLevel> levels;
  std::string lore;

  UnlockType GetUnlockType() const { return unlockType; }
  bool UnlockedFromStart() const { return unlockType == UnlockType::Start; }
  // A Progression card that a player whose last completed world battle is (world, battle), both
  // 0-based, has reached.
  bool ReachedByProgress(int world, int battle) const {
    return unlockType == UnlockType::Progression &&
           (world > unlockOnWorld || (world == unlockOnWorld && battle >= unlockOnBattle));
  }
  int MaxLevel() const { return static_cast<int>(levels.size()); }
};
