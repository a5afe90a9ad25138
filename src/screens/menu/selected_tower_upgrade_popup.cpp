/*
 * Presents either a passive or a tower in one shared set of widgets. Both SetData overloads fill
 * the common part through ShowPicture; the passive one then hides the level, experience, stats and
 * button, while the tower one fills them from TowersManager and the wallet's gold. The tower path
 * works out the price and the blocked flags before calling SetStats, which previews the next level
 * only when an upgrade is possible. After either call just one of tower and skill is set. Widgets
 * may be null, and a missing manager or wallet counts as zeros.
 */
#include "screens/menu/selected_tower_upgrade_popup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "content/skill_card_data.h"
#include "content/tower_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"
#include "toolkit/cached_references.h"

using namespace platform;
using Stat = TowerSkillCardData::Stat;

namespace {

// The first level's picture for a passive, the fifth for a tower (the one it grows into).
constexpr size_t kTowerPictureLevel = 4;

// An Int value of 16.5 prints as 16, since ties go to the even number; a Float with one decimal
// prints 16.5. Clamping to 9 decimals also bounds the length: the largest float has 39 digits
// before the point, so sign, point, decimals and terminator still fit in 64 characters.
std::string NumberText(const Stat& stat, float value) {
  if (stat.fieldType == TowerSkillCardData::FieldType::Int) return std::to_string(Mathf::RoundToInt(value));
  const int decimals = std::clamp(stat.decimalPlaces, 0, 9);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
  return buffer;
}

void SetActive(GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

std::string SelectedTowerUpgradePopup::PriceText(int price) {
  if (price <= 0) return "(FREE)";
  return com::Velmo::Tools::CachedReferences::CurrencyGlyph(CurrencyType::Gold) + std::to_string(price);
}

// The label alone decides, in any letter case, so renaming a stat can switch its multiplier on or
// off: "Fire Damage" scales, "Range" does not. Going through unsigned char matters because tolower
// is undefined for negative char values.
bool SelectedTowerUpgradePopup::IsDamageStat(const Stat& stat) {
  std::string lower = stat.label;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("damage") != std::string::npos;
}

// Reads the first level whatever level the tower has reached; growth comes in later, through the
// multipliers given to StatValueText.
std::optional<float> SelectedTowerUpgradePopup::ReadStat(const TowerSkillCardData& tower, const Stat& stat) {
  if (!tower.towerPrefab || tower.towerPrefab->levels.empty()) {
    Debug::LogError("SelectedTowerUpgradePopup: the tower " + tower.skillName + " has no level to read \"" +
                    stat.label + "\" from");
    return std::nullopt;
  }
  std::optional<float> value = tower.towerPrefab->levels[0].GetValue(stat.address);
  if (!value) {
    std::string known;
    for (std::string_view a : TowerLevelData::ValueAddresses()) known += (known.empty() ? "" : ", ") + std::string(a);
    Debug::LogError("SelectedTowerUpgradePopup: the stat \"" + stat.label + "\" of " + tower.skillName +
                    " names no field \"" + stat.address + "\" (known: " + known + ")");
  }
  return value;
}

std::string SelectedTowerUpgradePopup::StatValueText(const Stat& stat, float value, float multiplier,
                                                     std::optional<float> nextMultiplier) {
  std::string text;
  if (IsDamageStat(stat)) {
    // Multiplied in float, as the towers multiply their damage: 15 × 1.1 is exactly 16.5 there.
    const float now = value * multiplier;
    text = NumberText(stat, now);
    if (nextMultiplier) {
      const float next = value * *nextMultiplier;
      const std::string nextText = NumberText(stat, next);
      // The texts are compared, not the numbers. An Int stat of 10 with multipliers 1.1 and 1.12
      // gives 11.0 and 11.2, both printed as 11, so no arrow appears.
      if (nextText != text) text += " <color=#00FF00>=> " + nextText + "</color>";
    }
  } else {
    text = NumberText(stat, value);
  }
  // Added once, after the closing colour tag, so a previewed stat carries its suffix behind the
  // next value only.
  if (!stat.suffix.empty()) text += stat.suffix;
  return text;
}

void SelectedTowerUpgradePopup::ShowPicture(const SkillCardData& data, const SpriteRef& picture) {
  if (towerImage) {
    towerImage->sprite = picture.LoadForDrawing();
    towerImage->preserveAspect = true;
  }
  SetActive(foilShine, data.foil && !data.foilMaterial.empty());
  if (towerName) towerName->SetText(data.skillName);
  if (description) description->SetText(data.levels.empty() ? "" : data.levels[0].description);
}

void SelectedTowerUpgradePopup::SetData(const SkillCardData& data) {
  skill = &data;
  tower = nullptr;
  ShowPicture(data, data.levels.empty() ? SpriteRef{} : data.levels[0].towerLevelImage);
  SetActive(levelDisplay, false);
  SetActive(expBar, false);
  for (StatLabel& row : stats) SetActive(row.labelObject, false);
  if (upgradeButton) SetActive(upgradeButton->gameObject(), false);
  if (lore) {
    lore->SetText(data.lore);
    // Lore shows only for a real passive that has some; a tower passed through this overload keeps
    // it hidden.
    SetActive(lore->gameObject(), !data.isTower && !data.lore.empty());
  }
}

void SelectedTowerUpgradePopup::SetData(const TowerSkillCardData& data) {
  tower = &data;
  skill = nullptr;
  // With five or more levels this takes index 4, with three it takes the last, and with none an
  // empty reference.
  const SpriteRef picture = data.levels.size() > kTowerPictureLevel ? data.levels[kTowerPictureLevel].towerLevelImage
                            : data.levels.empty()                   ? SpriteRef{}
                                                                    : data.levels.back().towerLevelImage;
  ShowPicture(data, picture);
  if (lore) SetActive(lore->gameObject(), false);

  TowersManager* manager = TowersManager::Instance();
  PlayerData* wallet = PlayerData::Instance();
  const int level = manager ? manager->GetLevel(data.skillID) : 0;
  const int held = manager ? manager->GetExp(data.skillID) : 0;
  maxLevel = level >= TowersManager::kMaxTowerLevel;
  // Not asked for at the top level, where there is no next level to reach; the text and the bar
  // use maxLevel instead.
  const int needed = manager && !maxLevel ? manager->GetExpToNextLevel(data.skillID) : 0;
  price = manager ? manager->GetUpgradeGoldCost(data.skillID) : 0;
  const int gold = wallet ? wallet->Gold() : 0;

  SetActive(levelDisplay, true);
  // Levels count from zero, so a tower at level 0 reads "Lv.1".
  if (towerLevel) towerLevel->SetText("Lv." + std::to_string(level + 1));
  SetActive(expBar, true);
  if (experience) experience->SetText(maxLevel ? "MAX" : std::to_string(held) + "/" + std::to_string(needed));
  // Holding 3 of 10 cards fills 0.3 of the bar. The check on needed guards the division when no
  // requirement is known.
  if (experienceFill)
    experienceFill->SetFillAmount(maxLevel     ? 1.0f
                                  : needed > 0 ? static_cast<float>(held) / static_cast<float>(needed)
                                               : 0);

  const std::string priceText = PriceText(price);
  // The test for a missing manager is needed: held and needed are then both 0, and the comparison
  // alone would let the upgrade through.
  blockedByExperience = maxLevel || held < needed || !manager;
  blockedByGold = gold < price;
  const bool blocked = blockedByExperience || blockedByGold;
  SetStats(data, level, blocked);

  if (!upgradeButton) return;
  SetActive(upgradeButton->gameObject(), true);
  std::string label;
  bool interactable = true;
  // The order of the cases matters. The top level also sets blockedByExperience, so it must be
  // tested first, and a tower short of both cards and gold asks for cards.
  if (maxLevel) {
    label = "Max Level";
    interactable = false;
  } else if (blockedByExperience) {
    label = price <= 0 ? "<color=#ff0000>Need more Cards</color>"
                       : "<nobr><size=80%><color=#ff0000>Need more Cards</color></size></nobr>\n<nobr>" + priceText +
                             "</nobr>";
    interactable = false;
  } else if (blockedByGold) {
    // Still pressable: the press opens the quick shop for gold.
    label = "<color=grey>Upgrade</color>\n" + priceText;
  } else {
    label = "Upgrade\n" + priceText;
  }
  upgradeButton->SetInteractable(interactable);
  // An inert button reads grey, so its red "Need more Cards" stands out.
  if (auto* face = dynamic_cast<Image*>(upgradeButton->targetGraphic.Get())) face->greyscale = !interactable;
  if (upgradeButtonText) upgradeButtonText->SetText(label);
}

// While the upgrade is blocked, next stays empty and the damage rows show the current value alone.
// The multiplier falls back to 1 without a manager.
void SelectedTowerUpgradePopup::SetStats(const TowerSkillCardData& data, int level, bool blocked) {
  TowersManager* manager = TowersManager::Instance();
  const float now = manager ? manager->GetDamageMultiplierCurrent(data) : 1.0f;
  std::optional<float> next;
  if (!blocked && manager) next = manager->GetDamageMultiplierAtLevel(data, level + 1);
  if (data.displayStats.size() > stats.size())
    Debug::LogError("SelectedTowerUpgradePopup: " + data.skillName + " has " +
                    std::to_string(data.displayStats.size()) + " stats but the pop-up shows " +
                    std::to_string(stats.size()));
  // Walks the pop-up's rows rather than the tower's stats, so rows left over from a tower with
  // more stats are hidden and stats beyond the last row are dropped.
  for (size_t i = 0; i < stats.size(); ++i) {
    StatLabel& row = stats[i];
    const bool used = i < data.displayStats.size();
    SetActive(row.labelObject, used);
    if (!used) continue;
    const Stat& stat = data.displayStats[i];
    if (row.labelText) row.labelText->SetText(stat.label);
    const std::optional<float> value = ReadStat(data, stat);
    // A stat that could not be read keeps its row and shows a dash.
    if (row.valueText) row.valueText->SetText(value ? StatValueText(stat, *value, now, next) : "-");
  }
}
