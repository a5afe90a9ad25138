/*
 * Turns a press into either the lives panel or a scene load. Pressed checks the wallet and hands
 * over to StartLevel, which checks the level manager and the scene before it commits. Neither
 * takes a life.
 */
#include "screens/menu/start_button.h"

#include "platform/core/debug.h"
#include "platform/core/prefab.h"
#include "platform/core/scene.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/canvas_close_effect.h"
#include "screens/menu/battle_tab.h"

namespace {
constexpr const char* kGameScene = "GameScene";
}

BattleTab* StartButton::FindBattleTab() const {
  // The parent chain is tried first and the whole scene after it; both searches include inactive
  // objects.
  if (BattleTab* tab = GetComponentInParent<BattleTab>(true)) return tab;
  return platform::SceneManager::FindObjectOfType<BattleTab>(true);
}

void StartButton::Pressed() {
  if (starting_) return;
  PlayerData* wallet = PlayerData::Instance();
  if (!wallet) {
    platform::Debug::LogError("StartButton: no PlayerData, the battle does not start");
    return;
  }
  if (wallet->Lives() <= 0) {
    if (BattleTab* tab = FindBattleTab()) tab->OpenPurchaseLivesPanel();
    return;
  }
  StartLevel();
}

// Lives are checked in Pressed alone, so a direct caller must check them itself.
void StartButton::StartLevel() {
  if (starting_) return;
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  if (!platform::SceneManager::HasScene(kGameScene)) {
    platform::Debug::LogError("StartButton: no \"GameScene\" to start");
    return;
  }
  // Set only after every check has passed, so a failed attempt can be pressed again. Nothing here
  // clears it.
  starting_ = true;
  levels->SetGameMode(LevelManager::GameMode::Normal);
  wardkeep::CloseAndLoadScene(kGameScene, kStartDelay);
}
