/*
 * Runs a battle's waves and decides when it is won. Start fixes the level and begins the first
 * wave; from then on each wave's timer routine ends by calling NextWave, which starts the
 * following wave until none is left. A world battle is won by a watcher routine that NextWave
 * starts on reaching the last wave, a hunt by BossDefeated. Both paths first set the game
 * manager's gameTechnicallyOver, which marks the outcome as decided, and then reach
 * LevelCompleted, where gameOver lets the rewards and records run only once.
 */
#include "battle/wave_manager.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "content/asset_ref.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "devtools/debug_members.h"
#include "platform/audio/audio.h"
#include "platform/audio/haptics.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/state_journal.h"
#include "screens/hud/wave_announcement.h"
#include "services/analytics_events.h"

namespace {

bool IsHunt() { return GameManager::GameMode() == LevelManager::GameMode::Hunt; }

// The battle is won: closing the app from here on must not cost the life a world battle in
// progress would, so the cleared flag goes to disk now.
void ClearLoseLifeOnWin() {
  // The flag is cleared in both modes, but a hunt returns before the save and the journal entry.
  PlayerData::SetLoseLifeOnLoad(false);
  if (IsHunt()) return;
  platform::Prefs::Save();
  if (!StateJournal::IsOpen()) return;
  GameManager* gm = GameManager::Instance();
  StateJournal::Write("battle end " + (gm ? gm->BattleLabel() : std::string()) + " won");
}

std::string WaveCounter(int number, int total) {
  return "Wave " + std::to_string(number) + "/" + std::to_string(total);
}

}  // namespace

const LevelDataScriptable* WaveManager::CurrentLevel() const {
  // The level is fixed for the battle once it started: winning marks it completed, which moves
  // the world's actual level on, and the selection may change after that.
  if (started_) return _level;
  // Before Start the answer follows the current selection, so it can differ from one call to the
  // next.
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return nullptr;
  if (lm->CurrentGameMode() == LevelManager::GameMode::Hunt) {
    const Hunt* hunt = lm->GetSelectedHunt();
    return hunt ? hunt->huntLevelData : nullptr;
  }
  const WorldDataScriptable* world = lm->GetSelectedWorld();
  return world ? world->GetActualLevel() : nullptr;
}

const Wave* WaveManager::CurrentWave() const {
  const LevelDataScriptable* level = CurrentLevel();
  // After the last wave currentWave equals the wave count, so with 5 waves index 5 gives null here
  // instead of reading past the end.
  if (!level || currentWave < 0 || currentWave >= static_cast<int>(level->waves.size())) return nullptr;
  return &level->waves[currentWave];
}

int WaveManager::AmountOfWaves() const {
  const LevelDataScriptable* level = CurrentLevel();
  return level ? static_cast<int>(level->waves.size()) : 0;
}

float WaveManager::GroupSpawnTime() const {
  const Wave* wave = lastWaveFinished ? nullptr : CurrentWave();
  if (!wave) return std::numeric_limits<float>::infinity();
  // A wave of 30 seconds with a count of 10 gives one group every 3 seconds.
  return wave->ActualDuration() / static_cast<float>(wave->count);
}

int WaveManager::GroupSize() const {
  const Wave* wave = lastWaveFinished ? nullptr : CurrentWave();
  if (!wave) return 0;
  // The upper bound of the integer draw is exclusive, hence the + 1: a groupSize of 2 to 4 calls
  // Range(2, 5) and yields 2, 3 or 4.
  return platform::Random::Range(wave->groupSize.x, wave->groupSize.y + 1);
}

void WaveManager::Start() {
  const LevelDataScriptable* level = CurrentLevel();
  // Both fields are set before anything below asks for the level, because CurrentLevel returns
  // _level as soon as started_ is true. A null level is fixed in the same way.
  _level = level;
  started_ = true;
  if (!level) {
    platform::Debug::LogError("WaveManager: no level to play (no LevelManager or no level selected)");
    return;
  }
  LevelManager* lm = LevelManager::Instance();
  const bool hunt = IsHunt();

  if (background && lm) {
    if (const SpriteRef* ref = lm->GetBackgroundRef(level->levelID)) {
      // A headless run or a missing picture gives null, and the background then keeps the sprite
      // it already has.
      if (auto sprite = ref->LoadForDrawing()) background->sprite = std::move(sprite);
    }
  }

  if (AmountOfWaves() == 0) {
    platform::Debug::LogError("WaveManager: level '" + level->levelName + "' has no waves");
    // With this set, GroupSpawnTime is infinite and GroupSize is 0, so a level without waves asks
    // for no enemies.
    lastWaveFinished = true;
  } else {
    StartWave();
  }

  if (waveTimerText) waveTimerText->gameObject()->SetActive(!hunt);
  if (waveText) waveText->gameObject()->SetActive(!hunt);
  // UpdateBossHealth does nothing while this bar is inactive, so it has to be switched on here for
  // a hunt.
  if (bossHealthBar) bossHealthBar->SetActive(hunt);
  const Hunt* selectedHunt = lm ? lm->GetSelectedHunt() : nullptr;
  if (bossNameText && selectedHunt) bossNameText->text = selectedHunt->bossName;

  if (const platform::AudioClip* music = level->Music()) platform::Audio::Player().PlayMusic(*music, true);
}

void WaveManager::Update() { UpdateBossHealth(); }

void WaveManager::StartWave() {
  const Wave* wave = CurrentWave();
  if (!wave) return;
  if (waveText) waveText->text = WaveCounter(currentWave + 1, AmountOfWaves());
  if (!IsHunt() && waveAnnouncement) waveAnnouncement->ShowWaveAnnouncement(currentWave + 1, wave->Elite());
  // A wave of no length ends inside this call and starts the next one, which keeps its own handle.
  platform::RoutineHandle timer = StartRoutine(_StartWaveTimer());
  if (timer) waveTimer_ = timer;
}

platform::Routine WaveManager::_StartWaveTimer() {
  const Wave* wave = CurrentWave();
  float timer = wave ? wave->ActualDuration() : 0.0f;
  while (timer > 0) {
    waveTimeLeft = timer;
    if (waveTimerText) {
      // 125.4 seconds split into 2 minutes and 5 whole seconds, shown as 02:05.
      const int minutes = static_cast<int>(std::floor(timer / 60.0f));
      const int seconds = static_cast<int>(std::floor(timer - static_cast<float>(minutes) * 60.0f));
      char buffer[24];
      std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
      waveTimerText->text = buffer;
    }
    timer -= platform::Time::deltaTime;
    co_await platform::NextFrame{};
  }
  // Logged before NextWave, which raises currentWave; the + 1 turns zero-based indexes into the
  // numbers reported.
  if (!IsHunt()) {
    GameManager* gm = GameManager::Instance();
    const int world = gm ? gm->CurrentWorldIndex() : 0;
    const int battle = gm ? gm->CurrentLevelIndex() : 0;
    Analytics::LogEvent(FeatureStepCompleteEvent::WaveStep(world + 1, battle + 1, currentWave + 1));
  }
  // The handle is dropped before NextWave because that call stores the next wave's handle in the
  // same field; clearing it afterwards would leave the new timer impossible to stop.
  waveTimer_ = {};
  waveTimeLeft = 0;
  NextWave();
}

void WaveManager::NextWave() {
  currentWave += 1;
  const int waves = AmountOfWaves();
  const Wave* wave = CurrentWave();
  // Past the last wave there is no wave and the count becomes 0, so the watcher then waits only
  // for the field to empty.
  waveSummonsLeft = wave ? wave->count : 0;
  // With 5 waves the watcher starts on entering index 4, while that wave is still spawning.
  if (!IsHunt() && currentWave == waves - 1) StartRoutine(_WaitForEnemiesAndCompleteLevel());
  if (currentWave < waves) {
    StartWave();
    return;
  }
  // currentWave already equals the total here, so it is shown without the + 1 and reads 5/5, not
  // 6/5.
  if (waveText) waveText->text = WaveCounter(currentWave, waves);
  if (waveTimerText) waveTimerText->text = "00:00";
  lastWaveFinished = true;
}

platform::Routine WaveManager::_WaitForEnemiesAndCompleteLevel() {
  while (true) {
    co_await platform::Seconds{0.5};
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    // Decided otherwise (the castle fell, the boss died, the player left): nothing to watch.
    if (gm->gameTechnicallyOver) co_return;
    const bool fieldClear = !gm->enemyManager || gm->enemyManager->enemies.empty();
    // An empty field alone is not enough, since it can also occur between two groups. The count
    // may fall below 0, hence the <= test.
    if (fieldClear && waveSummonsLeft <= 0) {
      // Set before the two-second pause so that BossDefeated and WinWave return early and cannot
      // decide the battle again meanwhile.
      gm->gameTechnicallyOver = true;
      ClearLoseLifeOnWin();
      co_await platform::Seconds{2};
      LevelCompleted();
      co_return;
    }
  }
}

void WaveManager::BossDefeated() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameTechnicallyOver) return;
  gm->gameTechnicallyOver = true;
  ClearLoseLifeOnWin();
  // Without this the timer could run out during the delay and start another wave after the win.
  StopWaveTimer();
  // Real time: the win stands even while a card choice or the nuke holds the game paused.
  DelayedAction(
      2.0f, [this] { LevelCompleted(); }, true);
}

void WaveManager::LevelCompleted() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameOver) return;
  gm->gameTechnicallyOver = true;
  gm->gameOver = true;
  platform::Haptics::PlayPreset(platform::HapticPreset::Success);
  gm->SendCompletedEvent();

  const LevelDataScriptable* level = CurrentLevel();
  gm->justCompletedLevel = level;
  // Read before SetCompleted below; afterwards even a first win would look like a repeat.
  gm->firstTimeCompletedLevel = level && !level->Completed();
  // Its first step waits a frame, so the records below are written before it reads them.
  gm->StartRoutine(gm->_LevelCompleted());
  if (!IsHunt() && level && !level->Completed())
    StateJournal::Write("progress LevelCompleted_" + level->levelID.ToString());
  // Comes after the journal entry, which is written only for a first completion, and before the
  // world's own update further down.
  if (level) level->SetCompleted(true);

  LevelManager* lm = LevelManager::Instance();
  const bool hunt = IsHunt();
  if (hunt && lm) {
    if (const Hunt* selected = lm->GetSelectedHunt()) selected->SetStarsCompleted(selected->StarsCompleted() + 1);
  }
  // The last wave can be cleared before its time is up, so its timer may still be running and
  // would otherwise call NextWave.
  StopWaveTimer();
  if (!hunt && lm) {
    if (const WorldDataScriptable* world = lm->GetSelectedWorld()) world->UpdateCompleted();
    lm->SelectLastWorld();
  }
}

void WaveManager::UpdateBossHealth() {
  if (!bossHealthBar || !bossHealthBar->activeSelf() || !IsHunt()) return;
  GameManager* gm = GameManager::Instance();
  Enemy* boss = gm && gm->enemyManager ? gm->enemyManager->boss : nullptr;
  if (!boss) return;
  // Runs each frame but touches the bar only when a number changed. The shown values start at -1,
  // so a boss with ordinary health is drawn the first time.
  if (boss->health == _shownBossHealth && boss->maxHealth == _shownBossMaxHealth) return;
  _shownBossHealth = boss->health;
  _shownBossMaxHealth = boss->maxHealth;
  if (bossHealthFill)
    bossHealthFill->SetFillAmount(
        boss->maxHealth != 0 ? static_cast<float>(boss->health) / static_cast<float>(boss->maxHealth) : 0.0f);
  if (bossHealthText) bossHealthText->text = std::to_string(boss->health) + " / " + std::to_string(boss->maxHealth);
}

void WaveManager::StopWaveTimer() {
  // Clearing the handle afterwards makes a repeated call do nothing.
  if (waveTimer_) StopRoutine(waveTimer_);
  waveTimer_ = {};
}

void WaveManager::DescribeDebugMembers(::Velmo::DebugMembers& m) {
  m.DebugField("wave", &currentWave);
  m.DebugField("wave time left", &waveTimeLeft);
  m.ConsoleFunction("WinWave", [this] { WinWave(); });
}

void WaveManager::WinWave() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameTechnicallyOver) return;
  if (gm->enemyManager) {
    const std::vector<Enemy*> living = gm->enemyManager->enemies;  // each death edits the list
    for (Enemy* enemy : living)
      if (enemy && enemy->alive) enemy->Die();
  }
  if (gm->gameTechnicallyOver) return;  // a hunt's boss among them won the battle
  // The last wave, or any state after it, wins at once without the two-second pause; the watcher
  // sees gameTechnicallyOver at its next check and ends.
  if (lastWaveFinished || currentWave >= AmountOfWaves() - 1) {
    gm->gameTechnicallyOver = true;
    ClearLoseLifeOnWin();
    waveSummonsLeft = 0;
    LevelCompleted();
    return;
  }
  // The old timer must be stopped first, or it would later call NextWave too and skip a wave.
  StopWaveTimer();
  waveTimeLeft = 0;
  NextWave();
}
