/*
 * Checks what a level works out from its waves, its place in the world and the preferences store:
 * bonuses, completion, enemy lists, durations, experience and the CSV export. The tests build
 * levels through the fixture and then overwrite the fields they measure. Those that depend on the
 * battle number or the reward picture also start a level manager once the world is built.
 */
#include "content/level_data_scriptable.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"
#include "content/enemy_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/random.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"

namespace {

using platform::Prefs;

class LevelDataTest : public wktest::ContentTest {};

TEST_F(LevelDataTest, GoldAndGemBonusesFollowTheBattleNumber) {
  Plain().chanceOfGold = 0;  // the waves pay nothing: only the bonus is left
  WorldDataScriptable& world = AddWorld(25);
  // The world lists its levels as pointers to const, so the cast is needed to change a level after
  // it was added.
  const_cast<LevelDataScriptable*>(world.levels[24])->difficultBattle = true;
  const_cast<LevelDataScriptable*>(world.levels[6])->difficultBattle = true;
  StartLevelManager();
  struct Case {
    int index;
    int gold;
    int gems;
  };
  // The index is one less than the battle number. Battles 5, 10 and 20 add 100 gold to the base of
  // 25, and battle 25 adds 250. A difficult battle adds 30 gems but no gold, as battle 7 shows;
  // battle 25 gets 100 gems more, which makes 130.
  const Case cases[] = {{0, 25, 0}, {2, 25, 0}, {4, 125, 0}, {6, 25, 30}, {9, 125, 0}, {19, 125, 0}, {24, 275, 130}};
  for (const Case& c : cases) {
    EXPECT_EQ(world.levels[c.index]->GoldAwarded(), c.gold) << "battle " << c.index + 1;
    EXPECT_EQ(world.levels[c.index]->GemsRewarded(), c.gems) << "battle " << c.index + 1;
  }
}

TEST_F(LevelDataTest, CompletedReadsTrueOnlyForOne) {
  LevelDataScriptable& level = AddLevel();
  const std::string key = "LevelCompleted_" + level.levelID.ToString();
  EXPECT_FALSE(level.Completed());
  // A stored 2 must not count as completed, so a reader that merely tests for a nonzero value
  // would fail here.
  Prefs::SetInt(key, 2);
  EXPECT_FALSE(level.Completed());
  level.SetCompleted(true);
  EXPECT_EQ(Prefs::GetInt(key), 1);
  EXPECT_TRUE(level.Completed());
  level.SetCompleted(false);
  EXPECT_EQ(Prefs::GetInt(key), 0);
}

TEST_F(LevelDataTest, EliteWavesListsOneBasedNumbers) {
  EnemyData& elite = AddEnemy("elite", true);
  LevelDataScriptable& level = AddLevel(6);
  EXPECT_EQ(level.EliteWaves(), "");
  // The elite joins the enemies already in this wave, while in waves[4] it stands alone; both
  // waves must be listed.
  level.waves[1].enemies.push_back(&elite);
  level.waves[4].enemies = {&elite};
  EXPECT_EQ(level.EliteWaves(), "2;5");
}

TEST_F(LevelDataTest, EnemiesExperienceAndDurations) {
  EnemyData& a = AddEnemy("a");
  EnemyData& b = AddEnemy("b");
  LevelDataScriptable& level = AddLevel(3);
  level.waves[0].enemies = {&b};
  level.waves[1].enemies = {&a, &b};
  level.waves[2].enemies = {&b, &a};
  level.waves[2].duration = 12.5f;
  // Enemies come in order of first appearance and without repeats: b from wave 0, then a from wave
  // 1.
  EXPECT_EQ(level.AllEnemies(), (std::vector<const EnemyData*>{&b, &a}));
  // The changed wave gives 12.5 and the two untouched waves give the other 40.
  EXPECT_FLOAT_EQ(level.Duration(), 52.5f);
  EXPECT_EQ(level.GetWaveIndex(level.waves[2]), 2);
  // A copy has the same values but is not an element of the level's list, so waves are found by
  // identity and not by content.
  Wave other = level.waves[2];
  EXPECT_EQ(level.GetWaveIndex(other), -1);

  // Each wave gives round(1 × (4 × 4) / 2) = 8 experience: 0, 8, 16 before waves 0, 1, 2.
  EXPECT_EQ(level.PlayerLevelReachedInWave(0), 0);
  EXPECT_EQ(level.PlayerLevelReachedInWave(1), 1);  // 8: 5 spent, 3 left < 8
  EXPECT_EQ(level.PlayerLevelReachedInWave(2), 2);  // 16: 5 + 8, 3 left < 12
}

TEST_F(LevelDataTest, CsvLineHasTenColumns) {
  EnemyData& goblin = AddEnemy("Goblin");
  EnemyData& bat = AddEnemy("Bat");
  LevelDataScriptable& level = AddLevel(2);
  level.levelID = com::Velmo::Tools::UniqueID("0f8fad5b-d9cb-469f-a165-70867728950e");
  // Starts from a default Wave so that nothing the fixture filled in reaches the expected line.
  level.waves[0] = Wave{};
  level.waves[0].count = 5;
  level.waves[0].groupSize = {1, 2};
  level.waves[0].enemies = {&goblin, &bat};
  level.waves[0].duration = 20;
  level.waves[1] = Wave{};
  level.waves[1].count = 8;
  level.waves[1].groupSize = {2, 3};
  level.waves[1].enemies = {&bat};
  level.waves[1].duration = 22.5f;
  level.waves[1].setDifficultyManually = true;
  // The nearest float lies just below 1.255, so two decimals print 1.25 and not 1.26.
  level.waves[1].difficultyMultiplier = 1.255f;
  level.waves[1].setExpMultiplier = true;
  level.waves[1].expMultiplier = 1.5f;
  level.difficultBattle = true;
  level.minWaveDifficultyMultiplier = 1;
  level.maxWaveDifficultyMultiplier = 1.4f;
  // Commas part the columns, semicolons the waves, and hyphens the values within a wave. A
  // multiplier that was not set by hand prints as false, while the difficult battle column prints
  // a capitalised True or False.
  EXPECT_EQ(level.ToCSVLine(),
            "5;8,1-2;2-3,Goblin-Bat;Bat,20;22.5,false;1.25,false;1.50,True,1.00-1.40,false,"
            "0f8fad5b-d9cb-469f-a165-70867728950e");
  level.setDifficultyManually = true;
  level.difficultyMultiplier = 2;
  level.difficultBattle = false;
  // The search includes both neighbouring columns, so it also proves that 2.00 stands right after
  // the ramp.
  EXPECT_NE(level.ToCSVLine().find(",False,1.00-1.40,2.00,"), std::string::npos);
  EXPECT_EQ(LevelDataScriptable::CSVHeader(),
            "Counts,GroupSizes,Enemies,Durations,WaveDifficulty,WaveExpMultiplier,DifficultBattle,"
            "WaveDifficultyRamp,LevelDifficulty,LevelID");
}

TEST_F(LevelDataTest, BestRewardFallbacksLeaveTheGameSequenceAlone) {
  WorldDataScriptable& world = AddWorld(3);
  const_cast<LevelDataScriptable*>(world.levels[1])->difficultBattle = true;
  LevelManager* manager = StartLevelManager();
  // No sprite files in tests: every picture is null, so only the order of the fallbacks and the
  // random state can be seen.
  manager->gemsIcon.name = "";
  EXPECT_EQ(world.levels[0]->GetBestRewardSprite(true), nullptr);
  platform::Random::InitState(99);
  // Choosing a picture must not draw from the shared random sequence, or merely showing a reward
  // would change later draws. The state is taken after seeding and compared after the call.
  platform::Random::State before = platform::Random::GetState();
  world.levels[0]->GetBestRewardSprite(false);
  EXPECT_EQ(platform::Random::GetState(), before);
}

}  // namespace
