#include "screens/menu_scene.h"

#include <tuple>
#include <vector>

#include "content/currency_type.h"
#include "content/world_data_scriptable.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/features/feature_ids.h"
#include "progression/features/unlockable_feature.h"
#include "progression/level_manager.h"
#include "screens/canvas_close_effect.h"
#include "screens/effects/button_clicks.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/hud/currency_ui_updater.h"
#include "screens/menu/battle_page_prefab.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/daily_reward_prefab.h"
#include "screens/menu/hunts_page_prefab.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/menu_shell_prefab.h"
#include "screens/menu/settings.h"
#include "screens/menu/shop_page_prefab.h"
#include "screens/menu/talents_page_prefab.h"
#include "screens/menu/towers_page_prefab.h"
#include "screens/menu/towers_tab.h"
#include "screens/options_panel.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "toolkit/cached_references.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kSkyColor{0.10f, 0.12f, 0.20f, 1};
constexpr Color kDim{0.04f, 0.05f, 0.10f, 0.45f};
constexpr Color kPillColor = wardkeep::palette::Night(0.85f);
constexpr Color kTopBarColor{0.13f, 0.11f, 0.20f, 0.92f};
constexpr Color kTimerColor{1.00f, 0.86f, 0.42f, 1};

// A wallet pill: a dark rounded bar with the currency's glyph and its amount; its button (for the
// caller to bind) covers the pill.
template <class Updater>
Updater* AddWalletLabel(Transform* parent, const char* name, Vector2 centre, CurrencyType currency,
                        Button** button = nullptr) {
  RectTransform* pill = AddRect(name, parent, centre, {230, 84});
  if (button)
    *button = AddArtButton(pill, "hud/bar_frame", kPillColor);
  else
    AddArtImage(pill, "hud/bar_frame", kPillColor);
  RectTransform* label = AddStretchedRect("Amount", pill);
  Text* text = AddText(label, "", 44, Color::white(), true);
  label->gameObject()->SetActive(false);
  auto* updater = label->gameObject()->AddComponent<Updater>();
  updater->target = currency;
  updater->targetText = text;
  updater->prefix = com::Velmo::Tools::CachedReferences::CurrencyGlyph(currency) + " ";
  label->gameObject()->SetActive(true);
  return updater;
}

// The selected world's first picture behind everything, kept at its own shape (cut at the sides
// on a narrow screen), where pictures are drawn.
void AddBackground(Transform* root) {
  LevelManager* levels = LevelManager::Instance();
  const WorldDataScriptable* world = levels ? levels->GetSelectedWorld() : nullptr;
  std::shared_ptr<Sprite> picture;
  if (world && !world->worldBackgrounds.empty()) picture = world->worldBackgrounds.front().LoadForDrawing();
  if (picture) AddImage(AddRect("Background", root, {540, 960}, {1260, 2240}), picture);
  AddImage(AddStretchedRect("Dim", root), Sprite::White(), kDim);
}

// A page of the bottom bar: the area between the top bar and the bottom bar.
RectTransform* AddPage(Transform* root, const char* name) {
  const float top = menu_layout::topBarBottom, bottom = menu_layout::bottomBarTop;
  return AddRect(name, root, {540, (top + bottom) / 2}, {1080, bottom - top});
}

}  // namespace

WalletTargets MenuWalletTargets() {
  using namespace menu_top_bar;
  WalletTargets t;
  t.gold = {goldX - 80, rowY};
  t.gems = {gemsX - 80, rowY};
  t.silverKey = t.goldenKey = t.bossTicket = {dailyX, rowY};
  return t;
}

void BuildMenuScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->backgroundColor = kSkyColor;

  Canvas* canvas = Canvas::Create("Menu", 0);
  Transform* root = canvas->transform();
  AddBackground(root);

  // The pages first, so that the top bar and the bottom bar draw over their edges.
  RectTransform* shop = AddPage(root, "ShopPage");
  RectTransform* towers = AddPage(root, "TowersPage");
  RectTransform* battle = AddPage(root, "BattlePage");
  RectTransform* hunts = AddPage(root, "HuntsPage");
  RectTransform* talents = AddPage(root, "TalentsPage");

  // The top bar: the wallet, the lives with their timer, the calendar, settings and options.
  using namespace menu_top_bar;
  RectTransform* topBar =
      AddRect("TopBar", root, {540, menu_layout::topBarBottom / 2}, {1080, menu_layout::topBarBottom});
  AddArtImage(topBar, "hud/panel", kTopBarColor);
  // A press on a currency's pill opens its quick shop.
  for (auto [name, x, currency] :
       {std::tuple{"Gold", goldX, CurrencyType::Gold}, std::tuple{"Gems", gemsX, CurrencyType::Gems}}) {
    Button* pill = nullptr;
    AddWalletLabel<CurrencyUIUpdater>(root, name, {x, rowY}, currency, &pill);
    pill->onClick.AddListener([currency = currency] { InstaShop::OpenShop(currency); });
  }
  Button* livesButton = nullptr;
  LivesUpdater* lives = AddWalletLabel<LivesUpdater>(root, "Lives", {livesX, rowY}, CurrencyType::Lives, &livesButton);
  lives->timerText = AddText(AddRect("LivesTimer", root, {livesX, rowY + 78}, {230, 50}), "", 36, kTimerColor, true);
  RectTransform* dailyRect = AddRect("DailyRewardButton", root, {dailyX, rowY + 10}, {130, 130});
  AddOptionsButton(root, {gearX, rowY + 10});
  RectTransform* infoRect = AddRect("InfoButton", root, {infoX, infoY}, {76, 76});
  Button* info = AddArtButton(infoRect, "menu/info", kPillColor);
  AddText(AddStretchedRect("Label", infoRect), "i", 48, Color::white(), true);

  // Pop-ups draw above the bars: the overlay layer is moved last once the bar exists.
  RectTransform* overlays = AddStretchedRect("Overlays", root);
  BattleTab* battleTab = BuildBattlePage(battle, overlays);
  BuildHuntsPage(hunts, overlays);
  BuildShopPage(shop, overlays);
  TowersTab* towersTab = BuildTowersPage(towers, overlays);
  BuildTalentsPage(talents, overlays);
  AddDailyRewardButton(dailyRect, BuildDailyRewardPanel(overlays));
  // The calendar stays hidden until its tutorial introduces it.
  dailyRect->gameObject()->SetActive(false);
  dailyRect->gameObject()->AddComponent<UnlockableFeature>()->featureID = kDailyRewardsFeature;
  dailyRect->gameObject()->SetActive(true);

  // After the pages: each button's badge gathers the badges its page holds when the bar starts.
  const std::vector<BottomBarEntry> buttons = {
      {"Shop", "menu/shop", kShopFeature, false},
      {"Towers", "menu/towers", kTowersFeature, false},
      {"Battle", "menu/battle", "", true},
      {"Hunts", "menu/hunts", kHuntsFeature, false},
      {"Talents", "menu/talents", kTalentsFeature, false},
  };
  BottomBar* bar = BuildBottomBar(
      root, buttons,
      {shop->gameObject(), towers->gameObject(), battle->gameObject(), hunts->gameObject(), talents->gameObject()});
  overlays->SetAsLastSibling();
  if (towersTab && bar && static_cast<size_t>(MenuPage::Towers) < bar->buttons.size())
    towersTab->bottomBarButton = bar->buttons[static_cast<size_t>(MenuPage::Towers)];
  // The refill belongs to the battle page, which follows the wallet while it is shown: go there.
  if (battleTab && livesButton)
    livesButton->onClick.AddListener([battleTab, bar] {
      if (bar) bar->SelectButton(static_cast<int>(MenuPage::Battle));
      battleTab->OpenPurchaseLivesPanel();
    });

  BuildOptionsPanel(false);
  BuildSettingsCanvas();
  info->onClick.AddListener([] {
    if (Settings::instance) Settings::instance->Show();
  });
  Instantiate(CloseEffectPrefab(true));
  // Last: the click sound goes on every button built above.
  GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
}

void RegisterMenuScene() {
  // Replaces any stand-in a test registered under the name, as RegisterGameScene does.
  SceneManager::RegisterScene(kMenuSceneName, [](Scene&) { BuildMenuScene(); });
}

}  // namespace wardkeep
