/*
 * Works out a wave's effective length, difficulty, spawn spacing and rewards from its authored
 * fields. ActualDuration and DifficultyMultiplier first ask LevelManager for the level that holds
 * the wave and fall back to the authored value without one. The other figures need only the wave
 * and its enemy templates, and spacing and rewards use the authored duration and counts, not the
 * scaled length.
 */
#include "content/wave.h"

#include <algorithm>
#include <limits>

#include "content/enemy_data.h"
#include "content/level_data_scriptable.h"
#include "platform/core/math.h"
#include "progression/level_manager.h"
#include "toolkit/velmo_utilities.h"

namespace {

// Streak of first-try wins (b ≥ 5) with no loss or one loss: rows b = 5 … 10+, columns c = 0, 1.
constexpr float kStreakFactors[6][2] = {
    {0.85f, 0.95f}, {0.8f, 0.95f}, {0.75f, 0.9f}, {0.7f, 0.85f}, {0.65f, 0.8f}, {0.6f, 0.75f},
};
// Losses in a row c = 0 … 10+: plain wave, elite wave.
constexpr float kLossFactors[11][2] = {
    {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.1f}, {1.1f, 1.1f}, {1.1f, 1.2f}, {1.2f, 1.3f},
    {1.3f, 1.3f}, {1.3f, 1.4f}, {1.5f, 1.5f}, {1.5f, 1.6f}, {1.7f, 1.8f},
};

}  // namespace

// The streak table applies only with at most one loss; from two losses on, the loss table decides
// whatever the streak. For 7 wins and 1 loss the row is 7 - 5 = 2 and the column 1, giving 0.9.
// For 7 wins and 4 losses an elite wave gets 1.2.
float Wave::DurationFactor(int pastFirstTimeWins, int lossesInARow, bool elite) {
  if (pastFirstTimeWins >= 5 && (lossesInARow == 0 || lossesInARow == 1)) {
    return kStreakFactors[std::min(pastFirstTimeWins, 10) - 5][lossesInARow];
  }
  return kLossFactors[std::clamp(lossesInARow, 0, 10)][elite ? 1 : 0];
}

float Wave::ActualDuration() const {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return duration;
  const LevelDataScriptable* level = levels->GetLevelByWave(*this);
  if (!level || level->IsHunt() || level->Completed()) return duration;
  int firstTimeWins = levels->PastFirstTimeWins(level->levelID);
  int losses = LevelManager::GetLossesInARow(level->levelID);
  return duration * DurationFactor(firstTimeWins, losses, Elite());
}

bool Wave::Elite() const {
  return std::any_of(enemies.begin(), enemies.end(), [](const EnemyData* e) { return e && e->isElite; });
}

float Wave::DifficultyMultiplier() const {
  if (setDifficultyManually) return difficultyMultiplier;
  LevelManager* levels = LevelManager::Instance();
  const LevelDataScriptable* level = levels ? levels->GetLevelByWave(*this) : nullptr;
  if (!level) return difficultyMultiplier;
  int n = static_cast<int>(level->waves.size());
  int i = level->GetWaveIndex(*this);
  // A single wave would make n - 1 zero in the division below. With five waves, index 2 gives 2 /
  // 4 = 0.5, halfway up the ramp.
  if (n <= 1) return level->minWaveDifficultyMultiplier;
  return com::Velmo::Tools::VelmoUtilities::Map(static_cast<float>(i) / static_cast<float>(n - 1), 0, 1,
                                                level->minWaveDifficultyMultiplier, level->maxWaveDifficultyMultiplier);
}

float Wave::TimeBetweenEnemies() const {
  float groups = static_cast<float>(groupSize.x + groupSize.y) * 0.5f * static_cast<float>(count);
  // Infinity avoids dividing by zero and makes DifficultyRating come out as 0 for such a wave.
  if (groups == 0) return std::numeric_limits<float>::infinity();
  return duration / groups;
}

int Wave::GoldAwarded() const {
  if (enemies.empty()) return 0;
  float sum = 0;
  for (const EnemyData* e : enemies) {
    if (e) sum += e->chanceOfGold * static_cast<float>(e->amountOfGold);
  }
  float perTemplate = sum / static_cast<float>(enemies.size());
  // The halving is done in whole numbers before the count is applied: groups of 1 to 20 give 21 /
  // 2 = 10, so three groups count as 30 enemies.
  int meanGroup = (groupSize.x + groupSize.y) / 2;
  return platform::Mathf::RoundToInt(perTemplate * static_cast<float>(meanGroup) * static_cast<float>(count));
}

int Wave::ExpGiven() const {
  if (enemies.empty()) return 0;
  float sum = 0;
  for (const EnemyData* e : enemies) {
    if (e) sum += e->chanceOfExperience * static_cast<float>(e->amountOfExperience);
  }
  float perTemplate = sum / static_cast<float>(enemies.size());
  // Here the count is applied before halving: three groups of 1 to 20 give 63 / 2 = 31 enemies,
  // against 30 in GoldAwarded.
  int spawned = (count * (groupSize.x + groupSize.y)) / 2;
  return platform::Mathf::RoundToInt(perTemplate * static_cast<float>(spawned) * ExpMultiplier());
}

float Wave::DifficultyRating() const {
  if (enemies.empty()) return 0;
  float sum = 0;
  for (const EnemyData* e : enemies) {
    if (e) sum += e->DifficultyRating();
  }
  return sum / static_cast<float>(enemies.size()) / TimeBetweenEnemies();
}
