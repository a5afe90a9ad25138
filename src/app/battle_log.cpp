/*
 * Counts battles through two event subscriptions held from Awake to OnDestroy. Each end screen
 * adds to the tallies and prints a line; a later scene load checks the tally and may quit. The
 * object survives scene loads, so counts carry over between battles.
 */
#include "app/battle_log.h"

#include <cstdio>

#include "app/battle_runner.h"
#include "battle/game_manager.h"
#include "platform/app/application.h"
#include "platform/core/scene.h"
#include "screens/end_game_canvas.h"
#include "screens/menu_scene.h"

namespace {
BattleLog* gLog = nullptr;
}

BattleLog* BattleLog::Create(int battlesWanted) {
  platform::GameObject* go = platform::GameObject::Create("BattleLog");
  // Kept inactive until battlesWanted is set, so activation finds it filled in.
  go->SetActive(false);
  auto* log = go->AddComponent<BattleLog>();
  log->battlesWanted = battlesWanted;
  go->SetActive(true);
  return log;
}

BattleLog* BattleLog::Instance() { return gLog; }

void BattleLog::Awake() {
  gLog = this;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
  // Both lambdas capture this, so OnDestroy needs the tokens to detach them before the object
  // goes.
  shownToken_ = EndGameCanvas::OnShown.Subscribe([this](bool victory) { BattleShown(victory); });
  sceneToken_ = platform::SceneManager::sceneLoaded.Subscribe(
      [this](platform::Scene& scene, platform::LoadSceneMode) { SceneLoaded(scene.name()); });
}

void BattleLog::OnDestroy() {
  EndGameCanvas::OnShown.Unsubscribe(shownToken_);
  platform::SceneManager::sceneLoaded.Unsubscribe(sceneToken_);
  // A newer log may have replaced this one in gLog; its pointer must stay.
  if (gLog == this) gLog = nullptr;
}

void BattleLog::BattleShown(bool victory) {
  const GameManager* gm = platform::SceneManager::FindObjectOfType<GameManager>();
  ++battlesPlayed;
  victories += victory ? 1 : 0;
  lines.push_back(wardkeep::DescribeBattleOutcome(
      gm, victory ? wardkeep::BattleReport::Outcome::Victory : wardkeep::BattleReport::Outcome::Defeat));
  std::printf("%s\n", lines.back().c_str());
  std::fflush(stdout);
}

void BattleLog::SceneLoaded(const std::string& name) {
  if (Done() && name == wardkeep::kMenuSceneName) platform::Application::Quit(0);
}
