// The daily calendar's panel and the menu button that opens it.
#include "screens/menu/daily_reward_prefab.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/daily_reward.h"
#include "progression/daily_reward_element.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/end_game_reward.h"
#include "screens/menu/notification_container.h"
#include "screens/menu_scene.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kDim{0.03f, 0.03f, 0.08f, 0.82f};
constexpr Color kPanelColor = wardkeep::palette::Panel(0.98f);
constexpr Color kRibbonColor{0.96f, 0.77f, 0.26f, 1};
constexpr Color kTitleColor{0.18f, 0.12f, 0.16f, 1};
constexpr Color kTileColor{0.93f, 0.88f, 0.78f, 1};
constexpr Color kClaimColor{0.39f, 0.83f, 0.13f, 1};
constexpr Color kCloseColor{0.92f, 0.29f, 0.24f, 1};
constexpr Color kBadgeColor{0.94f, 0.20f, 0.22f, 1};
constexpr Color kCalendarColor{0.95f, 0.93f, 0.88f, 1};
constexpr Color kCream{0.96f, 0.92f, 0.82f, 1};
constexpr Color kBlockedColor{0.05f, 0.05f, 0.10f, 0.55f};

// Offsets in the window are measured from its centre, so half of this size marks its edges: the
// claim button at -1240 / 2 + 150 sits at y -470, and the close button at 450, 580 sits just
// inside the upper right corner.
constexpr Vector2 kWindowSize{980, 1240};
constexpr Vector2 kTileSize{210, 270};
constexpr int kTilesPerRow = 4;

Image* DailyArt(RectTransform* rt, const char* name, Color fallback, Color tint = Color::white()) {
  return AddArtImage(rt, std::string("menu/daily/") + name, fallback, tint);
}

// Rows of four, the last row centred: seven days read 4 + 3.
Vector2 TileOffset(int index, int count) {
  const int row = index / kTilesPerRow;
  // The last row holds what is left over. With 7 days, index 4 gives row 1, inRow min(4, 7 - 4) =
  // 3 and column 0, so x is (0 - 1) * 230 = -230 and y is 250 - 310 = -60. Index 0 sits in a full
  // row, at x (0 - 1.5) * 230 = -345 and y 250.
  const int inRow = std::min(kTilesPerRow, count - row * kTilesPerRow);
  const int column = index % kTilesPerRow;
  // Four tiles at this pitch of 230 take 900 of the window's 980, which leaves 40 on each side; a
  // wider tile or gap needs a wider window.
  const float pitch = kTileSize.x + 20;
  return {(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * pitch,
          250.0f - static_cast<float>(row) * (kTileSize.y + 40)};
}

// Builds one day's tile with two reward views in the same rectangle, one for a currency and one
// for a tower. Both start without a picture or an amount, and the tile component receives the
// objects it needs to fill them.
DailyRewardElement* AddDayTile(Transform* parent, int index, int count) {
  RectTransform* root =
      AddChildRect(("Day" + std::to_string(index + 1)).c_str(), parent, TileOffset(index, count), kTileSize);
  auto* tile = root->gameObject()->AddComponent<DailyRewardElement>();
  Image* face = nullptr;
  // The button's own picture comes back through face and becomes the tile's background, so the
  // component can change what the button shows.
  Button* button = AddArtButton(root, "menu/daily/tile", kTileColor, Color::white(), &face);
  // The listener keeps a bare pointer to the tile, which works because tile and button sit on the
  // same object.
  button->onClick.AddListener([tile] { tile->Clicked(); });
  tile->background = face;
  tile->title = AddText(AddChildRect("Title", root, {0, 104}, {190, 50}), "Day " + std::to_string(index + 1), 38,
                        Color::white(), true);

  RectTransform* currency = AddChildRect("Currency", root, {0, -10}, {190, 200});
  tile->currencyRewardObj = currency->gameObject();
  tile->currencyRewardSprite = AddImage(AddChildRect("Picture", currency, {0, 20}, {120, 120}), nullptr);
  tile->currencyRewardSprite->preserveAspect = true;
  tile->currencyRewardAmountTxt =
      AddText(AddChildRect("Amount", currency, {0, -72}, {190, 52}), "", 42, kTitleColor, true);

  // Same offset and size as the currency group, so only one of the two groups should be active at
  // a time.
  RectTransform* towerRect = AddChildRect("TowerOffer", root, {0, -10}, {190, 200});
  auto* tower = towerRect->gameObject()->AddComponent<EndGameReward>();
  tower->image = AddImage(AddChildRect("Picture", towerRect, {0, 20}, {120, 120}), nullptr);
  tower->image->preserveAspect = true;
  tower->amountTxt = AddText(AddChildRect("Amount", towerRect, {0, -72}, {190, 52}), "", 42, kTitleColor, true);
  tower->expSprite = SpriteRef{"hud/xp"}.LoadForDrawing();
  tile->towerOffer = tower;

  // Added after the reward views, so it covers them. It starts hidden, and the tick is its child,
  // so switching this one object shows or hides the dimming and the tick together.
  RectTransform* blocked = AddStretchedRect("Blocked", root);
  AddImage(blocked, nullptr, kBlockedColor);
  DailyArt(AddChildRect("Tick", blocked, {0, -10}, {130, 130}), "claimed", kClaimColor);
  blocked->gameObject()->SetActive(false);
  tile->blockedObj = blocked->gameObject();

  tile->goldSprite = SpriteRef{"battle/coin"}.LoadForDrawing();
  tile->gemsSprite = SpriteRef{"ui/gems"}.LoadForDrawing();
  tile->silver_keySprite = SpriteRef{"effects/silver_key"}.LoadForDrawing();
  tile->golden_keySprite = SpriteRef{"effects/golden_key"}.LoadForDrawing();
  tile->boss_ticketSprite = SpriteRef{"options/boss_ticket"}.LoadForDrawing();
  tile->roulette_ticketSprite = SpriteRef{"menu/daily/fortune_ticket"}.LoadForDrawing();
  return tile;
}

}  // namespace

// Builds two levels: a root that ends up active and carries the components, and a panel below it
// that starts hidden. Whatever must keep working while the calendar is closed belongs on the root,
// not in the panel. The result is what AddDailyRewardButton takes.
DailyReward* BuildDailyRewardPanel(Transform* overlayRoot) {
  RectTransform* root = AddStretchedRect("DailyReward", overlayRoot);
  // Wired while inactive: the calendar reads the store when first enabled, over its tiles.
  root->gameObject()->SetActive(false);
  auto* daily = root->gameObject()->AddComponent<DailyReward>();
  // Sits on the root so that it stays active with the panel hidden. AddDailyRewardButton gives it
  // the badge later.
  daily->notificationContainer = root->gameObject()->AddComponent<NotificationContainer>();
  // Must be set before the tile loop below, which takes the number of days from it.
  daily->week1Drops = ContentDatabase::Instance().week1Drops;
  daily->rewardSFX = battle::PlayableClip(ClipRef{"reward_item"});

  RectTransform* panel = AddStretchedRect("Panel", root);
  daily->panel = panel->gameObject();
  // The dim takes every touch so that the menu below does not react.
  AddImage(AddStretchedRect("Dim", panel), nullptr, kDim)->raycastTarget = true;

  RectTransform* window = AddChildRect("Window", panel, {0, 20}, kWindowSize);
  daily->panelTransform = window;
  // The frame is the first child: it stays while the rest scales in.
  DailyArt(AddStretchedRect("Frame", window), "panel", kPanelColor);

  RectTransform* ribbon = AddChildRect("Title", window, {0, kWindowSize.y / 2 - 30}, {780, 150});
  DailyArt(ribbon, "ribbon", kRibbonColor);
  AddText(AddChildRect("Label", ribbon, {0, 8}, {600, 100}), "Daily Rewards", 64, kTitleColor, true);

  // One tile is built for each drop, in the same order, so element i belongs to drop i. An empty
  // list gives a window without tiles.
  const int days = static_cast<int>(daily->week1Drops.size());
  for (int i = 0; i < days; ++i) daily->dailyRewardElements.push_back(AddDayTile(window, i, days));

  RectTransform* claim = AddChildRect("ClaimButton", window, {0, -kWindowSize.y / 2 + 150}, {600, 150});
  // The calendar receives the button and its label; no press action is attached here.
  daily->claimButton = AddArtButton(claim, "menu/daily/button", kClaimColor, kClaimColor);
  daily->claimButtonText = AddText(AddChildRect("Label", claim, {0, 6}, {560, 110}), "Claim Reward", 48, kCream, true);

  RectTransform* close =
      AddChildRect("CloseButton", window, {kWindowSize.x / 2 - 40, kWindowSize.y / 2 - 40}, {120, 120});
  AddArtButton(close, "menu/daily/close", kCloseColor)->onClick.AddListener([daily] { daily->Close(); });

  // Hidden before the root is switched on, so waking the calendar does not flash the panel.
  panel->gameObject()->SetActive(false);
  // Over the panel, and alive while it is hidden, so icons in flight finish their way.
  daily->particleRewardCurrency = BuildParticleRewardCurrency(root, MenuWalletTargets());
  // The components wake here, so every field they read has to be set above this line.
  root->gameObject()->SetActive(true);
  return daily;
}

// Call it after BuildDailyRewardPanel. Without a rect it does nothing; without a calendar it still
// draws the button, but with no press action and with the badge hidden.
void AddDailyRewardButton(RectTransform* buttonRect, DailyReward* daily) {
  if (!buttonRect) return;
  Button* button = AddArtButton(buttonRect, "menu/daily/calendar", kCalendarColor);
  const Vector2 size = buttonRect->size();
  // The offset follows the button's size: on a button 200 wide and high the badge's centre lies 72
  // right of and 72 above the middle.
  RectTransform* badge = AddChildRect("Badge", buttonRect, {size.x * 0.36f, size.y * 0.36f}, {46, 46});
  DailyArt(badge, "badge", kBadgeColor);
  if (!daily) {
    badge->gameObject()->SetActive(false);
    return;
  }
  button->onClick.AddListener([daily] { daily->Open(); });
  daily->openButton = button;
  NotificationContainer* marker = daily->notificationContainer;
  // The calendar is already awake by now and may have raised its notification before it had a
  // badge, so the current state is copied once before the badge is handed over.
  badge->gameObject()->SetActive(marker && marker->activeNotification);
  if (marker) marker->notificationObj = badge->gameObject();
}

}  // namespace wardkeep
