/*
 * Fills a square tile and switches its markers. The load methods set the picture and the amount
 * text, and the item versions also colour the background by rarity; the setters turn the locked,
 * selected and equipped objects on or off. Parts are checked for null before use, so a tile
 * without some of them still works. BuildGearItemElement makes a complete tile with its markers,
 * amount and badge hidden.
 */
#include "screens/chest/gear_item_element.h"

#include <algorithm>
#include <string>

#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "screens/menu/notification_container.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

using platform::Color;

// The position in the list is the rarity rank. GearBuyPopUp takes the same list for its backdrop,
// so a change here recolours both.
std::vector<Color> GearItemElement::DefaultRarities() {
  // Common grey-blue, rare blue, epic violet, legendary amber.
  return {{0.55f, 0.60f, 0.68f, 1}, {0.25f, 0.52f, 0.92f, 1}, {0.62f, 0.32f, 0.86f, 1}, {0.98f, 0.66f, 0.18f, 1}};
}

namespace {
void SetSprite(platform::Image* image, const SpriteRef& ref) {
  if (!image) return;
  // Headless runs draw nothing: the picture stays empty and the tile keeps its colour.
  image->sprite = ref.LoadForDrawing();
}
}  // namespace

// The amount text is hidden below two cards: 1 shows the icon alone, 3 shows "x3". The background
// colour is left as it was, because a tower card sets no rarity here.
void GearItemElement::LoadTowerData(const TowerSkillCardData& data, int amount) {
  SetSprite(icon, data.towerIcon);
  if (amountText) {
    amountText->SetText("x" + std::to_string(amount));
    amountText->gameObject()->SetActive(amount >= 2);
  }
}

void GearItemElement::LoadItemData(const ItemData& data) {
  // The empty check keeps the clamp's upper bound from becoming -1. With four colours a rarity of
  // 5 uses index 3.
  if (background && !rarities.empty()) {
    const size_t rank = static_cast<size_t>(std::clamp<int>(data.rarity, 0, static_cast<int>(rarities.size()) - 1));
    background->SetColor(rarities[rank]);
  }
  SetSprite(icon, data.icon);
  // The tile may have shown a stack of tower cards before; an item has no amount.
  if (amountText) amountText->gameObject()->SetActive(false);
}

void GearItemElement::LoadItemData(int index) {
  PlayerData* wallet = PlayerData::Instance();
  // Without player data the inventory counts as empty, so any index is rejected below and `wallet`
  // is not null past that check.
  const int count = wallet ? static_cast<int>(wallet->inventory().size()) : 0;
  if (index < 0 || index >= count) {
    platform::Debug::LogError("GearItemElement: no inventory entry at " + std::to_string(index) + " (" +
                              std::to_string(count) + " held)");
    return;
  }
  // Stored after the range check, so a rejected index leaves both the old index and the old
  // picture in place. The overload that takes ItemData does not touch itemIndex.
  itemIndex = index;
  LoadItemData(wallet->inventory()[static_cast<size_t>(index)]->data);
}

// The flag is kept even when the tile has no marker object, so `locked` can be read either way.
void GearItemElement::SetLockedStats(bool status) {
  locked = status;
  if (lockedObj) lockedObj->SetActive(status);
}

void GearItemElement::SetSelected(bool selectedStatus) {
  selected = selectedStatus;
  if (selectedObj) selectedObj->SetActive(selectedStatus);
}

// Unlike locked and selected, this state has no field of its own; it exists only as the marker's
// active state.
void GearItemElement::SetEquippedTag(bool equippedStatus) {
  if (equippedTagObj) equippedTagObj->SetActive(equippedStatus);
}

void GearItemElement::ShowNotification() {
  if (notificationContainer) notificationContainer->ShowNotification();
}

void GearItemElement::HideNotification() {
  if (notificationContainer) notificationContainer->HideNotification();
}

namespace wardkeep {

// Positions, boxes and font sizes are fractions of `size`, so the layout keeps its proportions. At
// 220 the icon is 171.6 wide, the amount sits 48.4 right of and 79.2 below the centre, and its
// font size is 52.8.
GearItemElement* BuildGearItemElement(platform::Transform* parent, platform::Vector2 offset, float size) {
  using namespace platform;
  RectTransform* rt = AddChildRect("GearItem", parent, offset, {size, size});
  auto* tile = rt->gameObject()->AddComponent<GearItemElement>();
  tile->background = AddArtImage(AddStretchedRect("Background", rt), "menu/shop/tile", Color::white());
  // Takes the rank 0 colour until an item is loaded; front() needs a non-empty list, which
  // DefaultRarities provides.
  tile->background->SetColor(tile->rarities.front());
  tile->icon = AddImage(AddChildRect("Icon", rt, {0, 0}, {size * 0.78f, size * 0.78f}), nullptr, Color::white());
  tile->icon->preserveAspect = true;
  RectTransform* amount = AddChildRect("Amount", rt, {size * 0.22f, -size * 0.36f}, {size * 0.6f, size * 0.3f});
  tile->amountText = AddText(amount, "", size * 0.24f, Color::white(), true);
  amount->gameObject()->SetActive(false);

  RectTransform* equipped = AddChildRect("Equipped", rt, {-size * 0.3f, size * 0.38f}, {size * 0.4f, size * 0.2f});
  AddImage(equipped, nullptr, palette::Night(0.9f));
  AddText(equipped, "E", size * 0.16f, palette::gold, true);
  tile->equippedTagObj = equipped->gameObject();
  equipped->gameObject()->SetActive(false);

  RectTransform* lockedRt = AddStretchedRect("Locked", rt);
  AddImage(lockedRt, nullptr, Color{0, 0, 0, 0.55f});
  AddArtImage(AddChildRect("Lock", lockedRt, {0, 0}, {size * 0.4f, size * 0.4f}), "menu/lock", Color::white());
  tile->lockedObj = lockedRt->gameObject();
  lockedRt->gameObject()->SetActive(false);

  RectTransform* selectedRt = AddStretchedRect("Selected", rt);
  AddImage(selectedRt, nullptr, Color{1, 1, 1, 0.25f});
  tile->selectedObj = selectedRt->gameObject();
  selectedRt->gameObject()->SetActive(false);

  // Reaches 0.42 + 0.12 = 0.54 of the size from the centre, so the badge sticks out past the
  // tile's edge at 0.5, by 8.8 units on a 220 tile.
  RectTransform* badge = AddChildRect("Badge", rt, {size * 0.42f, size * 0.42f}, {size * 0.24f, size * 0.24f});
  AddArtImage(badge, "menu/badge", Color{0.92f, 0.22f, 0.2f, 1});
  // Sits on the tile and not on the badge, so it is not switched off along with the badge object
  // it controls.
  tile->notificationContainer = rt->gameObject()->AddComponent<NotificationContainer>();
  tile->notificationContainer->notificationObj = badge->gameObject();
  badge->gameObject()->SetActive(false);
  return tile;
}

}  // namespace wardkeep
