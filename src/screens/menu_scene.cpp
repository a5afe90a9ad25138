#include "screens/menu_scene.h"

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/currency_type.h"
#include "content/hunt.h"
#include "content/world_data_scriptable.h"
#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/canvas_close_effect.h"
#include "screens/effects/button_clicks.h"
#include "screens/hud/currency_ui_updater.h"
#include "screens/options_panel.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr const char* kGameScene = "GameScene";
constexpr Color kSkyColor{0.10f, 0.12f, 0.20f, 1};
constexpr Color kDim{0.04f, 0.05f, 0.10f, 0.45f};
constexpr Color kTitleColor{1.00f, 0.83f, 0.30f, 1};
constexpr Color kCream{0.96f, 0.90f, 0.77f, 1};
constexpr Color kPillColor{0.11f, 0.10f, 0.17f, 0.85f};
constexpr Color kPlayColor{0.28f, 0.72f, 0.36f, 1};
constexpr Color kTimerColor{1.00f, 0.86f, 0.42f, 1};
constexpr Color kHuntColor{0.97f, 0.66f, 0.17f, 1};
constexpr Color kLabelDark{0.14f, 0.10f, 0.17f, 1};

// A wallet label: a dark pill with the currency's glyph and its amount.
template <class Updater>
Updater* AddWalletLabel(Transform* parent, const char* name, Vector2 centre, CurrencyType currency) {
  RectTransform* pill = AddRect(name, parent, centre, {230, 80});
  AddArtImage(pill, "hud/bar_frame", kPillColor);
  RectTransform* label = AddStretchedRect("Amount", pill);
  Text* text = AddText(label, "", 44, Color::white(), true);
  label->gameObject()->SetActive(false);
  auto* updater = label->gameObject()->AddComponent<Updater>();
  updater->target = currency;
  updater->targetText = text;
  updater->prefix = com::Velmo::Tools::CachedReferences::CurrencyGlyph(currency) + " ";
  return updater;
}

// The world's first picture behind everything, kept at its own shape (cut at the sides on a
// narrow screen), where pictures are drawn.
void AddBackground(Transform* root) {
  LevelManager* levels = LevelManager::Instance();
  const WorldDataScriptable* world = levels ? levels->GetSelectedWorld() : nullptr;
  std::shared_ptr<Sprite> picture;
  if (world && !world->worldBackgrounds.empty()) picture = world->worldBackgrounds.front().LoadForDrawing();
  if (picture) AddImage(AddRect("Background", root, {540, 960}, {1260, 2240}), picture);
  AddImage(AddStretchedRect("Dim", root), Sprite::White(), kDim);
}

}  // namespace

std::string MenuStandIn::NextBattleName() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels || levels->worlds.empty()) return {};
  // The frontier world, as Play selects it; its first open level is the battle GameScene builds.
  levels->SelectLastWorld();
  const WorldDataScriptable* world = levels->GetSelectedWorld();
  const int level = world ? world->GetActualLevelIndex() : 0;
  return "Battle " + std::to_string(levels->SelectedWorld() + 1) + "-" + std::to_string(level + 1);
}

bool MenuStandIn::Play() {
  if (starting) return false;
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet || wallet->Lives() <= 0) {
    // The shop that sells lives belongs to the full menu; the label already says why.
    RefreshLabels();
    Debug::Log("Menu: no life left to start a battle");
    return false;
  }
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return false;
  if (!SceneManager::HasScene(kGameScene)) {
    Debug::LogError("Menu: no \"GameScene\" to start");
    return false;
  }
  levels->SetGameMode(LevelManager::GameMode::Normal);
  levels->SelectLastWorld();
  StartScene();
  return true;
}

const Hunt* MenuStandIn::FirstUnlockedHunt() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return nullptr;
  const std::vector<const Hunt*> hunts = levels->GetUnlockedHunts();
  return hunts.empty() ? nullptr : hunts.front();
}

bool MenuStandIn::PlayHunt() {
  if (starting) return false;
  const Hunt* hunt = FirstUnlockedHunt();
  PlayerData* wallet = PlayerData::Instance();
  LevelManager* levels = LevelManager::Instance();
  if (!hunt || !wallet || !levels) return false;
  if (!hunt->CanStart()) {
    wallet->SpendGems(hunt->AlternativeAdmissionFee());  // short of gems: the gem shop opens
    return false;
  }
  if (!SceneManager::HasScene(kGameScene)) {
    Debug::LogError("Menu: no \"GameScene\" to start");
    return false;
  }
  if (hunt->CanPayAdmissionFee())
    wallet->RemoveCurrency(hunt->admissionCurrency, hunt->ActualBossAdmissionFee());
  else
    wallet->RemoveCurrency(CurrencyType::Gems, hunt->AlternativeAdmissionFee());
  levels->SetGameMode(LevelManager::GameMode::Hunt);
  levels->SetSelectedHunt(*hunt);
  StartScene();
  return true;
}

void MenuStandIn::StartScene() {
  starting = true;
  if (playButton) playButton->SetInteractable(false);
  if (huntButton) huntButton->SetInteractable(false);
  if (closeEffect) Instantiate(closeEffect);
  DelayedAction(
      kStartDelay, [] { SceneManager::LoadScene(kGameScene); }, true);
}

void MenuStandIn::Start() {
  if (battleText) battleText->SetText(NextBattleName());
  RefreshLabels();
}

void MenuStandIn::OnEnable() {
  // Lives and the hunt's fee change only through the wallet: follow it rather than poll.
  walletSubscription_ = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType, int) { RefreshLabels(); });
}

void MenuStandIn::OnDisable() {
  PlayerData::OnCurrencyUpdated.Unsubscribe(walletSubscription_);
  walletSubscription_ = 0;
}

void MenuStandIn::RefreshLabels() {
  PlayerData* wallet = PlayerData::Instance();
  const int lives = wallet ? wallet->Lives() : 0;
  if (playLabel) playLabel->SetText(lives > 0 ? "Play" : "No lives left");
  const Hunt* hunt = FirstUnlockedHunt();
  if (huntButton) huntButton->gameObject()->SetActive(hunt != nullptr);
  if (!hunt || !huntLabel) return;
  // The fee as the hunt's start pays it: its own currency when there is enough, else gems.
  const std::string fee =
      hunt->CanPayAdmissionFee()
          ? CurrencyGlyph(hunt->admissionCurrency) + "x" + std::to_string(hunt->ActualBossAdmissionFee())
          : CurrencyGlyph(CurrencyType::Gems) + std::to_string(hunt->AlternativeAdmissionFee());
  huntLabel->SetText("Hunt: " + hunt->bossName + "  " + fee);
}

void BuildMenuScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->backgroundColor = kSkyColor;

  Canvas* canvas = Canvas::Create("Menu", 0);
  Transform* root = canvas->transform();
  AddBackground(root);

  // The wallet along the top, the options gear at the right.
  std::vector<GameObject*> labels;
  labels.push_back(AddWalletLabel<CurrencyUIUpdater>(root, "Gold", {150, 90}, CurrencyType::Gold)->gameObject());
  labels.push_back(AddWalletLabel<CurrencyUIUpdater>(root, "Gems", {400, 90}, CurrencyType::Gems)->gameObject());
  LivesUpdater* lives = AddWalletLabel<LivesUpdater>(root, "Lives", {650, 90}, CurrencyType::Lives);
  lives->timerText = AddText(AddRect("LivesTimer", root, {650, 160}, {230, 50}), "", 36, kTimerColor, true);
  labels.push_back(lives->gameObject());
  for (GameObject* label : labels) label->SetActive(true);
  AddOptionsButton(root, {1000, 80});

  // The title on its ribbon, the castle, the next battle and the big button.
  RectTransform* ribbon = AddRect("TitleRibbon", root, {540, 400}, {1000, 266});
  AddArtImage(ribbon, "cardscreen/title_ribbon", {0.78f, 0.22f, 0.18f, 1});
  AddText(AddChildRect("Title", ribbon, {0, 14}, {760, 160}), "Wardkeep", 120, kTitleColor, true);
  AddArtImage(AddRect("Castle", root, {540, 860}, {760, 387}), "castle/size_1", {0.55f, 0.58f, 0.65f, 1});
  AddText(AddRect("NextCaption", root, {540, 1130}, {800, 60}), "Next battle", 46, kCream);

  GameObject* menuObject = GameObject::Create("MenuStandIn");
  menuObject->SetActive(false);
  auto* menu = menuObject->AddComponent<MenuStandIn>();
  menu->battleText = AddText(AddRect("NextBattle", root, {540, 1205}, {800, 100}), "", 80, Color::white(), true);
  RectTransform* play = AddRect("PlayButton", root, {540, 1440}, {620, 200});
  menu->playButton = AddArtButton(play, "endscreen/button_continue", kPlayColor);
  menu->playLabel = AddText(AddChildRect("Label", play, {0, 8}, {580, 150}), "Play", 96, Color::white(), true);
  menu->playButton->onClick.AddListener([menu] { menu->Play(); });
  RectTransform* hunt = AddRect("HuntButton", root, {540, 1660}, {720, 130});
  menu->huntButton = AddArtButton(hunt, "endscreen/button_video", kHuntColor);
  menu->huntLabel = AddText(AddChildRect("Label", hunt, {0, 5}, {680, 100}), "", 50, kLabelDark, true);
  menu->huntButton->onClick.AddListener([menu] { menu->PlayHunt(); });
  menu->closeEffect = CloseEffectPrefab(false);
  menuObject->SetActive(true);

  BuildOptionsPanel(false);
  if (const AudioClip* music = battle::PlayableClip(ClipRef{"music_menu"})) Audio::Player().PlayMusic(*music, true);
  Instantiate(CloseEffectPrefab(true));
  // Last: the click sound goes on every button built above.
  GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
}

void RegisterMenuScene() {
  if (SceneManager::HasScene(kMenuSceneName)) return;
  SceneManager::RegisterScene(kMenuSceneName, [](Scene&) { BuildMenuScene(); });
}

}  // namespace wardkeep
