/*
 * Runs the buy confirmation of a gear offer. Show fills the panel and keeps the caller's action,
 * Confirm runs that action, and Hide drops it and animates the pop-up away. They share the `shown`
 * flag, which changes at once while the tweens still run, so late presses and the closing callback
 * consult it instead of the object's active state. BuildGearBuyPopUp lays out the parts and
 * connects the buy button to Confirm, and the dim and the close button to Hide.
 */
#include "screens/chest/gear_buy_pop_up.h"

#include <algorithm>
#include <utility>

#include "content/daily_offer_option_scriptable.h"
#include "content/item_data.h"
#include "platform/core/debug.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "screens/chest/gear_item_element.h"
#include "screens/effects/button_clicks.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

using namespace platform;

// May be called while an earlier Hide is still animating. `shown` turns true first, so the closing
// callback leaves the object on, and both tweens are replaced by new ones that start from the
// current scale and colour.
void GearBuyPopUp::Show(const DailyOfferOptionScriptable& offer, const std::string& buyLabel,
                        std::function<void()> confirmClicked) {
  confirmAction = std::move(confirmClicked);
  shown = true;
  gameObject()->SetActive(true);
  if (offer.item) {
    const ItemData& data = offer.item->data;
    if (itemName) itemName->SetText(data.itemName);
    // An empty list must be skipped: `last` would be -1, and std::clamp requires its lower bound
    // not to exceed the upper one.
    if (itemBackground && !raritiesBackgrounds.empty()) {
      const int last = static_cast<int>(raritiesBackgrounds.size()) - 1;
      // With four colours `last` is 3, so a rarity of 7 takes colour 3 and a rarity of -1 takes
      // colour 0.
      itemBackground->SetColor(raritiesBackgrounds[static_cast<size_t>(std::clamp(data.rarity, 0, last))]);
    }
    if (itemIcon) itemIcon->sprite = data.icon.LoadForDrawing();
    if (itemDamage) itemDamage->SetText("+" + std::to_string(data.damage));
    if (itemHealth) itemHealth->SetText("+" + std::to_string(data.health));
    if (itemDescription) itemDescription->SetText(data.description);
  } else {
    // The purchase will report the missing template; the pop-up names what was offered.
    if (itemName) itemName->SetText(offer.itemNameResources);
    // The same pop-up serves one offer after another, so the previous item's picture has to be
    // cleared.
    if (itemIcon) itemIcon->sprite = nullptr;
    if (itemDamage) itemDamage->SetText("-");
    if (itemHealth) itemHealth->SetText("-");
    if (itemDescription) itemDescription->SetText("");
  }
  if (buyButtonTxt) buyButtonTxt->SetText(buyLabel);
  if (panel) {
    // A closing tween that is still shrinking the panel would otherwise work against the growing
    // one.
    DOKill(panel);
    DOScale(panel, 1, kShowDuration).SetEase(Ease::OutBack).SetUpdate(true);
  }
  if (background) {
    DOKill(background);
    DOColor(background, kDimColor, kFadeDuration).SetUpdate(true);
  }
}

// Runs the action before Hide, so an action that calls Show on this same pop-up would see it
// closed again straight after. The local copy keeps the callable alive even if the member is
// replaced while it runs.
void GearBuyPopUp::Confirm() {
  if (!shown) return;
  // Taken before it runs: a second press while the pop-up closes buys nothing more.
  std::function<void()> action = std::move(confirmAction);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  confirmAction = nullptr;
  if (action) action();
  Hide();
}

// The panel shrinks in 0.1 s while the dim fades in 0.2 s. The object goes off when the longer
// fade ends, so the shrinking is seen in full. With no background there is no fade to wait for,
// and the object goes off immediately.
void GearBuyPopUp::Hide() {
  shown = false;
  confirmAction = nullptr;
  if (panel) {
    DOKill(panel);
    DOScale(panel, 0, kHideDuration).SetUpdate(true);
  }
  if (background) {
    DOKill(background);
    // Fades from whatever colour the dim has reached, changing just its alpha, so closing during
    // the opening fade causes no jump.
    Color clear = background->color();
    clear.a = 0;
    GameObject* root = gameObject();
    DOColor(background, clear, kFadeDuration).SetUpdate(true).OnComplete([this, root] {
      // If Show ran again during the 0.2 s fade, `shown` is true and the object must stay active.
      if (!shown) root->SetActive(false);
    });
  } else {
    gameObject()->SetActive(false);
  }
}

namespace wardkeep {

namespace {
constexpr Color kPanelColor = palette::Panel(0.98f);
constexpr Color kBuyColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kCloseColor{0.85f, 0.27f, 0.23f, 1};
constexpr Color kDamageColor{1.0f, 0.55f, 0.35f, 1};
constexpr Color kHealthColor{0.45f, 0.90f, 0.45f, 1};

// Makes an empty text by default centred in its box; the words come later from Show, or from the
// builder for the fixed "BUY".
Text* Label(const char* name, Transform* parent, Vector2 offset, Vector2 size, float fontSize, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text* t = AddText(AddChildRect(name, parent, offset, size), "", fontSize, color, true);
  t->alignment = alignment;
  return t;
}
}  // namespace

// Returns null without a parent. The root object carries the component, the dim image and the
// dim's button together, so switching the root off removes them all at once.
GearBuyPopUp* BuildGearBuyPopUp(Transform* overlays) {
  if (!overlays) return nullptr;
  RectTransform* root = AddStretchedRect("GearBuyPopUp", overlays);
  root->gameObject()->SetActive(false);
  auto* popup = root->gameObject()->AddComponent<GearBuyPopUp>();
  popup->raritiesBackgrounds = GearItemElement::DefaultRarities();

  // The dim takes the pointer (nothing under it can be pressed); pressing it cancels.
  Image* dim = AddImage(root, Sprite::White(), {0, 0, 0, 0});
  dim->raycastTarget = true;
  auto* dimButton = root->gameObject()->AddComponent<Button>();
  dimButton->targetGraphic = Ref<Graphic>(dim);
  dimButton->colors.pressedColor = Color::white();
  dimButton->onClick.AddListener([popup] { popup->Hide(); });
  popup->background = dim;

  RectTransform* panel = AddRect("Panel", root, {540, 960}, {860, 980});
  Image* face = AddArtImage(panel, "menu/shop/popup_panel", kPanelColor);
  // Without it a press between the panel's buttons would go through to the dim and cancel the
  // purchase.
  face->raycastTarget = true;  // presses on the panel stay on it
  // The first Show grows the panel from nothing, the same scale at which Hide leaves it.
  panel->SetLocalScale({0, 0, 0});
  popup->panel = panel;

  // Child offsets count upwards from the panel's centre. The panel's top edge is at 490, and the
  // ribbon covers 371 to 501, so it overhangs the edge by 11 units.
  RectTransform* ribbon = AddChildRect("Ribbon", panel, {0, 436}, {700, 130});
  AddArtImage(ribbon, "menu/shop/header_ribbon", {0.78f, 0.26f, 0.23f, 1});
  popup->itemName = Label("ItemName", ribbon, {0, 8}, {560, 90}, 54, Color::white());

  AddArtImage(AddChildRect("Rays", panel, {0, 190}, {500, 500}), "endscreen/rays", {0, 0, 0, 0},
              {1, 0.85f, 0.4f, 0.4f});
  RectTransform* itemRect = AddChildRect("Item", panel, {0, 190}, {300, 300});
  popup->itemBackground = AddArtImage(itemRect, "menu/shop/tile", Color::white());
  popup->itemIcon = AddImage(AddChildRect("Icon", itemRect, {0, 0}, {230, 230}), nullptr);
  popup->itemIcon->preserveAspect = true;

  RectTransform* stats = AddChildRect("Stats", panel, {0, -24}, {700, 100});
  AddArtImage(stats, "menu/shop/stat_pill", palette::Night(0.85f));
  AddArtImage(AddChildRect("DamageIcon", stats, {-250, 0}, {70, 70}), "menu/shop/stat_damage", kDamageColor);
  popup->itemDamage = Label("Damage", stats, {-130, 0}, {160, 80}, 48, kDamageColor, TextAnchor::MiddleLeft);
  AddArtImage(AddChildRect("HealthIcon", stats, {90, 0}, {70, 70}), "menu/shop/stat_health", kHealthColor);
  popup->itemHealth = Label("Health", stats, {210, 0}, {160, 80}, 48, kHealthColor, TextAnchor::MiddleLeft);

  popup->itemDescription = Label("Description", panel, {0, -170}, {720, 130}, 38, palette::cream);

  RectTransform* buy = AddChildRect("BuyButton", panel, {0, -350}, {460, 150});
  Button* buyButton = AddArtButton(buy, "menu/shop/price_button", kBuyColor);
  buyButton->onClick.AddListener([popup] { popup->Confirm(); });
  Label("Buy", buy, {0, 34}, {400, 56}, 38, Color::white())->SetText("BUY");
  popup->buyButtonTxt = Label("Price", buy, {0, -14}, {420, 76}, 50, Color::white());

  RectTransform* close = AddChildRect("CloseButton", panel, {380, 446}, {110, 110});
  AddArtButton(close, "menu/shop/close_button", kCloseColor)->onClick.AddListener([popup] { popup->Hide(); });
  return popup;
}

}  // namespace wardkeep
