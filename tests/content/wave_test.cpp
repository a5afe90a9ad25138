/*
 * Pins down the arithmetic of a wave: how its duration reacts to the player's record, how
 * difficulty climbs over waves and levels, and how gold, experience and rating are summed. The
 * table tests call the formulas directly on values or on waves built in place. The WaveTest cases
 * build worlds and start a LevelManager, because there a wave must find the level that holds it.
 * That search goes by address, so waves are taken by reference and lists are resized before the
 * manager starts.
 */
#include "content/wave.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"
#include "content/enemy_data.h"
#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "progression/level_manager.h"

namespace {

// The streak of first-try wins, the losses in a row and whether the wave is elite, with the factor
// they must give. The failure message prints the first two as b and c.
struct FactorCase {
  int firstTimeWins;
  int losses;
  bool elite;
  float factor;
};

TEST(WaveDurationFactor, StreakAndLossTables) {
  // With no loss the factor drops by 0.05 per win, from 0.85 at 5 wins to 0.6 at 10, and a streak
  // of 25 gives no more than that. One loss takes part of it back: 0.75 becomes 0.9 at 7 wins.
  // Without a streak, losses lengthen the wave up to 1.8, which 40 losses do not exceed.
  const FactorCase cases[] = {
      // Streak of first-try wins with no loss / one loss; the elite flag plays no part.
      {5, 0, false, 0.85f},
      {5, 1, false, 0.95f},
      {6, 0, false, 0.8f},
      {6, 1, false, 0.95f},
      {7, 0, false, 0.75f},
      {7, 1, true, 0.9f},
      {8, 0, true, 0.7f},
      {8, 1, false, 0.85f},
      {9, 0, false, 0.65f},
      {9, 1, false, 0.8f},
      {10, 0, false, 0.6f},
      {10, 1, false, 0.75f},
      {25, 0, true, 0.6f},
      {25, 1, false, 0.75f},
      // No streak: lengthened by losses, elite waves more.
      {4, 0, true, 1.0f},
      {0, 1, true, 1.0f},
      {0, 2, false, 1.0f},
      {0, 2, true, 1.1f},
      {0, 3, false, 1.1f},
      {0, 3, true, 1.1f},
      {0, 4, false, 1.1f},
      {0, 4, true, 1.2f},
      {0, 5, false, 1.2f},
      {0, 5, true, 1.3f},
      {0, 6, false, 1.3f},
      {0, 6, true, 1.3f},
      {0, 7, false, 1.3f},
      {0, 7, true, 1.4f},
      {0, 8, false, 1.5f},
      {0, 8, true, 1.5f},
      {0, 9, false, 1.5f},
      {0, 9, true, 1.6f},
      {0, 10, false, 1.7f},
      {0, 10, true, 1.8f},
      {3, 40, true, 1.8f},
      // A streak with two or more losses counts as losses; an unknown level (−1) as no streak.
      {7, 2, true, 1.1f},
      {7, 4, false, 1.1f},
      {-1, 0, false, 1.0f},
  };
  for (const FactorCase& c : cases) {
    EXPECT_FLOAT_EQ(Wave::DurationFactor(c.firstTimeWins, c.losses, c.elite), c.factor)
        << "b=" << c.firstTimeWins << " c=" << c.losses << " elite=" << c.elite;
  }
}

class WaveTest : public wktest::ContentTest {};

TEST_F(WaveTest, ActualDurationFollowsTheRecordOfTheLevelHoldingTheWave) {
  WorldDataScriptable& world = AddWorld(9, 1);
  LevelManager* manager = StartLevelManager();
  ASSERT_NE(manager, nullptr);
  // Levels 0 to 6 are won at the first try, so level 7 comes after a streak of seven.
  for (int i = 0; i < 7; ++i) LevelManager::SetWonFirstTime(world.levels[i]->levelID);
  const LevelDataScriptable& level = *world.levels[7];
  // Must stay a reference: the copy made at the end of this test is no longer found in any level.
  const Wave& wave = level.waves[0];

  // Seven wins without a loss give 0.75, so 20 becomes 15.
  EXPECT_FLOAT_EQ(wave.ActualDuration(), 20 * 0.75f);
  LevelManager::SetLossesInARow(level.levelID, 1);
  // One loss raises the factor to 0.9, so the same wave now lasts 18. The record is read on each
  // call, not stored in the wave.
  EXPECT_FLOAT_EQ(wave.ActualDuration(), 20 * 0.9f);
  level.SetCompleted(true);
  // Once the level is completed, neither the streak nor the loss counts.
  EXPECT_FLOAT_EQ(wave.ActualDuration(), 20);

  const LevelDataScriptable& huntLevel = *world.hunts[0].huntLevelData;
  LevelManager::SetLossesInARow(huntLevel.levelID, 4);
  // Four losses would stretch a plain wave of a normal level by 1.1, but a hunt keeps its authored
  // length.
  EXPECT_FLOAT_EQ(huntLevel.waves[0].ActualDuration(), 20);

  // A copy of a wave is no wave of any level: its authored length.
  Wave copy = wave;
  EXPECT_FLOAT_EQ(copy.ActualDuration(), 20);
}

TEST_F(WaveTest, LossesLengthenEliteWavesMore) {
  EnemyData& ogre = AddEnemy("ogre", true);
  WorldDataScriptable& world = AddWorld(2);
  LevelDataScriptable& level = const_cast<LevelDataScriptable&>(*world.levels[1]);
  // Puts the elite enemy into wave 1 alone, so waves 0 and 1 share level and losses and differ
  // just in that.
  level.waves[1].enemies.push_back(&ogre);
  StartLevelManager();
  LevelManager::SetLossesInARow(level.levelID, 4);
  // Four losses give 1.1 for the plain wave and 1.2 for the elite one, so 22 and 24.
  EXPECT_FLOAT_EQ(level.waves[0].ActualDuration(), 20 * 1.1f);
  EXPECT_FLOAT_EQ(level.waves[1].ActualDuration(), 20 * 1.2f);
}

TEST_F(WaveTest, DifficultyRampsRunFromFirstToLast) {
  WorldDataScriptable& world = AddWorld(5);
  // Five levels from 1 to 3 climb by (3 - 1) / 4 = 0.5 each.
  world.minDiffMultiplier = 1;
  world.maxDiffMultiplier = 3;
  LevelDataScriptable& level = const_cast<LevelDataScriptable&>(*world.levels[2]);
  level.waves.resize(5);  // before any lookup: waves are matched by address
  level.minWaveDifficultyMultiplier = 1;
  level.maxWaveDifficultyMultiplier = 2;
  // On the ramp, wave 3 would have 1.75. The manual value takes its place and leaves the
  // neighbours alone, so wave 4 still ends at 2.
  level.waves[3].setDifficultyManually = true;
  level.waves[3].difficultyMultiplier = 7;
  WorldDataScriptable& single = AddWorld(1);
  single.minDiffMultiplier = 4;
  single.maxDiffMultiplier = 9;
  LevelDataScriptable& oneWave = const_cast<LevelDataScriptable&>(*single.levels[0]);
  oneWave.waves.resize(1);
  oneWave.minWaveDifficultyMultiplier = 1.5f;
  oneWave.maxWaveDifficultyMultiplier = 3;
  StartLevelManager();

  // Steps of (2 - 1) / 4 = 0.25. The level's own multiplier, 2 for the middle level, is not part
  // of these values, as wave 0 still gives 1.
  const float waveRamp[] = {1, 1.25f, 1.5f, 7, 2};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(level.waves[i].DifficultyMultiplier(), waveRamp[i]) << "wave " << i;
  EXPECT_FLOAT_EQ(level.waves[4].HealthMultiplier(), 2);
  EXPECT_FLOAT_EQ(level.waves[4].DamageMultiplier(), 2);
  const float levelRamp[] = {1, 1.5f, 2, 2.5f, 3};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(world.levels[i]->DifficultyMultiplier(), levelRamp[i]) << "level " << i;
  // From here the level's place in the world no longer matters: 0.5 replaces the 2 from its ramp.
  level.setDifficultyManually = true;
  level.difficultyMultiplier = 0.5f;
  EXPECT_FLOAT_EQ(level.DifficultyMultiplier(), 0.5f);
  // One level, one wave: the first value of each ramp (no division by zero).
  EXPECT_FLOAT_EQ(oneWave.DifficultyMultiplier(), 4);
  // The single level and the single wave give 4 and 1.5, the lower ends, and not 9 or 3.
  EXPECT_FLOAT_EQ(oneWave.waves[0].DifficultyMultiplier(), 1.5f);
}

struct SumCase {
  int count;
  Wave::GroupSize group;
  float chance;  // of gold and of experience, amount 1
  bool setExp;
  float expMultiplier;
  int gold;
  int exp;
};

// Both sums divide whole numbers by 2, but at different points. Gold halves the group first, so a
// group of 1 to 2 counts as 1, and five of them at chance 0.5 make 2.5. Experience multiplies by
// the count first: 5 × 3 = 15, halved to 7, which at 0.5 makes 3.5. Moving either division changes
// the results.
TEST(WaveSums, GoldAndExperienceRoundHalvesToEven) {
  // gold = round(a × ((x + y) / 2) × count), exp = round(e × ((count × (x + y)) / 2) × multiplier)
  const SumCase cases[] = {
      {5, {1, 2}, 0.5f, false, 1, 2, 4},  // 2.5 → 2;  7 × 0.5 = 3.5 → 4
      {7, {1, 2}, 0.5f, false, 1, 4, 5},  // 3.5 → 4;  10 × 0.5 = 5
      {1, {1, 2}, 0.5f, false, 1, 0, 0},  // 0.5 → 0;  1 × 0.5 = 0.5 → 0
      {3, {1, 2}, 0.5f, false, 1, 2, 2},  // 1.5 → 2;  4 × 0.5 = 2
      {4, {2, 3}, 1, true, 1.5f, 8, 15},  // g = 2;    10 × 1.5 = 15
      {3, {1, 4}, 1, true, 0.1f, 6, 1},   // g = 2;    7 × 0.1 = 0.7 → 1
      {3, {1, 4}, 1, false, 0.1f, 6, 7},  // the multiplier only with setExpMultiplier
  };
  for (const SumCase& c : cases) {
    // With a single template and an amount of 1, the average per enemy is simply the chance.
    EnemyData enemy;
    enemy.chanceOfGold = c.chance;
    enemy.amountOfGold = 1;
    enemy.chanceOfExperience = c.chance;
    enemy.amountOfExperience = 1;
    Wave wave;
    wave.count = c.count;
    wave.groupSize = c.group;
    wave.enemies = {&enemy};
    wave.setExpMultiplier = c.setExp;
    wave.expMultiplier = c.expMultiplier;
    EXPECT_EQ(wave.GoldAwarded(), c.gold) << "count " << c.count << " group " << c.group.x << "-" << c.group.y;
    EXPECT_EQ(wave.ExpGiven(), c.exp) << "count " << c.count << " group " << c.group.x << "-" << c.group.y;
  }
}

TEST(WaveSums, AveragesOverTemplatesAndRatesDifficulty) {
  EnemyData rich, poor;
  rich.chanceOfGold = 1;
  rich.amountOfGold = 3;
  // A chance of 0 makes the amount irrelevant, so that field is left at its default. The average
  // over both templates is (3 + 0) / 2 = 1.5.
  poor.chanceOfGold = 0;
  rich.health = 175;  // rating 175 / 8.75 × (2 / 1) = 40
  rich.damage = 2;
  rich.attackCooldown = 1;
  poor.health = 35;  // 35 / 8.75 × (1 / 2) = 2
  poor.damage = 1;
  poor.attackCooldown = 2;
  Wave wave;
  wave.count = 5;
  wave.groupSize = {1, 3};
  wave.duration = 20;
  wave.enemies = {&rich, &poor};
  EXPECT_EQ(wave.GoldAwarded(), 15);              // 1.5 × 2 × 5
  EXPECT_FLOAT_EQ(wave.TimeBetweenEnemies(), 2);  // 20 / (2 × 5)
  EXPECT_EQ(wave.AmountOfEnemies(), 10);
  // The ratings 40 and 2 average to 21, and the expected result is half of that, 10.5.
  EXPECT_FLOAT_EQ(wave.DifficultyRating(), 21.0f / 2);
  // A default wave has no templates to average over, and must give zero rather than divide by
  // their number.
  Wave empty;
  EXPECT_EQ(empty.GoldAwarded(), 0);
  EXPECT_EQ(empty.ExpGiven(), 0);
  EXPECT_FALSE(empty.Elite());
}

}  // namespace
