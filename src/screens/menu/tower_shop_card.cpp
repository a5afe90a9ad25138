/*
 * Builds a shop card, fills it with a skill and sells that skill. BuildTowerShopCard creates the
 * widgets and wires them into the component but leaves it blank, so Assign has to follow before a
 * press can do anything. Assign stores the skill and attaches OnClick, which checks that the card
 * can be pressed, is not owned and has a wallet and manager behind it. Only then is the price
 * handed to the wallet, with the unlock as the callback.
 */
#include "screens/menu/tower_shop_card.h"

#include <string>

#include "content/passive_skill_card_data.h"
#include "content/skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/towers_manager.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

using namespace platform;

std::string TowerShopCard::PriceTagText(const SkillCardData& skillData) {
  switch (skillData.unlockType) {
    case UnlockType::IAP:
      return "$3.99";
    case UnlockType::Currency: {
      const std::string cost = std::to_string(skillData.unlockCost);
      if (skillData.unlockCurrencyType == CurrencyType::Gold || skillData.unlockCurrencyType == CurrencyType::Gems)
        return CurrencyGlyph(skillData.unlockCurrencyType) + cost;
      return cost;
    }
    default:
      return "Unknown";
  }
}

bool TowerShopCard::Purchasable(const SkillCardData& skillData) {
  switch (skillData.unlockType) {
    case UnlockType::IAP:
      return true;
    case UnlockType::Currency: {
      const CurrencyType currency = skillData.unlockCurrencyType;
      if (currency == CurrencyType::Gold || currency == CurrencyType::Gems) return true;
      PlayerData* wallet = PlayerData::Instance();
      // Without a wallet such a card counts as not purchasable, while gold and gem cards have
      // already returned true above.
      return wallet && wallet->HasEnoughCurrency(currency, skillData.unlockCost);
    }
    default:
      return false;
  }
}

void TowerShopCard::Assign(const SkillCardData& skillData) {
  // Only the address is kept, so the card data must outlive this component or its next Assign.
  skill = &skillData;
  if (skillImage) {
    // The flag and the class must both agree. A card flagged as a tower but of another class gives
    // null here and falls back to its first level's picture.
    const auto* tower = skillData.isTower ? dynamic_cast<const TowerSkillCardData*>(&skillData) : nullptr;
    // The empty case is tested before levels[0] is read, so a card with no levels gets an empty
    // reference instead of an out-of-range access.
    const SpriteRef picture = tower                      ? tower->towerIcon
                              : skillData.levels.empty() ? SpriteRef{}
                                                         : skillData.levels[0].towerLevelImage;
    skillImage->sprite = picture.LoadForDrawing();
    skillImage->preserveAspect = true;
  }
  if (skillNameText) skillNameText->SetText(skillData.skillName);
  if (foilShine) foilShine->SetActive(skillData.foil && !skillData.foilMaterial.empty());
  if (priceTag) priceTag->SetText(PriceTagText(skillData));
  if (button) {
    // Assign may run again on the same card; without the clearing, one press would run OnClick
    // once for each time it was filled.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { OnClick(); });
    // This takes the wallet as it stands now. Assign does not follow later changes, so a new
    // balance needs a new Assign to show on the button.
    button->SetInteractable(Purchasable(skillData));
  }
}

namespace {

// Asks the manager instance for a tower but uses a static query for a passive. A missing manager
// or a card of an unexpected class counts as not owned.
bool AlreadyOwned(const SkillCardData& card) {
  TowersManager* manager = TowersManager::Instance();
  if (card.isTower) {
    const auto* tower = dynamic_cast<const TowerSkillCardData*>(&card);
    return tower && manager && manager->IsTowerUnlocked(*tower);
  }
  const auto* passive = dynamic_cast<const PassiveSkillCardData*>(&card);
  return passive && TowersManager::IsPassiveUnlocked(*passive);
}

}  // namespace

void TowerShopCard::OnClick() {
  if (!skill) {
    Debug::LogError("SkillCardData is null");
    return;
  }
  // The button's own state decides when there is one; a card without a button works the answer out
  // afresh from the wallet.
  const bool interactable = button ? button->interactable() : Purchasable(*skill);
  if (!interactable) {
    Debug::LogWarning("Button is not interactable");
    return;
  }
  // A card owned meanwhile (its presentation stored the unlock) is not sold a second time.
  if (AlreadyOwned(*skill)) {
    Debug::LogWarning("TowerShopCard: " + skill->skillName + " is already unlocked");
    return;
  }
  switch (skill->unlockType) {
    case UnlockType::Currency: {
      PlayerData* wallet = PlayerData::Instance();
      if (!wallet) {
        Debug::LogError("TowerShopCard: no wallet to pay " + skill->skillName);
        return;
      }
      // The callback below captures the card and manager pointers, not this component, so it still
      // unlocks the skill that was paid for if this card is refilled or destroyed before it runs.
      const SkillCardData* card = skill;
      // Looked up before any spending, so the price is not taken when there is nobody to store the
      // unlock.
      TowersManager* manager = TowersManager::Instance();
      if (!manager) {
        Debug::LogError("TowerShopCard: no TowersManager to unlock " + skill->skillName);
        return;
      }
      wallet->SpendCurrency(skill->unlockCurrencyType, skill->unlockCost, [card, manager] {
        // A paid card is the player's at once: nothing offers a bought card again, so a
        // presentation left before it shows the card must not lose it. The presentation then
        // only shows what is already stored.
        if (card->isTower)
          manager->UnlockTower(card->skillID);
        else
          manager->UnlockPassive(card->skillID);
        platform::Prefs::Save();
        manager->StartSkillUnlockAnimation(*card);
      });
      return;
    }
    case UnlockType::IAP:
      Debug::LogError("IAP unlocks are not implemented yet.");
      return;
    default:
      Debug::LogError("TowerShopCard: " + skill->skillName + " is not sold");
      return;
  }
}

namespace wardkeep {

TowerShopCard* BuildTowerShopCard(Transform* parent) {
  RectTransform* rt = AddChildRect("TowerShopCard", parent, {0, 0}, TowerShopCard::kSize);
  auto* element = rt->gameObject()->AddComponent<LayoutElement>();
  element->preferredWidth = TowerShopCard::kSize.x;
  element->preferredHeight = TowerShopCard::kSize.y;

  Button* button = AddArtButton(rt, "menu/towers/card_frame", palette::Panel(1));
  auto* card = rt->gameObject()->AddComponent<TowerShopCard>();
  card->button = button;

  AddArtImage(AddChildRect("PictureBack", rt, {0, 62}, {250, 250}), "menu/towers/picture_back",
              {0.23f, 0.20f, 0.36f, 1});
  card->skillImage = AddImage(AddChildRect("Picture", rt, {0, 62}, {220, 220}), nullptr);
  card->skillImage->preserveAspect = true;
  RectTransform* shine = AddChildRect("Foil", rt, {0, 62}, {250, 250});
  AddArtImage(shine, "menu/towers/foil", {1, 1, 1, 0.15f});
  card->foilShine = shine->gameObject();
  // Hidden until Assign finds a foil card that also names a foil material.
  shine->gameObject()->SetActive(false);

  RectTransform* name = AddChildRect("Name", rt, {0, -100}, {280, 70});
  card->skillNameText = AddText(name, "", 32, palette::cream, true);

  // The pill is 72 high around -168, so its lower edge is at -204, just inside the card's lower
  // edge at -210.
  RectTransform* price = AddChildRect("PriceTag", rt, {0, -168}, {230, 72});
  AddArtImage(price, "menu/towers/price_pill", {0.94f, 0.71f, 0.16f, 1});
  card->priceTag = AddText(AddStretchedRect("Text", price), "", 38, palette::ink, true);
  return card;
}

}  // namespace wardkeep
