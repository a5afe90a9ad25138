#pragma once
// GameManager: the single controller of one battle in "GameScene". It names the battle, records
// its start, links the battle's managers, answers the closest-enemy query of towers, projectiles
// and soldiers, and runs the two endings (defeat, started by the castle's fall; victory, started by
// the wave scheduler). Both record progress and open the end-of-battle screen.
//
// End state. `gameTechnicallyOver` is set by whichever event first decides the outcome; after it
// the castle's fall and the boss's defeat are ignored and no card draft opens. `gameOver` is set
// when an ending routine starts (only one ever does); after it nothing spawns, fires or attacks.
// Nothing resets them: a new battle is a new scene.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "progression/level_manager.h"
#include "toolkit/cached_references.h"

class PlayerCastle;
class EnemyManager;
class WaveManager;
class Enemy;
class DamageNumbersManager;
class UIManager;
class LevelDataScriptable;

class GameManager : public com::Velmo::Tools::CachedReferences {
 public:
  // The live GameManager, looked up in the scene on first use; every read runs Initialize (which
  // does its work once). Null when the scene has none.
  static GameManager* Instance();
  static LevelManager::GameMode GameMode();

  PlayerCastle* playerCastle = nullptr;
  EnemyManager* enemyManager = nullptr;
  DamageNumbersManager* damageNumbersManager = nullptr;
  UIManager* uiManager = nullptr;
  WaveManager* waveManager = nullptr;

  float startTime = 0;  // scaled game time at initialisation
  bool initialized = false;
  const LevelDataScriptable* justCompletedLevel = nullptr;
  std::string battleName;
  // "1-3" of a world battle's "Battle 1-3"; the whole name otherwise.
  std::string BattleLabel() const;
  bool gameTechnicallyOver = false;
  bool gameOver = false;
  bool firstTimeCompletedLevel = false;

  int CurrentWorldIndex() const;
  // The actual (first not completed) level's index in the selected world of the game mode.
  int CurrentLevelIndex() const;
  int CurrentGoldGained() const;

  void Initialize();

  // The live enemy nearest to `position` (measured to its mid point) within `maxRange` (inclusive),
  // skipping `excluding` and, with `skipOutOfCastleRange`, enemies farther from the castle than its
  // attack range. Ties go to the enemy earlier in the spawner's list. Null when none qualifies.
  Enemy* GetClosestEnemy(platform::Vector3 position, const std::vector<Enemy*>* excluding, float maxRange,
                         bool skipOutOfCastleRange) const;

  platform::Routine _GameOver();
  platform::Routine _LevelCompleted();

  void SendStartedEvent();
  void SendFailEvent();
  void SendCompletedEvent();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SendProgressionEvent(const char* eventType, bool withDuration);
  static inline platform::Ref<GameManager> _instance;
  bool isInstance_ = false;
};
