/*
 * Builds the quick shops from content data: a shared canvas, a particle layer above the shops, and
 * one dim and panel per currency. BuildInstaShops makes the canvas and the particles first,
 * because each ware is handed the particles as it is built. BuildShop sizes the panel from the
 * number of wares, lays them out in a centred grid and activates the shop only when all its parts
 * are wired. That activation runs InstaShop::Awake, so each shop registers and goes back to being
 * hidden until it is opened.
 */
#include "screens/menu/insta_shop_prefab.h"

#include <algorithm>
#include <string>

#include "content/asset_ref.h"
#include "content/content_database.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/hud/currency_ui_updater.h"
#include "screens/menu/buy_currency.h"
#include "screens/menu/currency_offer.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/quick_shop_canvas.h"
#include "screens/menu_scene.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {

using namespace platform;

namespace {

constexpr Color kDimColor{0.02f, 0.02f, 0.06f, 0};  // faded in by the shop
constexpr Color kPanelColor = palette::Panel(1);
constexpr Color kRibbonColor{0.78f, 0.22f, 0.18f, 1};
constexpr Color kCloseColor{0.80f, 0.22f, 0.18f, 1};
constexpr Color kPillColor = palette::Night(0.9f);
constexpr Color kTagColor{0.95f, 0.45f, 0.15f, 1};

constexpr float kPanelWidth = 920;
constexpr Vector2 kTileSize{270, 390};
constexpr float kTileGap = 28;
constexpr float kHeader = 300;  // ribbon, held amount
constexpr float kFooter = 70;

// Columns for n wares: a row of up to three, four as two by two.
int Columns(size_t n) { return n == 4 ? 2 : static_cast<int>(std::clamp<size_t>(n, 1, 3)); }

// The caption and the ribbon of a ware, on its tile.
void Decorate(RectTransform* tile, const QuickShopItemData& item) {
  // Positions are fractions of the tile measured from its centre, so the caption sits near the top
  // edge (0.385 of the height up) and the tag straddles it (0.5 of the height up).
  const Vector2 s = kTileSize;
  if (!item.label.empty())
    AddText(AddChildRect("Caption", tile, {0, s.y * 0.385f}, {s.x * 0.9f, s.y * 0.12f}), item.label, 38, palette::ink,
            true);
  if (!item.tag.empty()) {
    RectTransform* tag = AddChildRect("Tag", tile, {s.x * 0.1f, s.y * 0.5f + 4}, {s.x * 0.86f, 60});
    tag->SetLocalEulerAngles({0, 0, -6});
    AddArtImage(tag, "menu/quickshop/tag", kTagColor);
    Text* text = AddText(AddChildRect("Text", tag, {0, 3}, {s.x * 0.74f, 50}), item.tag, 27, Color::white(), true);
    // A long tag stays on one line instead of breaking out of the 60-high strip.
    text->wrapping = false;
  }
}

// One ware: an exchange (paid from the wallet) or an offer (paid through the wallet's spend).
RectTransform* BuildWare(Transform* wares, const QuickShopItemData& item, ParticleRewardCurrency* particles) {
  RectTransform* tile = nullptr;
  if (item.kind == QuickShopItemData::Kind::exchange) {
    BuyCurrency* buy = BuildBuyCurrency(wares, item.trade, kTileSize);
    // Set after the build and before the shop is activated, since the whole tree under the shop's
    // root is still inactive.
    buy->particles = particles;
    tile = static_cast<RectTransform*>(buy->transform());
  } else {
    CurrencyOffer* offer = BuildCurrencyOffer(wares, item.trade, kTileSize);
    offer->particles = particles;
    offer->IAPName = item.iapName;
    offer->iapCostAmount = item.iapCost;
    offer->rvPlacementName = item.rvPlacementName;
    // Runs after the product name, cost and placement are set, so that the offer is initialised
    // with them.
    offer->InitializeOffer();
    tile = static_cast<RectTransform*>(offer->transform());
  }
  if (!item.icon.empty()) {
    // A sprite that fails to load leaves the icon the tile was built with.
    if (auto sprite = item.icon.LoadForDrawing()) {
      if (Transform* icon = tile->Find("Content/Icon"))
        if (auto* image = icon->gameObject()->GetComponent<Image>()) image->sprite = std::move(sprite);
    }
  }
  Decorate(tile, item);
  return tile;
}

InstaShop* BuildShop(Transform* parent, const QuickShopData& data, ParticleRewardCurrency* particles) {
  const std::string name = PlayerData::CurrencyName(data.currency) + "QuickShop";
  RectTransform* root = AddStretchedRect(name.c_str(), parent);
  // Wired while inactive: the shop registers (and hides) on its first activation, with its parts.
  root->gameObject()->SetActive(false);
  auto* shop = root->gameObject()->AddComponent<InstaShop>();
  // The key under which Awake registers the shop, so it must be set before the activation at the
  // end.
  shop->currencyType = data.currency;

  // The dim takes every touch; a tap beside the panel closes the shop.
  RectTransform* dimRect = AddStretchedRect("Dim", root);
  // Added before the panel, so it is drawn under it. It starts at alpha 0 and OpenPanel raises it.
  shop->dim = AddImage(dimRect, Sprite::White(), kDimColor);
  shop->dim->raycastTarget = true;
  Button* outside = dimRect->gameObject()->AddComponent<Button>();
  outside->targetGraphic = Ref<Graphic>(shop->dim);
  // A white tint leaves the dim's colour unchanged while it is pressed.
  outside->colors.pressedColor = Color::white();
  outside->onClick.AddListener([shop] { shop->ClosePanel(); });

  const size_t n = data.items.size();
  const int columns = Columns(n);
  // Rounded up: 5 wares in 3 columns give (5 + 3 - 1) / 3 = 2 rows. Columns never returns 0, so an
  // empty shop does not divide by zero; it gets no rows and a panel of header and footer only.
  const int rows = n == 0 ? 0 : static_cast<int>((n + columns - 1) / columns);
  // Gaps lie only between rows: 2 rows take 2 × 390 + 28 = 808, and the panel is then 300 + 808 +
  // 70 = 1178 high. The max keeps zero rows from giving a negative gap.
  const float gridHeight = rows * kTileSize.y + std::max(0, rows - 1) * kTileGap;
  const float height = kHeader + gridHeight + kFooter;
  RectTransform* panel = AddRect("Panel", root, {540, 980}, {kPanelWidth, height});
  // The panel takes its touches, so a tap on it never reaches the dim.
  AddArtImage(panel, "menu/quickshop/panel", kPanelColor)->raycastTarget = true;
  shop->panelObject = panel->gameObject();
  // The panel itself is what scales, so the ribbon, wares and close button, being its children,
  // pop with it.
  shop->panelTransform = panel;

  // Placed from the panel's centre, so height / 2 is its top edge; the ribbon, the held amount and
  // the close button stay at the top however many rows there are.
  RectTransform* ribbon = AddChildRect("Ribbon", panel, {0, height / 2 - 10}, {760, 203});
  AddArtImage(ribbon, "cardscreen/title_ribbon", kRibbonColor);
  Text* title = AddText(AddChildRect("Title", ribbon, {0, 12}, {580, 110}), data.title, 66, palette::gold, true);
  title->wrapping = false;

  RectTransform* held = AddChildRect("Held", panel, {0, height / 2 - 170}, {520, 84});
  AddArtImage(held, "menu/quickshop/held_pill", kPillColor);
  RectTransform* heldText = AddChildRect("Amount", held, {0, 2}, {500, 70});
  // Left empty here; the CurrencyUIUpdater on the same object is given the currency and the prefix
  // to show.
  AddText(heldText, "", 44, palette::cream, true)->wrapping = false;
  auto* counter = heldText->gameObject()->AddComponent<CurrencyUIUpdater>();
  counter->target = data.currency;
  counter->prefix = "You have " + com::Velmo::Tools::CachedReferences::CurrencyGlyph(data.currency) + " ";

  // The grid's top edge lies kHeader below the panel's top, which leaves kFooter under it.
  RectTransform* wares =
      AddChildRect("Wares", panel, {0, height / 2 - kHeader - gridHeight / 2}, {kPanelWidth, gridHeight});
  for (size_t i = 0; i < n; ++i) {
    const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
    // The last row centred when it holds fewer wares.
    const int inRow = std::min<int>(columns, static_cast<int>(n) - row * columns);
    // Centres the row on x = 0. With 5 wares the second row holds min(3, 5 - 3) = 2, at (0 - 0.5)
    // × 298 = -149 and +149; a full row of three sits at -298, 0 and 298.
    const float x = (column - (inRow - 1) / 2.0f) * (kTileSize.x + kTileGap);
    // Counts down from the grid's top: for two rows 404 - 195 = 209, then 209 - 418 = -209.
    const float y = gridHeight / 2 - kTileSize.y / 2 - row * (kTileSize.y + kTileGap);
    BuildWare(wares, data.items[i], particles)->SetAnchoredPosition({x, y});
  }

  RectTransform* close = AddChildRect("Close", panel, {kPanelWidth / 2 - 52, height / 2 - 36}, {104, 104});
  AddArtButton(close, "menu/battle/close_button", kCloseColor)->onClick.AddListener([shop] { shop->ClosePanel(); });

  shop->openSFX = ClipRef{"whoosh"}.Get();
  // Runs Awake with everything wired. The shop was not opened through OpenPanel, so it hides
  // itself again and is inactive on return.
  root->gameObject()->SetActive(true);
  return shop;
}

}  // namespace

QuickShopCanvas* BuildInstaShops(const std::vector<QuickShopData>& shops) {
  // The search includes inactive objects, and a canvas already being destroyed does not count, so
  // the shops can be rebuilt after it.
  if (QuickShopCanvas* existing = SceneManager::FindObjectOfType<QuickShopCanvas>(true);
      existing && !existing->IsDestroyPending()) {
    Debug::LogWarning("The quick shops are built already; not building them again");
    return nullptr;
  }
  Canvas* canvas = Canvas::Create("QuickShops", QuickShopCanvas::kSortingOrder);
  Transform* root = canvas->transform();
  auto* owner = root->gameObject()->AddComponent<QuickShopCanvas>();
  // Before the shops wake: they survive scene loads with their canvas.
  SceneManager::DontDestroyOnLoad(root->gameObject());
  RectTransform* container = AddStretchedRect("Shops", root);
  // Drawn over the shops, so that what is bought flies over the dim.
  owner->particles = BuildParticleRewardCurrency(root, MenuWalletTargets());
  owner->RetargetFor(SceneManager::GetActiveScene().name());
  for (const QuickShopData& data : shops) owner->shops.push_back(BuildShop(container, data, owner->particles));
  return owner;
}

void BuildInstaShops() {
  const std::vector<QuickShopData>& shops = ContentDatabase::Instance().quickShops;
  for (CurrencyType wanted : {CurrencyType::Gold, CurrencyType::Gems, CurrencyType::BossModeTicket}) {
    // A missing currency is only reported; the shops that the content does have are still built
    // below.
    if (std::none_of(shops.begin(), shops.end(), [wanted](const QuickShopData& s) { return s.currency == wanted; }))
      Debug::LogError("quick_shops.json: no quick shop for " + PlayerData::CurrencyName(wanted) +
                      "; running short of it opens nothing");
  }
  BuildInstaShops(shops);
}

}  // namespace wardkeep
