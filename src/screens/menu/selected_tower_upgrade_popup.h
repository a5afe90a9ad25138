#pragma once
// SelectedTowerUpgradePopup: the towers page's detail pop-up, a plain record of the pop-up's parts
// held by TowersTab. For a passive it shows the picture, name, description and lore; for a tower
// also its level, tower experience, live stats and the upgrade button with its price.
#include <optional>
#include <string>
#include <vector>

#include "content/tower_skill_card_data.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform
class SkillCardData;
class TowerUpgradeCard;

// One stat row of the pop-up.
struct StatLabel {
  platform::GameObject* labelObject = nullptr;
  platform::Text* labelText = nullptr;
  platform::Text* valueText = nullptr;
};

struct SelectedTowerUpgradePopup {
  platform::GameObject* popupParent = nullptr;  // the dim and everything on it
  platform::GameObject* popup = nullptr;
  platform::RectTransform* popupTransform = nullptr;
  TowerUpgradeCard* towerUpgradeCard = nullptr;  // the card it was opened from, if any
  const TowerSkillCardData* tower = nullptr;     // what is shown: a tower, or
  const SkillCardData* skill = nullptr;          // a passive
  platform::Image* towerImage = nullptr;
  platform::GameObject* foilShine = nullptr;
  platform::Text* towerName = nullptr;
  platform::Text* towerLevel = nullptr;
  platform::GameObject* levelDisplay = nullptr;  // the level text's holder
  platform::Text* description = nullptr;
  platform::Text* lore = nullptr;
  std::vector<StatLabel> stats;
  platform::GameObject* expBar = nullptr;
  platform::Text* experience = nullptr;
  platform::Image* experienceFill = nullptr;
  platform::Button* upgradeButton = nullptr;
  platform::Text* upgradeButtonText = nullptr;
  platform::Button* closeButton = nullptr;

  // What the upgrade button was last set up for (a tower shown).
  int price = 0;
  bool blockedByExperience = false;
  bool blockedByGold = false;
  bool maxLevel = false;

  // A passive (or a tower shown without its upgrade parts; its lore stays hidden).
  void SetData(const SkillCardData& data);
  // A tower: level, experience, stats and the upgrade button, from TowersManager and the wallet.
  void SetData(const TowerSkillCardData& data);

  // "<sprite=0>" + price, or "(FREE)" for a price of 0 or less.
  static std::string PriceText(int price);
  // The value at the address of `stat` in the tower's first level; logs an error and gives
  // nullopt for an address that names no number.
  static std::optional<float> ReadStat(const TowerSkillCardData& tower, const TowerSkillCardData::Stat& stat);
  // A stat's text: a damage stat × `multiplier`, followed (when `nextMultiplier` is given and the
  // text differs) by the next level's value in green; Int rounded to nearest (ties to even),
  // Float with its decimals; then the suffix.
  static std::string StatValueText(const TowerSkillCardData::Stat& stat, float value, float multiplier,
                                   std::optional<float> nextMultiplier);
  static bool IsDamageStat(const TowerSkillCardData::Stat& stat);

 private:
  void ShowPicture(const SkillCardData& data, const SpriteRef& picture);
  void SetStats(const TowerSkillCardData& data, int level, bool blocked);
};
