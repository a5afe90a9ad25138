#pragma once
// Wave: one timed wave of enemies inside a level. Computed values that depend on where the wave
// sits (its level, the player's record) ask LevelManager, which finds the level holding this very
// wave object; a wave that no world holds gets its authored values.
#include <vector>

struct EnemyData;

struct Wave {
  struct GroupSize {
    int x = 1;   // smallest group
    int y = 20;  // largest group, included
    bool operator==(const GroupSize&) const = default;
  };

  int count = 0;  // groups spawned over the wave
  GroupSize groupSize;
  std::vector<const EnemyData*> enemies;  // the kinds of the wave, never null once loaded
  float duration = 0;                     // authored length, seconds
  bool setDifficultyManually = false;
  bool setExpMultiplier = false;
  float difficultyMultiplier = 1;
  float expMultiplier = 1;

  // The length the scheduler and spawner use: `duration` scaled by the player's streak of first-try
  // wins (shorter) or losses in a row (longer); plain `duration` for hunts, completed levels and
  // waves outside any world.
  float ActualDuration() const;
  // The factor ActualDuration applies for b first-try wins before the level and c losses in a row.
  static float DurationFactor(int pastFirstTimeWins, int lossesInARow, bool elite);

  bool Elite() const;
  // `difficultyMultiplier` when set manually, else the level's straight ramp from its first wave to
  // its last (the first wave's value for a level of one wave).
  float DifficultyMultiplier() const;
  float HealthMultiplier() const { return DifficultyMultiplier(); }
  float DamageMultiplier() const { return DifficultyMultiplier(); }
  float ExpMultiplier() const { return setExpMultiplier ? expMultiplier : 1.0f; }
  // duration / (mean group × count); infinite for a wave of no groups.
  float TimeBetweenEnemies() const;
  int AmountOfEnemies() const { return count * (groupSize.x + groupSize.y) / 2; }
  // round-half-even(mean gold per template × ((x + y) / 2) × count); 0 without templates.
  int GoldAwarded() const;
  // round-half-even(mean experience per template × ((count × (x + y)) / 2) × ExpMultiplier).
  int ExpGiven() const;
  // Mean enemy DifficultyRating / TimeBetweenEnemies.
  float DifficultyRating() const;
};
