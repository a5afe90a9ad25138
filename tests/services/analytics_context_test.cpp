/*
 * Checks how AnalyticsContext turns the level manager's state into the mode, world, battle and
 * wave numbers that events carry. The fixture owns the level and world records, and
 * StartLevelManager hands pointers to them to a new manager. Tests that need completed battles
 * mark them before starting the manager, then select a world or hunt and compare the numbers
 * returned. The wave is passed as an index and comes back plus one.
 */
#include "services/analytics_context.h"

#include <gtest/gtest.h>

#include <deque>

#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/core/scene.h"
#include "services/analytics_events.h"
#include "support/test_world.h"

using namespace platform;

namespace {

// Two worlds of three levels; the first world has two hunts.
class AnalyticsContextTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    for (auto& world : worldRecords) {
      for (int i = 0; i < 3; ++i) {
        levelRecords.emplace_back();
        world.levels.push_back(&levelRecords.back());
      }
    }
    // Both hunts belong to world index 0, which lets a test select the other world and see which
    // of the two is reported.
    for (int i = 0; i < 2; ++i) {
      levelRecords.emplace_back();
      Hunt hunt;
      hunt.bossName = "Boss " + std::to_string(i);
      hunt.huntLevelData = &levelRecords.back();
      worldRecords[0].hunts.push_back(hunt);
    }
  }
  LevelManager* StartLevelManager() {
    GameObject* go = GameObject::Create("LevelManager");
    // Kept inactive until worlds is filled, so that whatever activation runs already finds the
    // complete list.
    go->SetActive(false);
    auto* manager = go->AddComponent<LevelManager>();
    for (const auto& world : worldRecords) manager->worlds.push_back(&world);
    go->SetActive(true);
    return manager;
  }
  // Worlds and hunts point into this container. A deque keeps those pointers valid while
  // emplace_back adds records, where a vector could move them.
  std::deque<LevelDataScriptable> levelRecords;
  WorldDataScriptable worldRecords[2];
};

TEST_F(AnalyticsContextTest, NormalModeCountsTheFirstUncompletedBattleFromOne) {
  worldRecords[0].levels[0]->SetCompleted(true);
  LevelManager* levels = StartLevelManager();
  // Level index 0 is completed, so the first open one is index 1, reported as battle 2. Wave index
  // 2 becomes 3.
  Analytics::GameContext context = AnalyticsContext::Current(*levels, 2, AnalyticsContext::HuntNumbering::OneBased);
  EXPECT_EQ(context.gameMode, "Normal");
  EXPECT_EQ(context.mainWorld, 1);
  EXPECT_EQ(context.mainBattle, 2);
  EXPECT_EQ(context.mainWave, 3);
}

TEST_F(AnalyticsContextTest, AWorldWithEveryBattleCompletedReportsItsNumberOfBattles) {
  for (const LevelDataScriptable* level : worldRecords[1].levels) level->SetCompleted(true);
  LevelManager* levels = StartLevelManager();
  levels->SetSelectedWorld(1);
  Analytics::GameContext context = AnalyticsContext::Current(*levels, 0, AnalyticsContext::HuntNumbering::OneBased);
  EXPECT_EQ(context.mainWorld, 2);
  // With no open battle left, the number stops at the count of levels, 3, instead of running on to
  // 4.
  EXPECT_EQ(context.mainBattle, 3);
  AnalyticsContext::Progress wave = AnalyticsContext::SelectedWorld(*levels);
  EXPECT_EQ(wave.mainWorld, 2);
  EXPECT_EQ(wave.mainBattle, 3);
}

TEST_F(AnalyticsContextTest, HuntModeCountsTheHuntAsTheEventAsks) {
  LevelManager* levels = StartLevelManager();
  levels->SetSelectedWorld(1);
  levels->SetSelectedHunt(worldRecords[0].hunts[1]);
  levels->SetGameMode(LevelManager::GameMode::Hunt);
  struct Case {
    AnalyticsContext::HuntNumbering numbering;
    int battle;
  };
  // Hunt index 1 gives 2 or 1 depending on the numbering. World and wave ignore that choice: wave
  // index 4 is 5 both times.
  for (Case c :
       {Case{AnalyticsContext::HuntNumbering::OneBased, 2}, Case{AnalyticsContext::HuntNumbering::ZeroBased, 1}}) {
    Analytics::GameContext context = AnalyticsContext::Current(*levels, 4, c.numbering);
    EXPECT_EQ(context.gameMode, "Hunt");
    EXPECT_EQ(context.mainWorld, 1) << "the hunt's world, not the selected one";
    EXPECT_EQ(context.mainBattle, c.battle);
    EXPECT_EQ(context.mainWave, 5);
  }
  FeatureBoosterUsageEvent ev;
  ev.SetGameContext(AnalyticsContext::Current(*levels, 0, AnalyticsContext::HuntNumbering::ZeroBased));
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("main_game_mode")), "Hunt");
}

TEST_F(AnalyticsContextTest, UpgradesUseTheLastUnlockedWorld) {
  for (const LevelDataScriptable* level : worldRecords[0].levels) level->SetCompleted(true);
  worldRecords[1].levels[0]->SetCompleted(true);
  LevelManager* levels = StartLevelManager();
  // No world is selected here. Completing all of the first world unlocks the second, where one
  // finished battle makes battle 2 the next.
  AnalyticsContext::Progress progress = AnalyticsContext::LastUnlocked(*levels);
  EXPECT_EQ(progress.mainWorld, 2);
  EXPECT_EQ(progress.mainBattle, 2);
}

TEST_F(AnalyticsContextTest, WithoutALevelManagerTheModeIsEmptyAndTheErrorIsLogged) {
  wktest::LogCapture log;
  // This overload looks up the level manager itself. When there is none the world stays 0, but the
  // wave is still counted, from index 1 to 2.
  Analytics::GameContext context = AnalyticsContext::Current(1, AnalyticsContext::HuntNumbering::OneBased);
  EXPECT_EQ(context.gameMode, "");
  EXPECT_EQ(context.mainWorld, 0);
  EXPECT_EQ(context.mainWave, 2);
  EXPECT_TRUE(log.ContainsError("LevelManager not found in the scene."));
}

}  // namespace
