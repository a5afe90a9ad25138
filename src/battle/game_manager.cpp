#include "battle/game_manager.h"

#include <limits>
#include <string>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/gold_handler.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/core/prefab.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/storage/prefs.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "screens/end_game_canvas.h"
#include "screens/ui_manager.h"
#include "services/analytics_events.h"

namespace {

// The end-of-battle screen made from the UI manager's template; null (logged) when it cannot be.
EndGameCanvas* CreateEndScreen(const UIManager* uiManager) {
  if (!uiManager || !uiManager->gameOverScreen) {
    platform::Debug::LogError("GameManager: no end-of-battle screen template on the UI manager");
    return nullptr;
  }
  platform::GameObject* screen = platform::Instantiate(uiManager->gameOverScreen);
  EndGameCanvas* canvas = screen ? screen->GetComponent<EndGameCanvas>() : nullptr;
  if (!canvas) platform::Debug::LogError("GameManager: the end-of-battle screen has no EndGameCanvas");
  return canvas;
}

}  // namespace

std::string GameManager::BattleLabel() const {
  const std::string prefix = "Battle ";
  return battleName.rfind(prefix, 0) == 0 ? battleName.substr(prefix.size()) : battleName;
}

GameManager* GameManager::Instance() {
  GameManager* gm = _instance.Get();
  if (!gm || gm->IsDestroyPending()) {
    _instance = platform::SceneManager::FindObjectOfType<GameManager>();
    gm = _instance.Get();
  }
  if (gm) gm->Initialize();
  return gm;
}

LevelManager::GameMode GameManager::GameMode() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->CurrentGameMode() : LevelManager::GameMode::Normal;
}

int GameManager::CurrentWorldIndex() const {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->SelectedWorldInGamemode() : 0;
}

int GameManager::CurrentLevelIndex() const {
  LevelManager* lm = LevelManager::Instance();
  const WorldDataScriptable* world = lm ? lm->GetSelectedWorldInGamemode() : nullptr;
  return world ? world->GetActualLevelIndex() : 0;
}

int GameManager::CurrentGoldGained() const {
  return playerCastle && playerCastle->goldHandler ? playerCastle->goldHandler->gold : 0;
}

void GameManager::Initialize() {
  if (initialized) return;
  initialized = true;

  LevelManager* lm = LevelManager::Instance();
  const LevelManager::GameMode mode = lm ? lm->CurrentGameMode() : LevelManager::GameMode::Normal;
  if (lm && mode == LevelManager::GameMode::Hunt) {
    const Hunt* hunt = lm->GetSelectedHunt();
    battleName = "Hunt: " + (hunt ? hunt->bossName : std::string());
    PlayerData::SetLoseLifeOnLoad(false);
  } else if (lm && mode == LevelManager::GameMode::Normal) {
    const WorldDataScriptable* world = lm->GetSelectedWorld();
    const int level = world ? world->GetActualLevelIndex() : 0;
    battleName = "Battle " + std::to_string(lm->SelectedWorld() + 1) + "-" + std::to_string(level + 1);
    // A battle abandoned by closing the app costs a life at the next start: on disk before the
    // battle can be played, or a kill in its first second would cost nothing.
    PlayerData::SetLoseLifeOnLoad(true);
    platform::Prefs::Save();
    StateJournal::Write("battle start " + BattleLabel());
  } else {
    battleName = "Unknown";
  }
  startTime = platform::Time::time;
  SendStartedEvent();
}

Enemy* GameManager::GetClosestEnemy(platform::Vector3 position, const std::vector<Enemy*>* excluding, float maxRange,
                                    bool skipOutOfCastleRange) const {
  if (!enemyManager) return nullptr;
  const bool castleFilter = skipOutOfCastleRange && playerCastle;
  const platform::Vector3 castlePosition = castleFilter ? playerCastle->transform()->position() : platform::Vector3{};
  const float castleRange = castleFilter ? playerCastle->attackRange : 0.0f;

  float best = std::numeric_limits<float>::max();
  Enemy* result = nullptr;
  for (Enemy* enemy : enemyManager->enemies) {
    if (!enemy) continue;
    if (excluding) {
      bool skip = false;
      for (const Enemy* e : *excluding) skip = skip || e == enemy;
      if (skip) continue;
    }
    const platform::Vector3 mid = enemy->midPoint ? enemy->midPoint->position() : enemy->transform()->position();
    const float d = platform::Vector3::Distance(position, mid);
    if (d > maxRange) continue;
    if (castleFilter && platform::Vector3::Distance(mid, castlePosition) > castleRange) continue;
    if (d < best) {
      best = d;
      result = enemy;
    }
  }
  return result;
}

platform::Routine GameManager::_GameOver() {
  SendFailEvent();
  co_await platform::NextFrame{};
  EndGameCanvas* endScreen = CreateEndScreen(uiManager);

  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->CurrentGameMode() == LevelManager::GameMode::Normal) {
    StateJournal::Write("begin lost " + battleName);
    if (PlayerData* player = PlayerData::Instance()) player->LoseLife();
    // The life and the cleared flag on disk together: a kill on the end screen must not take the
    // life a second time at the next start.
    platform::Prefs::Save();
    StateJournal::Write("end lost " + battleName);
    StateJournal::Write("battle end " + BattleLabel() + " lost");
    // Only the frontier level counts its losses in a row; a replayed level or a finished game does not.
    const WorldDataScriptable* world = lm->GetSelectedWorld();
    const LevelDataScriptable* actual = world ? world->GetActualLevel() : nullptr;
    const std::vector<const LevelDataScriptable*> next = lm->GetNextBattles(1);
    if (actual && !next.empty() && next.front() == actual)
      LevelManager::SetLossesInARow(actual->levelID, LevelManager::GetLossesInARow(actual->levelID) + 1);
  } else if (lm && lm->CurrentGameMode() == LevelManager::GameMode::Hunt) {
    if (const Hunt* hunt = lm->GetSelectedHunt())
      LevelManager::SetLossesInARow(hunt->HuntID(), LevelManager::GetLossesInARow(hunt->HuntID()) + 1);
  }

  if (endScreen) endScreen->Show(false, {});
}

platform::Routine GameManager::_LevelCompleted() {
  co_await platform::NextFrame{};
  EndGameCanvas* endScreen = CreateEndScreen(uiManager);

  if (GameMode() == LevelManager::GameMode::Normal && justCompletedLevel) {
    const auto& id = justCompletedLevel->levelID;
    if (LevelManager::GetLossesInARow(id) == 0) LevelManager::SetWonFirstTime(id);
    LevelManager::SetLossesInARow(id, 0);
  }

  if (playerCastle && playerCastle->goldHandler) playerCastle->goldHandler->AddGold(25);
  if (PlayerData* player = PlayerData::Instance()) player->AddCurrency(CurrencyType::Gold, 25);

  if (endScreen) endScreen->Show(true, {});
}

void GameManager::SendStartedEvent() { SendProgressionEvent("Started", false); }
void GameManager::SendFailEvent() { SendProgressionEvent("Failed", true); }
void GameManager::SendCompletedEvent() { SendProgressionEvent("Completed", true); }

void GameManager::SendProgressionEvent(const char* eventType, bool withDuration) {
  LevelManager* lm = LevelManager::Instance();
  const bool hunt = lm && lm->CurrentGameMode() == LevelManager::GameMode::Hunt;
  const LevelDataScriptable* level = waveManager ? waveManager->CurrentLevel() : nullptr;

  int battle = 0;
  if (lm && hunt) {
    const Hunt* selected = lm->GetSelectedHunt();
    const WorldDataScriptable* world = lm->GetSelectedWorldInGamemode();
    battle = selected && world ? world->GetHuntIndex(selected->HuntID()) : -1;
  } else if (lm) {
    const WorldDataScriptable* world = lm->GetSelectedWorld();
    battle = world ? world->GetActualLevelIndex() : -1;
  }

  BattleProgressionEvent ev;
  ev.SetGameMode(std::string(hunt ? "Hunt" : "Normal"));
  ev.SetMainWorld(CurrentWorldIndex() + 1);
  ev.SetMainBattle(battle + 1);
  ev.SetMainWave((waveManager ? waveManager->currentWave : 0) + 1);
  ev.SetAttempt(level ? LevelManager::GetLossesInARow(level->levelID) : 0);
  ev.SetReplay(level && level->Completed());
  PlayerData* player = PlayerData::Instance();
  ev.SetCurrencyBalance(player ? player->Gold() : 0);
  ev.SetGemsBalance(player ? player->Gems() : 0);
  ev.SetEventType(std::string(eventType));
  if (withDuration) ev.SetDuration(platform::Time::time - startTime);
  Analytics::LogEvent(ev);
}

void GameManager::Awake() {
  GameManager* live = _instance.Get();
  if (live && live != this && !live->IsDestroyPending()) {
    platform::Destroy(gameObject());
    return;
  }
  _instance = this;
  isInstance_ = true;
  Initialize();
  platform::Screen::sleepTimeout = platform::Screen::NeverSleep;
}

void GameManager::OnDestroy() {
  // A duplicate that destroyed itself in Awake never held the screen awake.
  if (!isInstance_) return;
  if (_instance.Get() == this) _instance.Reset();
  platform::Screen::sleepTimeout = platform::Screen::SystemSetting;  // the battle is over
}
