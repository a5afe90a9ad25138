/*
 * Checks how the level manager turns stored progress into unlocked worlds, a selected world, open
 * hunts, battle lists and planning sums, and what its static content check reports. A test first
 * builds worlds in the fixture's content, then starts the manager on that list, then changes
 * progress through levels, worlds, hunts or prefs and asks the manager again. The worlds have to
 * exist before the start, because startup itself unlocks and selects worlds. The content check
 * needs no running manager: its tests pass the world list straight in and compare the returned
 * errors with the captured log.
 */
#include "progression/level_manager.h"

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/storage/prefs.h"
#include "progression/progression_fixture.h"

using platform::Prefs;

namespace {

class LevelManagerTest : public wktest::ProgressionTest {
 protected:
  // Hands over the world list in the setup callback, so add the worlds before calling this. The
  // tests expect unlocking and selection to be done by the time it returns.
  LevelManager* Start() {
    return wktest::MakeManager<LevelManager>("LevelManager", [this](LevelManager& m) { m.worlds = content.worlds; });
  }
  // Marks the levels one by one and leaves the world's own completed flag alone, so a test can see
  // whether world completion is worked out from the levels.
  static void CompleteAll(const WorldDataScriptable& world) {
    for (const LevelDataScriptable* level : world.levels) level->SetCompleted(true);
  }
};

TEST_F(LevelManagerTest, FreshStoreUnlocksTheFirstWorldAndOnlyTheVeryFirstHunt) {
  content.AddWorld(3, 2);
  content.AddWorld(3, 1);
  // Set to a different value first, so the 90 read back below proves that starting the manager
  // writes the frame rate.
  platform::Application::targetFrameRate = 30;
  LevelManager* levels = Start();
  EXPECT_EQ(LevelManager::Instance(), levels);
  EXPECT_EQ(platform::Application::targetFrameRate, 90);
  EXPECT_TRUE(content.worlds[0]->WorldUnlocked());
  EXPECT_FALSE(content.worlds[1]->WorldUnlocked());
  EXPECT_EQ(levels->SelectedWorld(), 0);
  EXPECT_EQ(levels->CurrentGameMode(), LevelManager::GameMode::Normal);
  EXPECT_TRUE(levels->FirstFiveLevels());
  std::vector<const Hunt*> all = levels->GetAllHunts();
  // Two hunts from world 0 followed by one from world 1. The second is closed because the hunt
  // before it has no stars yet, the third also because its world is locked.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(levels->HuntUnlocked(*all[0]));
  EXPECT_FALSE(levels->HuntUnlocked(*all[1]));
  EXPECT_FALSE(levels->HuntUnlocked(*all[2]));
  EXPECT_EQ(levels->GetUnlockedHunts(), std::vector<const Hunt*>{all[0]});
  // The result lists worlds, not hunts. World 0 is in it although it is unlocked itself, since its
  // second hunt is still closed.
  EXPECT_EQ(levels->GetLockedHunts(), (std::vector<const WorldDataScriptable*>{content.worlds[0], content.worlds[1]}));
}

// Progress made before the start has to be caught up: with both levels of world 0 done, startup
// opens world 1 and selects it, but does not run on to world 2.
TEST_F(LevelManagerTest, ACompletedWorldAtStartUnlocksAndSelectsTheNext) {
  content.AddWorld(2);
  content.AddWorld(2);
  content.AddWorld(2);
  CompleteAll(*content.worlds[0]);
  LevelManager* levels = Start();
  EXPECT_TRUE(content.worlds[0]->WorldCompleted());
  EXPECT_TRUE(content.worlds[1]->WorldUnlocked());
  EXPECT_FALSE(content.worlds[2]->WorldUnlocked());
  EXPECT_EQ(levels->SelectedWorld(), 1);
  EXPECT_EQ(levels->GetLastUnlockedWorld(), content.worlds[1]);
  EXPECT_EQ(levels->GetMaxWorldUnlockedIndex(), 1);
  EXPECT_EQ(levels->GetLastCompletedLevel(), content.worlds[0]->levels[1]);
}

TEST_F(LevelManagerTest, SelectLastWorldPicksTheFirstUnfinishedWorldOrTheLast) {
  content.AddWorld(1);
  content.AddWorld(1);
  content.AddWorld(1);
  LevelManager* levels = Start();
  struct Case {
    std::vector<int> completed;
    int selected;
  };
  // Completed worlds, then the expected selection. {1} gives 0 because a gap at the front wins
  // over later progress; {0, 1, 2} leaves nothing unfinished and falls back to the last index, 2.
  const Case cases[] = {{{}, 0}, {{0}, 1}, {{0, 1}, 2}, {{1}, 0}, {{0, 1, 2}, 2}};
  for (const Case& c : cases) {
    // The flags outlive a case, so they are cleared before the next one sets its own.
    for (const WorldDataScriptable* w : content.worlds) w->SetWorldCompleted(false);
    for (int i : c.completed) content.worlds[i]->SetWorldCompleted(true);
    // Starts from the middle world, so the cases expecting 0 or 2 show that the selection really
    // moved.
    levels->SetSelectedWorld(1);
    levels->SelectLastWorld();
    EXPECT_EQ(levels->SelectedWorld(), c.selected) << "case " << &c - cases;
  }
  // Indices outside the list are clamped rather than refused: with three worlds, 7 becomes 2 and
  // -3 becomes 0. Moving on from the last world stays there and does not wrap round.
  levels->SetSelectedWorld(7);
  EXPECT_EQ(levels->SelectedWorld(), 2);
  levels->MoveSelectedWorldNext();
  EXPECT_EQ(levels->SelectedWorld(), 2);
  levels->SetSelectedWorld(-3);
  EXPECT_EQ(levels->SelectedWorld(), 0);
}

TEST_F(LevelManagerTest, WinningTheLastLevelOfAWorldUnlocksTheNextAndMovesTheSelection) {
  content.AddWorld(2);
  content.AddWorld(2);
  LevelManager* levels = Start();
  // One call completes one level, so this two-level world needs two calls. After the first, world
  // 1 must still be locked and the selection unmoved.
  content.worlds[0]->SetActualLevelCompleted();
  levels->SelectLastWorld();
  EXPECT_FALSE(content.worlds[1]->WorldUnlocked());
  EXPECT_EQ(levels->SelectedWorld(), 0);
  content.worlds[0]->SetActualLevelCompleted();
  levels->SelectLastWorld();
  EXPECT_TRUE(content.worlds[1]->WorldUnlocked());
  EXPECT_EQ(levels->SelectedWorld(), 1);
  // Turns false here after just two completed levels, once the selection has reached world 1, so
  // do not read it as a plain count to five.
  EXPECT_FALSE(levels->FirstFiveLevels());
}

TEST_F(LevelManagerTest, NextBattlesWalkWorldsInOrderAndStopShort) {
  content.AddWorld(2);
  content.AddWorld(2);
  LevelManager* levels = Start();
  const auto& w0 = content.worlds[0]->levels;
  const auto& w1 = content.worlds[1]->levels;
  // World 0 has two battles, so the third comes from world 1, which has not been unlocked yet:
  // looking ahead ignores world locks.
  EXPECT_EQ(levels->GetNextBattles(3), (std::vector<const LevelDataScriptable*>{w0[0], w0[1], w1[0]}));
  w0[0]->SetCompleted(true);
  w0[1]->SetCompleted(true);
  // Two battles remain when three are asked for. The list comes back shorter instead of being
  // padded, so callers must not index it by the number they requested.
  EXPECT_EQ(levels->GetNextBattles(3), (std::vector<const LevelDataScriptable*>{w1[0], w1[1]}));
}

TEST_F(LevelManagerTest, HuntsOpenOneAfterAnotherAcrossWorldsButNeverInALockedWorld) {
  content.AddWorld(1, 2);
  content.AddWorld(1, 1);
  LevelManager* levels = Start();
  // References to the hunts inside the content, not copies, because the results below are compared
  // by address.
  const Hunt& first = content.worlds[0]->hunts[0];
  const Hunt& second = content.worlds[0]->hunts[1];
  const Hunt& nextWorlds = content.worlds[1]->hunts[0];
  EXPECT_FALSE(levels->HuntUnlocked(second));
  // A single star is enough to open the hunt that follows. The setter is static and writes a pref
  // keyed by the hunt's ID, which the manager then reads.
  LevelManager::SetHuntStarsCompleted(first, 1);
  EXPECT_EQ(Prefs::GetInt("HuntStarsCompleted_" + first.HuntID().ToString()), 1);
  EXPECT_TRUE(levels->HuntUnlocked(second));
  // The hunt before the first one of a world is the last one of the world before it, so the chain
  // runs across the border.
  EXPECT_EQ(levels->PreviousHunt(nextWorlds), &second);
  LevelManager::SetHuntStarsCompleted(second, 3);
  EXPECT_FALSE(levels->HuntUnlocked(nextWorlds)) << "its world is locked, whatever the stars";
  // Both conditions now hold: three stars on the previous hunt and an unlocked world. Neither
  // opens the hunt alone.
  content.worlds[1]->SetWorldUnlocked(true);
  EXPECT_TRUE(levels->HuntUnlocked(nextWorlds));
  EXPECT_TRUE(levels->PreviousHuntCompleted(nextWorlds));
  EXPECT_EQ(levels->GetWorldByHunt(nextWorlds.HuntID()), content.worlds[1]);

  levels->SetSelectedHunt(nextWorlds);
  // In hunt mode the world is taken from the selected hunt. The normal world selection was never
  // set to 1 in this test, so the 1 below has to come from there.
  levels->SetGameMode(LevelManager::GameMode::Hunt);
  EXPECT_EQ(levels->GetSelectedHunt(), &nextWorlds);
  EXPECT_EQ(levels->SelectedWorldInGamemode(), 1);
  EXPECT_EQ(levels->GetSelectedWorldInGamemode(), content.worlds[1]);
}

TEST_F(LevelManagerTest, PastFirstTimeWinsCountsBackAcrossWorldsToTheFirstGap) {
  content.AddWorld(3, 1);
  content.AddWorld(3);
  LevelManager* levels = Start();
  const auto& w0 = content.worlds[0]->levels;
  const auto& w1 = content.worlds[1]->levels;
  for (const LevelDataScriptable* l : w0) LevelManager::SetWonFirstTime(l->levelID);
  // The count runs backwards from the level before the one asked about and leaves that level
  // itself out. Before world 1 level 0 lie the three wins of world 0; before the very first level
  // lies nothing, hence 0.
  EXPECT_EQ(levels->PastFirstTimeWins(w1[0]->levelID), 3);
  EXPECT_EQ(levels->PastFirstTimeWins(w0[0]->levelID), 0);
  LevelManager::SetWonFirstTime(w1[0]->levelID);
  EXPECT_EQ(levels->PastFirstTimeWins(w1[2]->levelID), 0) << "world 1 level 1 was not won first time";
  LevelManager::SetWonFirstTime(w1[1]->levelID);
  // Two wins in world 1 plus three in world 0 make 5, now that the gap at world 1 level 1 is
  // closed.
  EXPECT_EQ(levels->PastFirstTimeWins(w1[2]->levelID), 5);
  Prefs::SetInt("WonFirstTime_" + w0[1]->levelID.ToString(), 2);  // only 1 reads as true
  // The broken flag on world 0 level 1 ends the walk: world 1 levels 1 and 0 and world 0 level 2
  // still count, which makes 3.
  EXPECT_EQ(levels->PastFirstTimeWins(w1[2]->levelID), 3);

  wktest::LogCapture log;
  com::Velmo::Tools::UniqueID copy(w0[0]->levelID.ToString());  // same text, another object
  // IDs are matched by object, not by text, so an equal copy finds no world. The answer is -1,
  // which keeps a failed lookup apart from a true count of 0.
  EXPECT_EQ(levels->PastFirstTimeWins(copy), -1);
  EXPECT_TRUE(log.ContainsError("World not found for level " + copy.ToString()));
  const auto& huntID = content.worlds[0]->hunts[0].HuntID();
  // A hunt's ID does lead to a world but not to a place in its level list, so the second lookup
  // fails and the message differs from the one above.
  EXPECT_EQ(levels->PastFirstTimeWins(huntID), -1);
  EXPECT_TRUE(log.ContainsError("Level not found for level " + huntID.ToString()));
}

TEST_F(LevelManagerTest, BackgroundsAndMusicAreSpreadEvenlyOverLevelsAndHunts) {
  WorldDataScriptable& world = content.AddWorld(10, 2);
  world.worldBackgrounds = {{"bg0"}, {"bg1"}, {"bg2"}};
  world.worldMusic = {{"m0"}, {"m1"}};
  world.hunts[1].music = {"boss"};
  LevelManager* levels = Start();
  // Matches index * backgrounds / levels in whole numbers: level 3 gives 9 / 10 = 0, level 4 gives
  // 12 / 10 = 1 and level 7 gives 21 / 10 = 2. The uneven remainder makes the first group four
  // long.
  const char* expected[] = {"bg0", "bg0", "bg0", "bg0", "bg1", "bg1", "bg1", "bg2", "bg2", "bg2"};
  for (int i = 0; i < 10; ++i) {
    const SpriteRef* bg = levels->GetBackgroundRef(world.levels[i]->levelID);
    ASSERT_TRUE(bg) << i;
    EXPECT_EQ(bg->name, expected[i]) << "level " << i;
    EXPECT_EQ(levels->GetMusicRef(world.levels[i]->levelID, false)->name, i < 5 ? "m0" : "m1") << "level " << i;
  }
  EXPECT_EQ(levels->GetBackgroundRef(world.hunts[0].HuntID())->name, "bg0");
  // Hunts are spread over their own count, not the levels': with two hunts and three backgrounds,
  // hunt 1 gives 3 / 2 = 1.
  EXPECT_EQ(levels->GetBackgroundRef(world.hunts[1].HuntID())->name, "bg1");
  // A hunt brings its own music instead of sharing the world's list. The flag says which kind of
  // ID is passed, and a flag that does not fit the ID gives null, not a fallback.
  EXPECT_EQ(levels->GetMusicRef(world.hunts[1].HuntID(), true)->name, "boss");
  EXPECT_EQ(levels->GetMusicRef(world.hunts[1].HuntID(), false), nullptr);
  EXPECT_EQ(levels->GetMusicRef(world.levels[0]->levelID, true), nullptr);
  com::Velmo::Tools::UniqueID stranger;
  EXPECT_EQ(levels->GetBackgroundRef(stranger), nullptr);
}

TEST_F(LevelManagerTest, LookupsMatchTheVeryObjects) {
  content.AddWorld(2, 1);
  content.AddWorld(3);
  LevelManager* levels = Start();
  const LevelDataScriptable* level = content.worlds[1]->levels[2];
  const Hunt& hunt = content.worlds[0]->hunts[0];
  EXPECT_EQ(levels->GetWorldIndexByLevel(level->levelID), 1);
  EXPECT_EQ(levels->GetLevelIndex(level->levelID), 2);
  // The world lookup accepts a hunt's ID as well, while the level index answers -1 for it, because
  // a hunt has no position among the world's levels.
  EXPECT_EQ(levels->GetWorldByLevel(hunt.HuntID()), content.worlds[0]);
  EXPECT_EQ(levels->GetLevelIndex(hunt.HuntID()), -1);
  EXPECT_EQ(levels->GetWorldIndex(content.worlds[1]->worldID), 1);
  EXPECT_EQ(levels->GetLevelByWave(level->waves[1]), level);
  // The search by wave also covers the level data behind hunts. Waves are matched by address too,
  // so the copy made below, equal in content, is not found.
  EXPECT_EQ(levels->GetLevelByWave(hunt.huntLevelData->waves[0]), hunt.huntLevelData);
  Wave copy = level->waves[1];
  EXPECT_EQ(levels->GetLevelByWave(copy), nullptr);
  com::Velmo::Tools::UniqueID sameText(level->levelID.ToString());
  EXPECT_EQ(levels->GetWorldIndexByLevel(sameText), -1);
}

TEST_F(LevelManagerTest, FirstUseOfAnEnemyIsItsEarliestWaveInPlayOrder) {
  content.AddWorld(2);
  content.AddWorld(1);
  EnemyData& bat = content.AddEnemy("bat");
  // Lists the enemy at world 0 level 1 wave 1 and again at world 1 level 0 wave 0. The calls below
  // pass world, level and wave in that order.
  content.Edit(content.worlds[0]->levels[1]).waves[1].enemies.push_back(&bat);
  content.Edit(content.worlds[1]->levels[0]).waves[0].enemies.push_back(&bat);
  LevelManager* levels = Start();
  EXPECT_TRUE(levels->IsFirstUseOfEnemy(&bat, 0, 1, 1));
  EXPECT_FALSE(levels->IsFirstUseOfEnemy(&bat, 1, 0, 0));
  // The enemy is not in this wave at all. The answer means "not listed anywhere earlier", so a
  // position before its first wave gives true.
  EXPECT_TRUE(levels->IsFirstUseOfEnemy(&bat, 0, 0, 1));
  EXPECT_FALSE(levels->IsFirstUseOfEnemy(&bat, 9, 9, 9)) << "listed before a position never reached";
  EXPECT_TRUE(levels->IsFirstUseOfEnemy(&content.AddEnemy("unused"), 9, 9, 9));
  EXPECT_FALSE(levels->IsFirstUseOfEnemy(&content.enemies.front(), 0, 0, 1));
}

TEST_F(LevelManagerTest, PlanningSumsCoverTheWorldsAndBattlesBefore) {
  content.AddWorld(3);
  content.AddWorld(4);
  content.Edit(content.worlds[0]->levels[1]).difficultBattle = true;
  content.Edit(content.worlds[1]->levels[0]).difficultBattle = true;
  LevelManager* levels = Start();
  EXPECT_EQ(levels->GetGemsSoFar(0, 0), 0);
  // One difficult battle in each world, 30 gems apiece and nothing for ordinary ones: world 0
  // gives 30, and world 1 level 0 raises the sum to 60 once it lies before the position asked
  // about.
  EXPECT_EQ(levels->GetGemsSoFar(1, 0), 30);
  EXPECT_EQ(levels->GetGemsSoFar(1, 1), 60);
  // Ten per battle: three in world 0 and two in world 1 make 50. The battle index is exclusive, so
  // -1 adds nothing from world 1 and leaves the 30 of world 0.
  EXPECT_EQ(levels->GetDupesSoFar(1, 2), 50);
  EXPECT_EQ(levels->GetDupesSoFar(1, -1), 30);
  int gold = 0;
  for (const LevelDataScriptable* l : content.worlds[0]->levels) gold += l->GoldAwarded();
  EXPECT_EQ(levels->GetGoldSoFar(1, 0), gold);
}

// ---- the content check ----

class CheckForErrorsTest : public LevelManagerTest {
 protected:
  // A level whose first wave gives enough experience for several battle levels, so later elite
  // waves are not "too early".
  LevelDataScriptable& RichLevel(WorldDataScriptable& world, int waves) {
    LevelDataScriptable& level = content.AddLevel(waves);
    EnemyData& rich = content.AddEnemy("rich");
    // Ten enemies worth 10 each give 100 experience in the opening wave.
    rich.amountOfExperience = 10;
    level.waves[0].enemies = {&rich};
    level.waves[0].count = 10;
    level.waves[0].groupSize = {10, 10};
    // Creating a level does not place it in a world; this line does. The order of these pushes
    // decides the level numbers seen in the error messages.
    world.levels.push_back(&level);
    return level;
  }
  // Makes wave `v` an elite wave of `kinds` with `seconds` between enemies.
  void MakeElite(LevelDataScriptable& level, int v, std::vector<const EnemyData*> kinds, float seconds) {
    Wave& w = level.waves[v];
    // Replaces the wave's enemies instead of adding to them, so the kinds passed in are the whole
    // wave.
    w.enemies = std::move(kinds);
    w.count = 2;
    w.groupSize = {1, 1};
    // Two enemies sent one by one over twice the time leave `seconds` for each: 1.5 gives a
    // duration of 3 for a count of 2.
    w.duration = seconds * 2;
  }
};

TEST_F(CheckForErrorsTest, CleanContentSaysSo) {
  // Starts with no levels, so the one built by RichLevel becomes level 0 and nothing else can
  // raise an error.
  WorldDataScriptable& world = content.AddWorld(0);
  EnemyData& goblin = content.AddEnemy("goblin_chief", true);
  LevelDataScriptable& level = RichLevel(world, 3);
  MakeElite(level, 2, {&goblin}, 1.5f);
  wktest::LogCapture log;
  EXPECT_TRUE(LevelManager::CheckForErrors(content.worlds).empty()) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(log.Contains("No errors found", platform::LogType::Log));
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

TEST_F(CheckForErrorsTest, EveryKindOfMistakeIsReportedWithItsPlace) {
  EnemyData& goblin = content.AddEnemy("goblin", true);
  EnemyData& tentacle = content.AddEnemy("big tentacle", true);
  EnemyData& ogre = content.AddEnemy("ogre", true);
  WorldDataScriptable& w0 = content.AddWorld(0);
  WorldDataScriptable& w1 = content.AddWorld(0);

  LevelDataScriptable& shared = RichLevel(w0, 2);  // w0 l0, listed again as w1 l1
  LevelDataScriptable& empty = content.AddLevel(0);
  w0.levels.push_back(&empty);   // w0 l1: no waves
  w0.levels.push_back(nullptr);  // w0 l2: missing
  LevelDataScriptable& eliteFirst = content.AddLevel(2);
  // Three seconds is long enough for the spacing rule, so this wave yields exactly two errors:
  // elite in first place, and too early.
  MakeElite(eliteFirst, 0, {&ogre}, 3.0f);  // also too early: no experience before wave 0
  w0.levels.push_back(&eliteFirst);         // w0 l3

  LevelDataScriptable& waves = RichLevel(w1, 8);  // w1 l0
  w1.levels.push_back(&shared);                   // w1 l1
  waves.waves[1].enemies.push_back(nullptr);
  waves.waves[2].duration = 0;
  waves.waves[3].duration = 61.5f;
  MakeElite(waves, 4, {&goblin}, 1.5f);             // one goblin, 1.5 s: passes
  MakeElite(waves, 5, {&goblin}, 0.8f);             // one goblin, 0.8 s: too little
  MakeElite(waves, 6, {&goblin, &tentacle}, 2.0f);  // two kinds, 2.0 s: too little
  MakeElite(waves, 7, {&tentacle}, 0.9f);           // one tentacle, 0.9 s: too little

  wktest::LogCapture log;
  std::vector<std::string> errors = LevelManager::CheckForErrors(content.worlds);
  // The order counts as well as the wording. Reports follow world, level and wave, and the
  // duplicate comes first because it is raised at the earlier of its two places.
  const std::vector<std::string> expected = {
      "Level ID is duplicated in world 0 level 0 and world 1 level 1",
      "No waves in world 0 level 1",
      "Level ID is null in world 0 level 2",
      "First wave cannot be elite in world 0 level 3",
      "Elite wave 0 in world 0 level 3 too early during level. Level reached: 1",
      "Enemy is null in world 1 level 0 wave 1",
      "Wave duration is less than or equal to 0 in world 1 level 0 wave 2",
      "Wave duration is 61.5, which is more than 60 in world 1 level 0 wave 3",
      "Elite wave 5 in world 1 level 0 has too little time between enemies",
      "Elite wave 6 in world 1 level 0 has too little time between enemies",
      "Elite wave 7 in world 1 level 0 has too little time between enemies",
  };
  EXPECT_EQ(errors, expected);
  EXPECT_EQ(log.Errors(), expected) << "each one is logged as an error";
  EXPECT_FALSE(log.Contains("No errors found", platform::LogType::Log));
}

TEST_F(CheckForErrorsTest, ShortEliteWavesDependOnKindAndCount) {
  struct Case {
    const char* name;
    int kinds;
    float seconds;
    bool tooShort;
  };
  // An ogre passes at 2.5 s but not at 2.4 s, while one goblin passes at 1.5 s and one tentacle at
  // 1.0 s. Two kinds lose that allowance: two goblins fail at 2.0 s. "Goblin Archer" shows that
  // part of a name is enough and capitals do not matter.
  const Case cases[] = {
      {"goblin", 1, 1.5f, false},   {"goblin", 1, 0.8f, true},         {"goblin", 2, 2.0f, true},
      {"goblin", 2, 2.5f, false},   {"ogre", 1, 2.4f, true},           {"ogre", 1, 2.5f, false},
      {"tentacle", 1, 1.0f, false}, {"Goblin Archer", 1, 1.5f, false}, {"Swamp Tentacle", 1, 0.9f, true},
  };
  for (const Case& c : cases) {
    // Starts each case from empty content; otherwise worlds from earlier cases would add their
    // errors to the count.
    content = wktest::ContentFixture{};
    WorldDataScriptable& world = content.AddWorld(0);
    LevelDataScriptable& level = RichLevel(world, 2);
    std::vector<const EnemyData*> kinds;
    // Adds separate enemies under one name, so the rule has to count entries in the wave, not
    // different names.
    for (int i = 0; i < c.kinds; ++i) kinds.push_back(&content.AddEnemy(c.name, true));
    MakeElite(level, 1, kinds, c.seconds);
    wktest::LogCapture log;
    std::vector<std::string> errors = LevelManager::CheckForErrors(content.worlds);
    EXPECT_EQ(errors.size(), c.tooShort ? 1u : 0u) << c.name << " ×" << c.kinds << " at " << c.seconds << " s";
  }
}

}  // namespace
