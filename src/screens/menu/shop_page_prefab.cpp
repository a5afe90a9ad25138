// The shop page: a vertical scroll of sections (the daily offers with their countdown, the chests,
// the currency exchanges and the cards left to buy), the gear purchase pop-up and the currency
// particles above the bars.
#include "screens/menu/shop_page_prefab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/chest_data.h"
#include "content/content_database.h"
#include "content/daily_offer_option_scriptable.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/chest/gear_buy_pop_up.h"
#include "screens/chest/gear_item_element.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/chest_offer.h"
#include "screens/menu/currency_offer.h"
#include "screens/menu/daily_offer_option.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/shop_tab.h"
#include "screens/menu/tower_shop_card.h"
#include "screens/menu_scene.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr int kColumns = 3;
// Three cells of 300 and two gaps of 16 take 932 units, which fits this width; widening a cell or
// the spacing has to keep that sum within it.
constexpr float kContentWidth = 960;  // a 9 : 20 phone shows about 965 units across
constexpr Vector2 kSpacing{16, 26};
constexpr Vector2 kOfferCell{300, 440};
constexpr Vector2 kChestCell{300, 450};
constexpr Vector2 kExchangeCell{300, 300};
constexpr Vector2 kCardCell{300, 460};
constexpr Vector2 kHeaderSize{720, 110};

constexpr Color kTitleColor = palette::gold;
constexpr Color kCream = palette::cream;
constexpr Color kInk = palette::ink;
constexpr Color kHeaderColor{0.78f, 0.26f, 0.23f, 1};
constexpr Color kCardColor{0.95f, 0.90f, 0.80f, 1};
constexpr Color kChestCardColor = palette::Panel(1);
constexpr Color kPriceColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kPillColor = palette::Night(0.9f);
constexpr Color kBadgeColor{0.92f, 0.22f, 0.20f, 1};
constexpr Color kSoldDim{0.06f, 0.05f, 0.10f, 0.6f};
constexpr Color kStampColor{0.87f, 0.25f, 0.24f, 1};
constexpr Color kStampInk{0.82f, 0.23f, 0.20f, 1};
constexpr Color kGreyedPrice{0.42f, 0.42f, 0.47f, 1};

std::string Art(const char* name) { return std::string("menu/shop/") + name; }

// The height is given twice: as the rect's own size and as the preferred height that a layout
// group reads when it stacks the children.
RectTransform* AddFixedHeight(const char* name, Transform* content, Vector2 size) {
  RectTransform* rt = AddChildRect(name, content, {0, 0}, size);
  rt->gameObject()->AddComponent<LayoutElement>()->preferredHeight = size.y;
  return rt;
}

// Returns the header's object so that a caller can hide it together with its section.
GameObject* AddHeader(const char* name, Transform* content, const char* label) {
  RectTransform* header = AddFixedHeight(name, content, kHeaderSize);
  AddArtImage(header, Art("header_ribbon"), kHeaderColor);
  AddLabel("Label", header, {0, 6}, {600, 80}, label, 52, Color::white());
  return header->gameObject();
}

// A section of cards `cell` large, three a row, centred; its height follows the cards shown.
RectTransform* AddGrid(const char* name, Transform* content, Vector2 cell) {
  // One row high to begin with.
  RectTransform* grid = AddChildRect(name, content, {0, 0}, {kContentWidth, cell.y});
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = cell;
  layout->spacing = kSpacing;
  // The column count is fixed, so five cards make a row of three and a row of two.
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = kColumns;
  layout->childAlignment = TextAnchor::UpperCenter;
  return grid;
}

// The container component sits on the card and the picture on a child, so switching the badge off
// leaves the component's own object active. It starts hidden.
NotificationContainer* AddBadge(Transform* parent, Vector2 offset) {
  RectTransform* badge = AddChildRect("Badge", parent, offset, {64, 64});
  AddArtImage(badge, "menu/badge", kBadgeColor);
  auto* container = parent->gameObject()->AddComponent<NotificationContainer>();
  container->notificationObj = badge->gameObject();
  badge->gameObject()->SetActive(false);
  return container;
}

// Builds the parts for each state a slot can take, gear or currency reward, unaffordable price,
// video marker and sold out, and hands them to DailyOfferOption. Apart from the currency reward,
// these optional parts start hidden.
DailyOfferOption* AddOfferSlot(int index, Transform* grid, ShopTab* tab, GearBuyPopUp* popup) {
  const std::string name = "DailyOffer" + std::to_string(index);
  RectTransform* rt = AddChildRect(name.c_str(), grid, {0, 0}, kOfferCell);
  Image* face = nullptr;
  // Slots with an index below kFixedSlots get the free card's art, the others the ordinary one.
  Button* button = AddArtButton(rt, Art(index < ShopTab::kFixedSlots ? "offer_card_free" : "offer_card"), kCardColor,
                                Color::white(), &face);
  auto* slot = rt->gameObject()->AddComponent<DailyOfferOption>();
  slot->button = button;
  slot->index = index;
  slot->shopTab = tab;
  slot->gearBuyPopUp = popup;

  slot->titleTxt = AddLabel("Title", rt, {0, 180}, {290, 60}, "", 32, Color::white());

  // Shares its centre with the currency reward below, so only one of the two should be active at a
  // time.
  slot->gearItemElement = BuildGearItemElement(rt, {0, 34}, 200);
  slot->gearItemElement->gameObject()->SetActive(false);

  RectTransform* currency = AddChildRect("CurrencyReward", rt, {0, 34}, {260, 240});
  AddArtImage(AddChildRect("Glow", currency, {0, 14}, {230, 230}), Art("reward_glow"), {0, 0, 0, 0});
  slot->currencyIcon = AddImage(AddChildRect("Icon", currency, {0, 22}, {150, 150}), nullptr);
  slot->currencyIcon->preserveAspect = true;
  slot->currencyRewardAmountTxt = AddLabel("Amount", currency, {0, -82}, {250, 60}, "", 44, kInk);
  slot->currencyRewardObj = currency->gameObject();

  // Offsets run from the card's centre: in a cell 440 high, which spans -220 to 220, the button
  // covers -212 to -120.
  RectTransform* price = AddChildRect("Price", rt, {0, -166}, {284, 92});
  AddArtImage(price, Art("price_button"), kPriceColor);
  // Stretched over the price button but added before the price text, so that the text lies above
  // the grey face and stays readable.
  RectTransform* cantAfford = AddStretchedRect("CantAfford", price);
  AddArtImage(cantAfford, Art("price_button_off"), kGreyedPrice);
  slot->cantAffordObject = cantAfford->gameObject();
  cantAfford->gameObject()->SetActive(false);
  slot->priceTxt = AddLabel("Text", price, {0, 4}, {260, 76}, "", 36, Color::white());

  RectTransform* video = AddChildRect("VideoMarker", rt, {-128, -124}, {74, 74});
  AddArtImage(video, Art("video_marker"), {0.95f, 0.35f, 0.3f, 1});
  slot->rvIndicator = video->gameObject();
  video->gameObject()->SetActive(false);

  // Added after the reward, the price and the video marker, so that the dim covers them all.
  RectTransform* blocked = AddStretchedRect("SoldOut", rt);
  AddArtImage(blocked, Art("card_dim"), kSoldDim);
  RectTransform* stamp = AddChildRect("Stamp", blocked, {0, 30}, {280, 120});
  // The tilt is on the stamp's rect, so the "SOLD OUT" text inside turns with it.
  stamp->SetLocalEulerAngles({0, 0, 12});
  AddArtImage(stamp, Art("sold_out"), kStampColor);
  AddLabel("Text", stamp, {0, 2}, {250, 90}, "SOLD OUT", 38, kStampInk)->wrapping = false;
  slot->blockedObj = blocked->gameObject();
  blocked->gameObject()->SetActive(false);

  // Centred near the corner, the 64 unit badge reaches 170 across and 230 up, so it overhangs the
  // card by 20 and 10 units. Being added last keeps it above the sold out dim.
  slot->notificationContainer = AddBadge(rt, {138, 198});
  (void)face;
  return slot;
}

// Builds one chest card. The images collected in the effect list are the card's face, the chest
// picture and the price button; the rays, the labels and the badge stay out of it.
ChestOffer* AddChestOffer(int index, Transform* grid, const ChestOfferData& data) {
  const std::string name = "ChestOffer" + std::to_string(index);
  RectTransform* rt = AddChildRect(name.c_str(), grid, {0, 0}, kChestCell);
  Image* face = nullptr;
  Button* button = AddArtButton(rt, Art("chest_card"), kChestCardColor, Color::white(), &face);
  auto* offer = rt->gameObject()->AddComponent<ChestOffer>();
  offer->button = button;
  offer->chest = data.chest;
  offer->buyOptions = data.buyOptions;
  offer->effect.push_back(face);

  // An offer without a chest still gets a full card: the title falls back to "Chest", the picture
  // to "ui/chest", and the contents line is left out.
  const std::string title = data.chest ? data.chest->chestName : "Chest";
  AddLabel("Title", rt, {0, 180}, {290, 60}, title, 34, kTitleColor);
  AddArtImage(AddChildRect("Rays", rt, {0, 40}, {300, 300}), "endscreen/rays", {0, 0, 0, 0}, {1, 0.85f, 0.4f, 0.35f});
  RectTransform* picture = AddChildRect("Picture", rt, {0, 40}, {250, 220});
  const std::string sprite =
      data.chest && !data.chest->chestSprite.name.empty() ? data.chest->chestSprite.name : "ui/chest";
  offer->effect.push_back(AddArtImage(picture, sprite, {0.75f, 0.5f, 0.25f, 1}));
  if (data.chest) {
    // The same amount is worded by the kind of chest: 10 reads "10 tower cards" when towersExp is
    // set, otherwise "10 gear items".
    const std::string contents = data.chest->towersExp ? std::to_string(data.chest->rewardAmount) + " tower cards"
                                                       : std::to_string(data.chest->rewardAmount) + " gear items";
    AddLabel("Contents", rt, {0, -88}, {290, 44}, contents, 28, kCream);
  }
  RectTransform* price = AddChildRect("Price", rt, {0, -168}, {284, 92});
  offer->effect.push_back(AddArtImage(price, Art("price_button"), kPriceColor));
  offer->priceTxt = AddLabel("Text", price, {0, 4}, {260, 76}, "", 40, Color::white());
  offer->notification = AddBadge(rt, {138, 204});
  return offer;
}

// Tells how many card widgets to build. With a TowersManager it is the number of cards left to
// purchase; without one it is the whole catalogue, so 12 tower cards and 8 passives give 20.
int CardsToBuild() {
  if (TowersManager* towers = TowersManager::Instance())
    return static_cast<int>(towers->GetCardsLeftToPurchase().size());
  const ContentDatabase& content = ContentDatabase::Instance();
  return static_cast<int>(content.towerCards.size() + content.passiveCards.size());
}

}  // namespace

ShopTab* BuildShopPage(RectTransform* page, RectTransform* overlays) {
  // Without a page nothing is built and the caller gets null.
  if (!page) return nullptr;
  const ShopContent& shop = ContentDatabase::Instance().shop;
  // A negative slot count becomes 0, which leaves the offers grid empty while its header and timer
  // are still built.
  const int slots = std::max(0, shop.dailyOfferSlots);

  // Wired while inactive: the tab draws the day's offers and fills the page when it wakes.
  RectTransform* root = AddStretchedRect("ShopTab", page);
  root->gameObject()->SetActive(false);
  auto* tab = root->gameObject()->AddComponent<ShopTab>();
  tab->UseContent(shop);
  tab->smallRewardSFX = AudioClip::Load("coin");

  // Stays null without overlays; the offer slots then receive a null pop-up, and the tab's
  // currency particles are not set.
  GearBuyPopUp* popup = nullptr;
  if (overlays) {
    popup = BuildGearBuyPopUp(overlays);
    tab->particleRewardCurrency = BuildParticleRewardCurrency(overlays, MenuWalletTargets());
  }

  RectTransform* scroll = AddStretchedRect("Scroll", root);
  // The sections below are children of this list, so the order in which they are added is their
  // order down the page. The call also fills in the tab's scrollRect.
  RectTransform* content = AddVerticalList(scroll, 12, 60, 22, &tab->scrollRect);

  // The daily offers and their countdown.
  AddLabel("Title", AddFixedHeight("Title", content, {900, 100}), {0, 0}, {900, 100}, "Shop", 84, kTitleColor);
  AddHeader("DailyOffersHeader", content, "Daily Offers");
  RectTransform* timer = AddFixedHeight("RefreshTimer", content, {560, 80});
  AddArtImage(timer, Art("timer_pill"), kPillColor);
  // Set off centre: the text box spans -201 to 269 in a pill reaching from -280 to 280, leaving 79
  // units free on the left and 11 on the right.
  tab->refreshTimerTxt = AddLabel("Text", timer, {34, 0}, {470, 70}, "", 36, kCream);
  tab->refreshTimerTxt->wrapping = false;
  RectTransform* offers = AddGrid("DailyOffers", content, kOfferCell);
  // Slots are appended in index order, so the position in dailyOfferOptions equals the slot's own
  // index.
  for (int i = 0; i < slots; ++i) tab->dailyOfferOptions.push_back(AddOfferSlot(i, offers, tab, popup));

  // The header is built only along with its cards, so an empty list leaves no bare title on the
  // page; the exchange section does the same.
  if (!shop.chestOffers.empty()) {
    AddHeader("ChestsHeader", content, "Chests");
    RectTransform* chests = AddGrid("ChestOffers", content, kChestCell);
    for (size_t i = 0; i < shop.chestOffers.size(); ++i)
      tab->chestOptions.push_back(AddChestOffer(static_cast<int>(i), chests, shop.chestOffers[i]));
  }

  if (!shop.currencyOffers.empty()) {
    AddHeader("ExchangeHeader", content, "Exchange");
    RectTransform* exchanges = AddGrid("CurrencyOffers", content, kExchangeCell);
    for (const CurrencyOfferData& data : shop.currencyOffers) BuildCurrencyOffer(exchanges, data, kExchangeCell);
  }

  // The cards left to buy; hidden by the tab when there are none.
  tab->cardsShopObjects.push_back(AddHeader("CardsHeader", content, "Cards"));
  RectTransform* cards = AddGrid("Cards", content, kCardCell);
  // The header and the grid go into the same list so that they can be hidden together.
  tab->cardsShopObjects.push_back(cards->gameObject());
  tab->cardsContainer = cards;
  // The count is taken again before each pass, so building a card must not change which cards are
  // left to purchase.
  for (int i = 0; i < CardsToBuild(); ++i) tab->towerShopCards.push_back(BuildTowerShopCard(cards));

  // Has to stay last: waking the tab earlier would let it run with lists that are still being
  // filled, so new parts belong above this line.
  root->gameObject()->SetActive(true);
  return tab;
}

}  // namespace wardkeep
