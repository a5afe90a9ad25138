/*
 * Links rewarded videos to the game: a placement name goes out to a replaceable video service, and
 * the name of a rewarded one comes back to be granted and reported. ShowRV only forwards the
 * request; the grant waits until the service calls the listener installed by RegisterWithService,
 * which leads to HandleReward. The service sits in a slot outside the manager, so the two can come
 * and go separately: SetService hooks a new service to the live manager, and Initialize hooks a
 * new manager to the current service.
 */
#include "services/ads_manager.h"

#include <string_view>

#include "battle/game_manager.h"
#include "battle/wave_manager.h"
#include "content/world_data_scriptable.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "progression/level_manager.h"
#include "screens/end_game_canvas.h"
#include "screens/ui_manager.h"
#include "services/analytics_context.h"
#include "services/analytics_events.h"
#include "services/rewarded_video_service.h"
#include "skills/card_selection_ui.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;

namespace {

// Created on first use and filled at once, so callers can dereference it without a null check. It
// returns a reference to the pointer itself because SetService assigns through it.
std::unique_ptr<RewardedVideoService>& ServiceSlot() {
  static std::unique_ptr<RewardedVideoService> service = std::make_unique<NoVideoService>();
  return service;
}

// What the purchase event of a placement carries. "hc" is set when above 0, "soft_A_v" when
// not empty.
struct Placement {
  std::string_view name;
  const char* uiName;
  const char* offerName;
  bool context;  // adds the battle's game mode, world, battle and wave
  int hc = 0;
  const char* softAV = "";
};

// Matched by exact name. Trailing members may be left out, but a row that sets the last one must
// spell out `hc` too: RV_ShopFreeChest passes 0, which leaves "hc" unset.
constexpr Placement kPlacements[] = {
    {"RV_Reroll", "CardSelection", "Reroll", true},
    {"RV_SpecialCard", "CardSelection", "SpecialCard", true},
    {"RV_Revive", "Revive", "Revive", true},
    {"RV_EndLevelEarning", "EndGameCanvas", "DoubleGoldEarning", true},
    {"RV_ActiveSkill", "Gameplay", "ActiveSkill", true},
    {"RV_SpecialTowerUpgrade", "Gameplay", "SpecialTowerUpgrade", true},
    {"RV_RestoreHP", "Gameplay", "RestoreHP", false},
    {"RV_ShopFreeGems", "Shop", "FreeGems", false, 35},
    {"RV_ShopFreeGold", "Shop", "FreeGold", false},
    {"RV_ShopFreeChest", "Shop", "FreeChest", false, 0, "100"},
};

// The videos that end one power's recharge: the prefix, then the power's own suffix.
constexpr std::string_view kActiveSkillPrefix = "RV_ActiveSkill_";

// The result points into the static table, so it stays valid; null means the name has no row.
const Placement* FindPlacement(std::string_view name) {
  for (const Placement& p : kPlacements)
    if (p.name == name) return &p;
  return nullptr;
}

// The battle's card screen, or null (logged) when this scene has none.
CardSelectionUI* BattleCardScreen(const std::string& placement) {
  GameManager* gm = GameManager::Instance();
  CardSelectionUI* screen = gm && gm->uiManager ? gm->uiManager->cardSelectionUI : nullptr;
  if (!screen)
    platform::Debug::LogError("Reward for " + placement + ": no card selection screen in the scene; nothing granted");
  return screen;
}

// The grants that belong to no listening screen.
void GrantReward(const std::string& placement) {
  // A placement not named here falls through without effect; its reward is left to the listeners
  // of OnRewardEvent.
  if (placement == "RV_EndLevelEarning") {
    if (EndGameCanvas* end = platform::SceneManager::FindObjectOfType<EndGameCanvas>())
      end->ClickedDoubleReward();
    else
      platform::Debug::LogError("Reward for " + placement + ": no end-of-battle screen in the scene; nothing granted");
  } else if (placement == "RV_SpecialCard") {
    if (CardSelectionUI* screen = BattleCardScreen(placement)) screen->SelectRVCard();
  } else if (placement == "RV_Reroll") {
    if (CardSelectionUI* screen = BattleCardScreen(placement)) screen->AdReroll();
  }
}

// The battle's context for the purchase event. Its "main_battle" counts a hunt from 1 but a world
// battle from 0 (unlike the other events, which count both from 1); the reports are read that way.
Analytics::GameContext PurchaseContext() {
  GameManager* gm = GameManager::Instance();
  // Outside a battle, or before it has a wave manager, the wave is reported as 0.
  const int wave = gm && gm->waveManager ? gm->waveManager->CurrentWaveIndex() : 0;
  const LevelManager* levels = LevelManager::Instance();
  if (!levels) return AnalyticsContext::Current(wave, AnalyticsContext::HuntNumbering::OneBased);
  Analytics::GameContext context = AnalyticsContext::Current(*levels, wave, AnalyticsContext::HuntNumbering::OneBased);
  // Only Normal mode has its battle number overwritten; other modes keep the one-based number from
  // Current. With no selected world it becomes 0.
  if (levels->CurrentGameMode() == LevelManager::GameMode::Normal) {
    const WorldDataScriptable* world = levels->GetSelectedWorld();
    context.mainBattle = world ? world->GetActualLevelIndex() : 0;
  }
  return context;
}

}  // namespace

// Only logs: no listener is called, so no reward follows.
void NoVideoService::ShowVideo(const std::string& placement) {
  platform::Debug::Log("Rewarded video requested for " + placement + ": no video service in this build");
}

AdsManager* AdsManager::Instance() {
  AdsManager* live = SingleInstance<AdsManager>::FindOrCreate("AdsManager");
  if (!live) return nullptr;
  // Covers a manager found before its Awake has run; otherwise it returns at once. The second
  // lookup matters when the claim is refused, as the holder may then be another object than
  // `live`.
  live->Initialize();
  return SingleInstance<AdsManager>::Find();
}

RewardedVideoService& AdsManager::Service() { return *ServiceSlot(); }

void AdsManager::SetService(std::unique_ptr<RewardedVideoService> service) {
  // Null puts the placeholder service back, which keeps the slot filled. The assignment destroys
  // the previous service, and the new one has no listener from this manager yet, hence the
  // registration after it. With no live manager, that step is left to the next Initialize.
  ServiceSlot() = service ? std::move(service) : std::make_unique<NoVideoService>();
  if (AdsManager* live = SingleInstance<AdsManager>::Find()) live->RegisterWithService();
}

bool AdsManager::RVAvailable() { return Service().IsVideoAvailable(); }

void AdsManager::ShowRV(const std::string& placement) { Service().ShowVideo(placement); }

void AdsManager::HandleReward(const std::string& placement) {
  // The copy keeps the name alive even if a listener changes whatever the caller's text lived in.
  const std::string name = placement;
  OnRewardEvent.Invoke(name);
  GrantReward(name);
  // Built last, so the battle context is read after the listeners and the grant have run.
  Analytics::LogEvent(MakePurchaseEvent(name));
}

// The table is tried before the prefix. "RV_ActiveSkill" has its own row, while
// "RV_ActiveSkill_Freeze" has none and yields the offer "Freeze" under "Gameplay", with context. A
// name matching neither still gives an event, with an empty offer name, no UI name and no context.
PurchaseEvent AdsManager::MakePurchaseEvent(const std::string& placement) {
  PurchaseEvent ev;
  std::string offerName;
  bool context = false;
  if (const Placement* row = FindPlacement(placement)) {
    ev.SetUiName(row->uiName);
    if (row->hc > 0) ev.SetHc(row->hc);
    if (row->softAV[0] != '\0') ev.SetSoftAV(row->softAV);
    offerName = row->offerName;
    context = row->context;
  } else if (placement.starts_with(kActiveSkillPrefix)) {
    ev.SetUiName("Gameplay");
    offerName = placement.substr(kActiveSkillPrefix.size());
    context = true;
  }
  ev.SetRewardedVideoOffer(offerName, placement);
  if (context) ev.SetGameContext(PurchaseContext());
  return ev;
}

void AdsManager::Initialize() {
  if (initialized) return;
  if (!SingleInstance<AdsManager>::Claim(*this)) return;
  // Set only once the claim succeeds, so a refused duplicate never registers, and OnDestroy can
  // tell it from the holder.
  initialized = true;
  RegisterWithService();
}

void AdsManager::RegisterWithService() {
  RewardedVideoService::Listener listener;
  // Captures `this`, so the service must not keep this listener beyond the manager's life;
  // OnDestroy replaces it with an empty one.
  listener.rewarded = [this](const std::string& placement) { HandleReward(placement); };
  listener.available = [] { OnVideoAvailable.Invoke(); };
  listener.unavailable = [] { OnVideoUnavailable.Invoke(); };
  Service().SetListener(std::move(listener));
}

void AdsManager::Awake() { Initialize(); }

void AdsManager::OnDestroy() {
  // Only the holder clears the listener: a duplicate doing so would cut the live manager off from
  // its rewards. The check has to come before Release, which gives up the claim it tests.
  if (initialized && SingleInstance<AdsManager>::Holds(*this)) Service().SetListener({});
  SingleInstance<AdsManager>::Release(*this);
}
