/*
 * Builds the position parameters of analytics events from LevelManager's selection, adding 1 to
 * its zero-based indices. The overloads without a LevelManager argument look up the live instance
 * and delegate to the others, or fall back to defaults when there is none.
 */
#include "services/analytics_context.h"

#include "content/world_data_scriptable.h"

std::string AnalyticsContext::GameModeName(LevelManager::GameMode mode) {
  switch (mode) {
    case LevelManager::GameMode::Normal:
      return "Normal";
    case LevelManager::GameMode::Hunt:
      return "Hunt";
  }
  return "";
}

Analytics::GameContext AnalyticsContext::Current(int currentWaveIndex, HuntNumbering numbering) {
  if (const LevelManager* levels = LevelManager::Instance()) return Current(*levels, currentWaveIndex, numbering);
  Analytics::GameContext context;
  // The wave comes from the caller, so it is reported even without a LevelManager: index 2 gives
  // wave 3.
  context.mainWave = currentWaveIndex + 1;
  return context;
}

Analytics::GameContext AnalyticsContext::Current(const LevelManager& levels, int currentWaveIndex,
                                                 HuntNumbering numbering) {
  Analytics::GameContext context;
  const LevelManager::GameMode mode = levels.CurrentGameMode();
  context.gameMode = GameModeName(mode);
  context.mainWorld = levels.SelectedWorldInGamemode() + 1;
  context.mainWave = currentWaveIndex + 1;
  if (mode == LevelManager::GameMode::Normal) {
    const WorldDataScriptable* world = levels.GetSelectedWorld();
    // A missing world gives 0, which stays distinct from the 1 sent for level index 0.
    context.mainBattle = world ? world->GetActualLevelIndex() + 1 : 0;
  } else if (mode == LevelManager::GameMode::Hunt) {
    // Hunt index 2 is sent as 3 with OneBased and as 2 with ZeroBased.
    context.mainBattle = levels.SelectedHunt().hunt + (numbering == HuntNumbering::OneBased ? 1 : 0);
  } else {
    context.mainBattle = -1;
  }
  return context;
}

AnalyticsContext::Progress AnalyticsContext::LastUnlocked() {
  if (const LevelManager* levels = LevelManager::Instance()) return LastUnlocked(*levels);
  return {};
}

AnalyticsContext::Progress AnalyticsContext::LastUnlocked(const LevelManager& levels) {
  Progress progress;
  const WorldDataScriptable* world = levels.GetLastUnlockedWorld();
  // Tested before worldID is read; the caller then gets the zeros of a fresh Progress.
  if (!world) return progress;
  progress.mainWorld = levels.GetWorldIndex(world->worldID) + 1;
  progress.mainBattle = world->GetActualLevelIndex() + 1;
  return progress;
}

AnalyticsContext::Progress AnalyticsContext::SelectedWorld(const LevelManager& levels) {
  Progress progress;
  progress.mainWorld = levels.SelectedWorld() + 1;
  const WorldDataScriptable* world = levels.GetSelectedWorld();
  progress.mainBattle = world ? world->GetActualLevelIndex() + 1 : 0;
  return progress;
}
