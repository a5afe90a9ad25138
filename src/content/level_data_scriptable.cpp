/*
 * Answers questions about one battle by joining its own waves with the place LevelManager gives
 * it. The index, world, hunt, background and music queries look the level up by levelID and settle
 * for -1, false or null when there is no manager. Rewards, difficulty and the map picture build on
 * those answers, while the totals walk the waves. Completion is kept under a preference key made
 * from levelID, so the record itself is not changed.
 */
#include "content/level_data_scriptable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "content/enemy_data.h"
#include "content/experience_curve.h"
#include "content/passive_skill_card_data.h"
#include "content/persisted_flag.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/random.h"
#include "progression/level_manager.h"
#include "progression/towers_manager.h"
#include "toolkit/velmo_utilities.h"

namespace {

// Prefix and ID text are the key of saved progress: altering either makes completed levels read as
// not completed.
std::string CompletedKey(const com::Velmo::Tools::UniqueID& id) { return "LevelCompleted_" + id.ToString(); }

// Fixed point with two decimals, whatever the locale.
std::string F2(float v) {
  // The largest float prints as 39 digits, a point and two decimals, with a sign at most 43
  // characters, so the buffer is large enough.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
  return buffer;
}

// The shortest text that reads back as the same float ("12.5", "30").
std::string Shortest(float v) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating zero, so the text is built from the range that ends at
  // result.ptr.
  return std::string(buffer, result.ptr);
}

// `column` turns one wave into text. Separators stand only between waves, giving "3;5;4" for three
// waves and an empty text for none.
template <class F>
std::string JoinWaves(const std::vector<Wave>& waves, F column) {
  std::string out;
  for (size_t i = 0; i < waves.size(); ++i) {
    if (i) out += ';';
    out += column(waves[i]);
  }
  return out;
}

}  // namespace

bool LevelDataScriptable::Completed() const { return PersistedFlag::Read(CompletedKey(levelID)); }

void LevelDataScriptable::SetCompleted(bool value) const { PersistedFlag::Write(CompletedKey(levelID), value); }

int LevelDataScriptable::LevelIndex() const {
  LevelManager* levels = LevelManager::Instance();
  return levels ? levels->GetLevelIndex(levelID) : -1;
}

int LevelDataScriptable::WorldIndex() const {
  LevelManager* levels = LevelManager::Instance();
  return levels ? levels->GetWorldIndexByLevel(levelID) : -1;
}

bool LevelDataScriptable::IsHunt() const {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return false;
  int w = levels->GetWorldIndexByLevel(levelID);
  // The index is checked before use because it may be negative for an unplaced level, and a slot
  // in the list may be null.
  if (w < 0 || w >= static_cast<int>(levels->worlds.size()) || !levels->worlds[w]) return false;
  return levels->worlds[w]->IsLevelAHunt(levelID);
}

bool LevelDataScriptable::WonFirstTime() const { return LevelManager::WonFirstTime(levelID); }

const platform::Sprite* LevelDataScriptable::Background() const {
  LevelManager* levels = LevelManager::Instance();
  return levels ? levels->GetBackground(levelID) : nullptr;
}

const platform::AudioClip* LevelDataScriptable::Music() const {
  LevelManager* levels = LevelManager::Instance();
  return levels ? levels->GetMusic(levelID, IsHunt()) : nullptr;
}

float LevelDataScriptable::DifficultyMultiplier() const {
  if (setDifficultyManually) return difficultyMultiplier;
  LevelManager* levels = LevelManager::Instance();
  const WorldDataScriptable* world = levels ? levels->GetWorldByLevel(levelID) : nullptr;
  int i = world ? world->GetLevelIndex(levelID) : -1;
  if (i < 0) return difficultyMultiplier;  // a hunt's level, or a level outside the worlds
  int n = static_cast<int>(world->levels.size());
  // With a single level the division by n - 1 below would be by zero, so that level takes the
  // lower end of the ramp.
  if (n <= 1) return world->minDiffMultiplier;
  // The level's place becomes a fraction from 0 for the first to 1 for the last: index 2 of five
  // levels gives 2 / 4 = 0.5, which Map carries over to the world's range.
  return com::Velmo::Tools::VelmoUtilities::Map(static_cast<float>(i) / static_cast<float>(n - 1), 0, 1,
                                                world->minDiffMultiplier, world->maxDiffMultiplier);
}

int LevelDataScriptable::GoldAwarded() const {
  int gold = 0;
  for (const Wave& wave : waves) gold += wave.GoldAwarded();
  int index = LevelIndex();
  // Tested before the rule for every fifth battle, which index 24 would also meet, since 25 % 5 is
  // 0. Index 4 gets 125 and index 5 gets 25.
  if (index == 24) return gold + 275;
  return gold + ((index + 1) % 5 == 0 ? 125 : 25);
}

// The two parts add up: a difficult battle at index 24 gives 130.
int LevelDataScriptable::GemsRewarded() const { return (difficultBattle ? 30 : 0) + (LevelIndex() == 24 ? 100 : 0); }

float LevelDataScriptable::Duration() const {
  float total = 0;
  for (const Wave& wave : waves) total += wave.duration;
  return total;
}

float LevelDataScriptable::DifficultyRating() const {
  float total = 0;
  for (const Wave& wave : waves) total += wave.DifficultyRating();
  return total;
}

std::vector<const EnemyData*> LevelDataScriptable::AllEnemies() const {
  std::vector<const EnemyData*> out;
  for (const Wave& wave : waves) {
    for (const EnemyData* enemy : wave.enemies) {
      // Kinds are told apart by the address of their record and null entries are skipped, so A, B,
      // A, C gives A, B, C.
      if (enemy && std::find(out.begin(), out.end(), enemy) == out.end()) out.push_back(enemy);
    }
  }
  return out;
}

int LevelDataScriptable::GetWaveIndex(const Wave& wave) const {
  for (size_t i = 0; i < waves.size(); ++i) {
    // Compares addresses, so a copy of a wave with equal contents gives -1; pass a reference into
    // this level's own list.
    if (&waves[i] == &wave) return static_cast<int>(i);
  }
  return -1;
}

int LevelDataScriptable::PlayerLevelReachedInWave(int wave) const {
  int total = 0;
  // A negative index counts no waves and one past the end counts them all; 2 adds up waves 0 and
  // 1.
  int end = std::clamp(wave, 0, static_cast<int>(waves.size()));
  for (int i = 0; i < end; ++i) total += waves[i].ExpGiven();
  return ExperienceCurve::GetLevelFromExp(static_cast<float>(total));
}

std::string LevelDataScriptable::EliteWaves() const {
  std::string out;
  for (size_t i = 0; i < waves.size(); ++i) {
    if (!waves[i].Elite()) continue;
    // Looks at the text rather than at i, because waves that are not elite may come before the
    // first number.
    if (!out.empty()) out += ';';
    out += std::to_string(i + 1);
  }
  return out;
}

// The first match wins: a tower unlocked here, then a passive, the chest, the gems, and last one
// of the level's enemies.
const platform::Sprite* LevelDataScriptable::GetBestRewardSprite(bool disallowEnemies) const {
  int worldIndex = WorldIndex();
  int levelIndex = LevelIndex();
  auto unlocksHere = [&](const SkillCardData& card) {
    return card.unlockOnWorld == worldIndex && card.unlockOnBattle == levelIndex;
  };
  if (TowersManager* towers = TowersManager::Instance()) {
    for (const TowerSkillCardData* card : towers->allTowers) {
      if (card && card->unlockType == UnlockType::Progression && unlocksHere(*card)) return card->towerIcon.Get();
    }
    for (const PassiveSkillCardData* card : towers->allPassives) {
      if (card && card->unlockType != UnlockType::Start && unlocksHere(*card)) {
        return card->levels.empty() ? nullptr : card->levels[0].towerLevelImage.Get();
      }
    }
  }
  LevelManager* levels = LevelManager::Instance();
  if ((levelIndex + 1) % 5 == 0) return levels ? levels->chestIcon.Get() : nullptr;
  if (difficultBattle) return levels ? levels->gemsIcon.Get() : nullptr;
  if (disallowEnemies) return nullptr;
  std::vector<const EnemyData*> enemies = AllEnemies();
  if (enemies.empty()) return nullptr;
  // A fixed seed so the same level always shows the same enemy; the game's own sequence is put
  // back afterwards so the menu never disturbs a seeded run.
  platform::Random::State saved = platform::Random::GetState();
  // World index 1 and level index 6 give seed 2 * 7 = 14. Levels with the same product share a
  // seed but pick from their own enemies.
  platform::Random::InitState(static_cast<uint32_t>((worldIndex + 1) * (levelIndex + 1)));
  int pick = platform::Random::Range(0, static_cast<int>(enemies.size()));
  platform::Random::SetState(saved);
  return enemies[pick]->sprite.Get();
}

// Three separators nest: "," between columns, ";" between waves and "-" inside one wave, so group
// sizes 1 to 3 and 2 to 4 read "1-3;2-4". The order of the push_back calls must stay that of
// CSVHeader.
std::string LevelDataScriptable::ToCSVLine() const {
  std::vector<std::string> columns;
  columns.push_back(JoinWaves(waves, [](const Wave& w) { return std::to_string(w.count); }));
  columns.push_back(JoinWaves(
      waves, [](const Wave& w) { return std::to_string(w.groupSize.x) + "-" + std::to_string(w.groupSize.y); }));
  columns.push_back(JoinWaves(waves, [](const Wave& w) {
    std::string names;
    for (size_t i = 0; i < w.enemies.size(); ++i) {
      // A null enemy still gets its dash, so the others keep their positions: "A--C".
      if (i) names += '-';
      if (w.enemies[i]) names += w.enemies[i]->enemyName;
    }
    return names;
  }));
  columns.push_back(JoinWaves(waves, [](const Wave& w) { return Shortest(w.duration); }));
  columns.push_back(JoinWaves(waves, [](const Wave& w) {
    // "false" marks a multiplier that was not set by hand, which keeps it apart from one set to
    // 1.00.
    return w.setDifficultyManually ? F2(w.DifficultyMultiplier()) : std::string("false");
  }));
  columns.push_back(
      JoinWaves(waves, [](const Wave& w) { return w.setExpMultiplier ? F2(w.expMultiplier) : std::string("false"); }));
  columns.push_back(difficultBattle ? "True" : "False");
  columns.push_back(F2(minWaveDifficultyMultiplier) + "-" + F2(maxWaveDifficultyMultiplier));
  columns.push_back(setDifficultyManually ? F2(difficultyMultiplier) : std::string("false"));
  columns.push_back(levelID.ToString());
  std::string line;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) line += ',';
    line += columns[i];
  }
  return line;
}

std::string LevelDataScriptable::CSVHeader() {
  return "Counts,GroupSizes,Enemies,Durations,WaveDifficulty,WaveExpMultiplier,DifficultBattle,"
         "WaveDifficultyRamp,LevelDifficulty,LevelID";
}
