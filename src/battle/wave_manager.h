#pragma once
// WaveManager: runs the level's waves one after another on timers (scaled game time, so everything
// stands still while paused), tells the spawner the size and pace of its groups, shows the wave
// counter, the countdown and, in a hunt, the boss bar, and decides victory: a world battle when the
// last wave is cleared, a hunt when the boss dies.
#include <limits>

#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Image;
class SpriteRenderer;
}  // namespace platform
class LevelDataScriptable;
struct Wave;
class WaveAnnouncement;

class WaveManager : public com::Velmo::Tools::CachedReferences {
 public:
  // Set in the scene; any may be null (headless tools).
  platform::Text* waveText = nullptr;
  platform::Text* waveTimerText = nullptr;
  platform::GameObject* bossHealthBar = nullptr;
  platform::Image* bossHealthFill = nullptr;
  platform::Text* bossHealthText = nullptr;
  platform::Text* bossNameText = nullptr;
  platform::SpriteRenderer* background = nullptr;
  WaveAnnouncement* waveAnnouncement = nullptr;

  int currentWave = 0;
  bool lastWaveFinished = false;
  int waveSummonsLeft = 0;  // may go below 0
  float waveTimeLeft = 0;   // seconds left on the running wave's timer

  // Null without a LevelManager; the hunt's level in Hunt mode, else the selected world's actual level.
  const LevelDataScriptable* CurrentLevel() const;
  // Null without a level or once currentWave has passed the last wave.
  const Wave* CurrentWave() const;
  int CurrentWaveIndex() const { return currentWave; }
  int AmountOfWaves() const;
  // Seconds between two groups: infinite once the last wave finished.
  float GroupSpawnTime() const;
  // Enemies per group, a fresh uniform draw from groupSize.x to groupSize.y included; 0 once the
  // last wave finished.
  int GroupSize() const;

  void StartWave();
  void NextWave();
  // One group is being spawned.
  void SpawnedEnemies() { --waveSummonsLeft; }
  void BossDefeated();
  void LevelCompleted();
  void UpdateBossHealth();

  platform::Routine _StartWaveTimer();
  platform::Routine _WaitForEnemiesAndCompleteLevel();

  // Watched: the wave index and the time left in the wave; callable: WinWave.
  void DescribeDebugMembers(::Velmo::DebugMembers& members) override;
  // Ends the current wave as won: its living enemies die and the next wave starts; on the last
  // wave the battle is won.
  void WinWave();

  void Start() override;
  void Update() override;

 private:
  void StopWaveTimer();
  platform::RoutineHandle waveTimer_;
  bool started_ = false;
  const LevelDataScriptable* _level = nullptr;          // the level being played, fixed at Start
  int _shownBossHealth = -1, _shownBossMaxHealth = -1;  // what the boss bar last showed
};
