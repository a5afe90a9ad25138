#pragma once
// LevelDataScriptable: one battle, a world battle or a hunt's level. Position-dependent values
// (index, world, ramp, bonuses) are answered by LevelManager from its ordered worlds; the level's
// persisted flag is "LevelCompleted_" + levelID text (1 = true; any other value reads false).
// Setters of persisted flags write the preference store only and are callable on const records.
#include <string>
#include <vector>

#include "content/wave.h"
#include "toolkit/unique_id.h"

namespace platform {
class Sprite;
struct AudioClip;
}  // namespace platform
struct EnemyData;

class LevelDataScriptable {
 public:
  std::string levelName;    // for messages and tools only ("World 1 - 5")
  std::vector<Wave> waves;  // never resized once loaded: waves are matched by address
  com::Velmo::Tools::UniqueID levelID;
  bool difficultBattle = false;
  float minWaveDifficultyMultiplier = 1;
  float maxWaveDifficultyMultiplier = 1;
  bool setDifficultyManually = false;
  float difficultyMultiplier = 1;

  bool Completed() const;
  void SetCompleted(bool value) const;

  int LevelIndex() const;  // among its world's levels; −1 for a hunt's level or an unknown one
  int WorldIndex() const;  // the world holding it as a level or a hunt; −1 if none
  bool IsHunt() const;
  bool WonFirstTime() const;
  const platform::Sprite* Background() const;
  const platform::AudioClip* Music() const;

  // `difficultyMultiplier` when set manually, else the world's ramp from its first level to its last.
  float DifficultyMultiplier() const;
  float HealthMultiplier() const { return DifficultyMultiplier(); }
  float DamageMultiplier() const { return DifficultyMultiplier(); }
  // Waves' gold plus the level bonus: 275 for the 25th battle, 125 for every 5th, else 25.
  int GoldAwarded() const;
  // 30 for a difficult battle, plus 100 for the 25th battle.
  int GemsRewarded() const;
  float Duration() const;
  float DifficultyRating() const;
  // Distinct enemy kinds of all waves, in order of first appearance.
  std::vector<const EnemyData*> AllEnemies() const;
  std::vector<const EnemyData*> GetEnemiesUsed() const { return AllEnemies(); }
  // Index of that very wave object in `waves`, or −1.
  int GetWaveIndex(const Wave& wave) const;
  // Battle level-ups bought by the experience of the waves before index `wave`.
  int PlayerLevelReachedInWave(int wave) const;
  // 1-based numbers of the elite waves joined by ";" ("2;5"); empty when none.
  std::string EliteWaves() const;
  // The menu map's picture for the level's best reward; null for none. The enemy fallback draws
  // from the shared generator with a fixed seed and restores its state afterwards.
  const platform::Sprite* GetBestRewardSprite(bool disallowEnemies) const;

  // One line of the levels sheet for balancing: ten columns joined by ",".
  std::string ToCSVLine() const;
  // The column captions of ToCSVLine, in the same order.
  static std::string CSVHeader();
};
