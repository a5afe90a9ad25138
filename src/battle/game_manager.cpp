// STUB: to be replaced by the battle controller implementation.
#include "battle/game_manager.h"

#include "platform/core/scene.h"

GameManager* GameManager::Instance() {
  if (!_instance) _instance = platform::SceneManager::FindObjectOfType<GameManager>();
  GameManager* gm = _instance.Get();
  if (gm) gm->Initialize();
  return gm;
}
LevelManager::GameMode GameManager::GameMode() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->CurrentGameMode() : LevelManager::GameMode::Normal;
}
int GameManager::CurrentWorldIndex() const { return 0; }
int GameManager::CurrentLevelIndex() const { return 0; }
int GameManager::CurrentGoldGained() const { return 0; }
void GameManager::Initialize() { initialized = true; }
Enemy* GameManager::GetClosestEnemy(platform::Vector3, const std::vector<Enemy*>*, float, bool) const {
  return nullptr;
}
platform::Routine GameManager::_GameOver() { co_return; }
platform::Routine GameManager::_LevelCompleted() { co_return; }
void GameManager::SendStartedEvent() {}
void GameManager::SendFailEvent() {}
void GameManager::SendCompletedEvent() {}
void GameManager::SendProgressionEvent(const char*, bool) {}
void GameManager::Awake() { _instance = this; }
void GameManager::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}
