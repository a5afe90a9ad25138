// Picking a battle for a developer run, and `wardkeep --headless --battle` / `--hunt` as a child
// process: one line of outcome, repeatable with a seed, and the player's data left alone.
#include "app/battle_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/persistent_managers.h"
#include "battle/game_manager.h"
#include "battle/wave_manager.h"
#include "content/content_database.h"
#include "content/level_data_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/core/scene.h"
#include "progression/level_manager.h"
#include "progression/towers_manager.h"
#include "support/test_world.h"

namespace {

// ---- in process: the selection ----

class BattleRunnerTest : public wktest::WorldTest {
 protected:
  // The managers have to exist before a battle is selected; the tests also read LevelManager and
  // TowersManager through their instances.
  void SetUp() override { wardkeep::CreatePersistentManagers(); }
  const std::vector<const WorldDataScriptable*>& Worlds() { return ContentDatabase::Instance().worlds; }
};

// Follows a choice from its text through the selection to a built scene. The text counts from 1
// and the content from 0, so "2-3" is worlds[1]->levels[2]. The text "1-1" appears twice because
// only the hunt flag separates the battle from the hunt.
TEST_F(BattleRunnerTest, APickedBattleIsTheOneTheBattleSceneBuilds) {
  // These guard the fixed indexes in the table below: "1-12" reads levels[11], which needs at
  // least 12 levels.
  ASSERT_GE(Worlds().size(), 2u);
  ASSERT_GE(Worlds()[0]->levels.size(), 12u);
  ASSERT_FALSE(Worlds()[0]->hunts.empty());
  struct Case {
    std::string text;
    bool hunt;
    std::string name;
    const LevelDataScriptable* level;
  };
  const Case cases[] = {
      {"1-1", false, "Battle 1-1", Worlds()[0]->levels[0]},
      {"1-12", false, "Battle 1-12", Worlds()[0]->levels[11]},
      {"2-3", false, "Battle 2-3", Worlds()[1]->levels[2]},
      {"1-1", true, "Hunt: " + Worlds()[0]->hunts[0].bossName, Worlds()[0]->hunts[0].huntLevelData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.hunt ? " (hunt)" : ""));
    std::string error;
    auto choice = wardkeep::ParseBattleChoice(c.text, c.hunt, error);
    ASSERT_TRUE(choice) << error;
    wardkeep::SelectBattle(*choice);
    platform::SceneManager::RegisterScene(
        "PickedBattle", [](platform::Scene&) { wardkeep::BuildGameScene(ContentDatabase::Instance().battlefield); });
    platform::SceneManager::LoadScene("PickedBattle");
    // A frame is stepped after the load, before the scene's objects are looked up.
    world.StepFrame();
    GameManager* gm = platform::SceneManager::FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->battleName, c.name);
    // Compares addresses, so a different level with equal contents would not pass.
    EXPECT_EQ(gm->waveManager->CurrentLevel(), c.level);
  }
}

TEST_F(BattleRunnerTest, PickingABattleMarksOnlyTheLevelsBeforeItCompleted) {
  std::string error;
  auto choice = wardkeep::ParseBattleChoice("2-3", false, error);
  ASSERT_TRUE(choice) << error;
  wardkeep::SelectBattle(*choice);
  for (const LevelDataScriptable* level : Worlds()[0]->levels) EXPECT_TRUE(level->Completed());
  EXPECT_TRUE(Worlds()[0]->WorldCompleted());
  EXPECT_TRUE(Worlds()[1]->WorldUnlocked());
  EXPECT_FALSE(Worlds()[1]->WorldCompleted());
  // For 2-3 the levels at index 0 and 1 are completed; index 2 is the picked battle itself and
  // must still be open.
  for (size_t l = 0; l < Worlds()[1]->levels.size(); ++l) EXPECT_EQ(Worlds()[1]->levels[l]->Completed(), l < 2) << l;
  // Picking an earlier battle afterwards takes the later progress back.
  choice = wardkeep::ParseBattleChoice("1-2", false, error);
  ASSERT_TRUE(choice) << error;
  wardkeep::SelectBattle(*choice);
  EXPECT_FALSE(Worlds()[0]->WorldCompleted());
  // Index 1 is battle 1-2, now the picked one, so its completion from the first selection must be
  // gone.
  EXPECT_FALSE(Worlds()[0]->levels[1]->Completed());
  EXPECT_FALSE(Worlds()[1]->levels[0]->Completed());
  EXPECT_EQ(LevelManager::Instance()->SelectedWorld(), 0);
}

TEST_F(BattleRunnerTest, APickedBattleOwnsTheCardsTheProgressBeforeItReaches) {
  // A developer's battle 2-3 plays with what a player who won everything before it holds.
  std::string error;
  auto choice = wardkeep::ParseBattleChoice("2-3", false, error);
  ASSERT_TRUE(choice) << error;
  wardkeep::SelectBattle(*choice);
  TowersManager* towers = TowersManager::Instance();
  ASSERT_NE(towers, nullptr);
  int reached = 0, ahead = 0;
  for (const TowerSkillCardData* card : ContentDatabase::Instance().towerCards) {
    // Cards unlocked by other means are left out, since battle progress does not decide about
    // them.
    if (card->unlockType != UnlockType::Progression) continue;
    // Both arguments count from 0: world index 1, level index 1.
    const bool due = card->ReachedByProgress(1, 1);  // the last battle won is 2-2
    reached += due;
    ahead += !due;
    EXPECT_EQ(towers->IsTowerUnlocked(*card), due) << card->skillName;
  }
  for (const PassiveSkillCardData* card : ContentDatabase::Instance().passiveCards)
    if (card->unlockType == UnlockType::Progression) {
      EXPECT_EQ(towers->IsPassiveUnlocked(*card), card->ReachedByProgress(1, 1)) << card->skillName;
    }
  // Both counts must be above zero; otherwise the loop would have checked only unlocked or only
  // locked cards and proved half the rule.
  EXPECT_GT(reached, 0);
  EXPECT_GT(ahead, 0) << "the shipped content unlocks towers after 2-3";
}

// ---- --towers: the parse over cards made here ----

class TowerListTest : public ::testing::Test {
 protected:
  // The names are picked for the parser: two begin with "Ar", which makes that start ambiguous,
  // and one contains a hyphen. The records live in deques because `cards` and towerPrefab keep
  // pointers to them while more are added.
  TowerListTest() {
    for (const char* name : {"Archer Tower", "Arcane Spire", "Cannon", "Frost-Bite"}) {
      TowerData& tower = records.emplace_back();
      tower.towerName = name;
      // Three levels allow a tower to be named three times: once to place it and twice to level it
      // up.
      tower.levels.resize(3);
      TowerSkillCardData& card = cardRecords.emplace_back();
      card.skillName = name;
      card.towerPrefab = &tower;
      card.levels.resize(3);
      cards.push_back(&card);
    }
    // Only Cannon, at index 2, is given an id here, so the id case in the next test can resolve to
    // index 2 alone.
    cardRecords[2].skillID = com::Velmo::Tools::UniqueID("59e0af3b-3956-47bb-8a81-332eaa582ddd");
  }
  std::deque<TowerData> records;
  std::deque<TowerSkillCardData> cardRecords;
  std::vector<const TowerSkillCardData*> cards;
};

// Case, spaces, hyphens and underscores do not matter, and a start is enough when one name has it.
// Towers come out in the order of their first mention and each repetition adds a level-up:
// "cannon,archer,cannon" gives Cannon with 1, then Archer Tower with 0.
TEST_F(TowerListTest, NamesIdsAndRepetitionsGiveTheTowersInOrderWithTheirLevelUps) {
  using Expected = std::vector<std::pair<int, int>>;  // card index, level-ups
  struct Case {
    std::string text;
    Expected towers;
  };
  const Case cases[] = {
      {"Archer Tower", {{0, 0}}},
      {"archer-tower", {{0, 0}}},
      {"ArcherTower", {{0, 0}}},
      {"ARCHER_TOWER", {{0, 0}}},
      {" archer tower ", {{0, 0}}},
      {"archer", {{0, 0}}},  // a start only one name has
      {"frostbite", {{3, 0}}},
      {"59E0AF3B-3956-47BB-8A81-332EAA582DDD", {{2, 0}}},
      {"archer,archer,archer", {{0, 2}}},
      {"cannon,archer,cannon", {{2, 1}, {0, 0}}},
      {"frost,cannon,arcane,archer", {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto towers = wardkeep::ParseTowerList(c.text, cards, error);
    ASSERT_TRUE(towers) << error;
    Expected got;
    // Turns each card pointer back into its index. A card that is not in the list would give 4,
    // the list's size, and fail the comparison.
    for (const wardkeep::StartingTower& t : *towers)
      got.push_back({static_cast<int>(std::find(cards.begin(), cards.end(), t.card) - cards.begin()), t.levelUps});
    EXPECT_EQ(got, c.towers);
  }
}

// Each case breaks one rule: an unknown name, a start shared by two names, a missing name between
// or after commas, or more mentions than levels. Four mentions of Cannon would need three
// level-ups, but three levels leave room for two.
TEST_F(TowerListTest, BadListsAreRejectedWithAMessageNamingTheFault) {
  struct Case {
    std::string text;
    std::vector<std::string> message;
  };
  const Case cases[] = {
      {"ballista", {"no tower 'ballista'", "known towers: Archer Tower, Arcane Spire, Cannon, Frost-Bite"}},
      {"archer,catapult", {"no tower 'catapult'", "known towers: "}},
      {"ar", {"'ar' could be any of Archer Tower, Arcane Spire"}},
      {"", {"an empty tower name"}},
      {"archer,,cannon", {"an empty tower name"}},
      {"archer,", {"an empty tower name"}},
      {"cannon,cannon,cannon,cannon", {"Cannon is given 4 times, but it has 3 levels"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(wardkeep::ParseTowerList(c.text, cards, error));
    // The message is checked in parts, so its exact wording between them may change.
    for (const std::string& part : c.message) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

// ---- the program as a child process ----

wktest::ChildResult RunWardkeep(const std::vector<std::string>& args, bool withStderr = false) {
  // stderr is left out by default, so that tests comparing the whole output see just the outcome
  // line.
  return wktest::RunChild(WARDKEEP_EXE, args, withStderr);
}

// Used with regex_match, which must cover the whole output: an extra line before or after the
// outcome fails. The closing newline is part of the match.
const std::regex kBattleLine(R"(Battle 1-1: (Victory|Defeat) at wave \d+/\d+ after \d+\.\d s\n)");

// The autoplay bot plays the whole battle on the shipped content: the draft deals it its towers.
TEST(BattleRunnerCliTest, AHeadlessBattlePrintsOneLineAndTheSameSeedGivesTheSameLine) {
  auto first = RunWardkeep({"--headless", "--battle", "1-1", "--autoplay", "--seed", "7"});
  auto second = RunWardkeep({"--headless", "--battle", "1-1", "--autoplay", "--seed", "7"});
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(std::regex_match(first.output, kBattleLine)) << first.output;
  // The line holds outcome, wave and time to a tenth of a second, so two runs that drift apart in
  // any of these are caught.
  EXPECT_EQ(first.output, second.output);
}

// The boss name may be any text without a colon or a newline, which keeps the match on one line
// and ends the name at its separator.
TEST(BattleRunnerCliTest, AHuntPrintsItsBossInTheLine) {
  auto r = RunWardkeep({"--headless", "--hunt", "1-1", "--autoplay", "--seed", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(
      std::regex_match(r.output, std::regex(R"(Hunt: [^:\n]+: (Victory|Defeat) at wave \d+/\d+ after \d+\.\d s\n)")))
      << r.output;
}

TEST(BattleRunnerCliTest, ABattleCutShortByFramesIsUnfinishedAndExitsOne) {
  auto r = RunWardkeep({"--headless", "--battle", "1-1", "--seed", "7", "--frames", "90"});
  // Exit code 1 stands for a battle without an outcome; a victory and a defeat both exit with 0,
  // as the tests above accept.
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output, "Battle 1-1: unfinished at wave 1/2 after 1.0 s\n");
}

TEST(BattleRunnerCliTest, AScriptedQuitEndsTheBattleUnfinished) {
  wktest::TempDir dir;
  // The unnamed stream is destroyed at the end of this statement, so the script is written and
  // closed before the child process reads it.
  std::ofstream(dir.File("quit.script")) << "at 0.5 quit\n";
  auto r = RunWardkeep({"--headless", "--battle", "1-1", "--seed", "7", "--input-script", dir.File("quit.script")});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(r.output, "Battle 1-1: unfinished at wave 1/2 after 0.5 s\n");
}

// Separates a well-formed choice that does not exist, such as 9-1, from text that is not a choice
// at all. "0-1" belongs to the second group because numbering starts at 1. Both kinds of error
// exit with 2 and list the range of world 1.
TEST(BattleRunnerCliTest, AnUnknownBattleExitsTwoNamingTheValidRange) {
  struct Case {
    const char* flag;
    const char* text;
    const char* message;
  };
  const Case cases[] = {{"--battle", "9-1", "no such battle"},      {"--battle", "1-99", "no such battle"},
                        {"--battle", "x", "expected WORLD-LEVEL"},  {"--battle", "0-1", "expected WORLD-LEVEL"},
                        {"--battle", "1-", "expected WORLD-LEVEL"}, {"--battle", "1-2x", "expected WORLD-LEVEL"},
                        {"--hunt", "1-99", "no such hunt"},         {"--hunt", "3", "expected WORLD-HUNT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " " + c.text);
    auto r = RunWardkeep({"--headless", c.flag, c.text}, true);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(std::string(c.flag) + " " + c.text + ": " + c.message), std::string::npos) << r.output;
    const char* range = std::string(c.flag) == "--hunt" ? "world 1 has hunts 1 to " : "world 1 has levels 1 to ";
    EXPECT_NE(r.output.find(range), std::string::npos) << r.output;
  }
}

// The child's home, data and temporary folders are pointed at two fresh directories, so anything
// it leaves behind shows up as a non-empty folder. The variables are set through `env`, which
// leaves this process's own environment unchanged.
TEST(BattleRunnerCliTest, APickedBattleNeverTouchesThePlayersDataAndLeavesNoTemporaryFiles) {
  wktest::TempDir home, temp;
  auto r = wktest::RunChild(
      "env", {"HOME=" + home.path().string(), "XDG_DATA_HOME=" + home.File("data"), "TMPDIR=" + temp.path().string(),
              WARDKEEP_EXE, "--headless", "--battle", "1-1", "--autoplay", "--seed", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::regex_match(r.output, kBattleLine)) << r.output;
  EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "the player's data folder was written";
  EXPECT_TRUE(std::filesystem::is_empty(temp.path())) << "the throwaway folder was left behind";
  // A data folder cannot be combined with a picked battle.
  auto withDir = RunWardkeep({"--headless", "--battle", "1-1", "--data-dir", home.File("d")}, true);
  // The refusal has to come before the folder is made, which the check on its existence below
  // confirms.
  EXPECT_EQ(withDir.exitCode, 2);
  EXPECT_NE(withDir.output.find("--data-dir"), std::string::npos) << withDir.output;
  EXPECT_FALSE(std::filesystem::exists(home.File("d")));
}

TEST(BattleRunnerCliTest, WithoutAThrowawayFolderTheBattleDoesNotRun) {
  // Nothing can be made under /proc, not even by root.
  if (!std::filesystem::is_directory("/proc/self")) GTEST_SKIP() << "no /proc";
  auto r =
      wktest::RunChild("env", {"TMPDIR=/proc", WARDKEEP_EXE, "--headless", "--battle", "1-1", "--frames", "9"}, true);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  // Only the start of the folder name is compared, since the rest is not fixed by this test.
  EXPECT_NE(r.output.find("wardkeep: cannot create a throwaway data folder /proc/wardkeep-battle-"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("Battle 1-1"), std::string::npos) << "the battle ran without its throwaway folder";
}

// The starter set of a developer's first look at the towers (scripts/play uses it too).
const char* const kStarterTowers = "archer,archer,cannon,frost";

// The list places three towers, with one level-up for the archer it names twice. Unlike the looser
// pattern above, this one demands a victory at the last wave. Two seeds are run so that the win
// does not rest on a single sequence of random draws.
TEST(BattleRunnerCliTest, WithStarterTowersBattleOneOneIsWonAndTheSameSeedGivesTheSameLine) {
  for (const char* seed : {"1", "2"}) {
    SCOPED_TRACE(seed);
    auto first =
        RunWardkeep({"--headless", "--battle", "1-1", "--autoplay", "--towers", kStarterTowers, "--seed", seed});
    auto second =
        RunWardkeep({"--headless", "--battle", "1-1", "--autoplay", "--towers", kStarterTowers, "--seed", seed});
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(std::regex_match(first.output, std::regex(R"(Battle 1-1: Victory at wave 2/2 after \d+\.\d s\n)")))
        << first.output;
    EXPECT_EQ(first.output, second.output);
  }
}

TEST(BattleRunnerCliTest, BadTowerListsAndFlagsExitTwoBeforeTheBattleRuns) {
  // Every shipped tower at once is more than the castle's slots (a fresh player's castle: size 1).
  const auto& sizes = ContentDatabase::Instance().battlefield.castle.sizeLevels;
  ASSERT_GE(sizes.size(), 2u);
  // Taken from the content instead of written as a number, so the test follows a change to the
  // castle. The expected message below is built from the same value.
  const size_t slots = sizes[1].towerPositions.size();
  // Joins the names with commas, without one in front of the first. Each card is named once, so
  // the list is refused for its number of different towers and not for repeated mentions.
  std::string all;
  for (const TowerSkillCardData* card : ContentDatabase::Instance().towerCards)
    all += (all.empty() ? "" : ",") + card->skillName;
  // If the content had no more towers than slots, the full list would be accepted and its case
  // would test nothing.
  ASSERT_GT(ContentDatabase::Instance().towerCards.size(), slots);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> message;
  };
  // The last two cases combine a battle flag with the demo scene, and the message has to name both
  // flags.
  const Case cases[] = {
      {{"--battle", "1-1", "--towers", "archer,ballista"}, {"--towers: no tower 'ballista'", "Archer Tower"}},
      {{"--battle", "1-1", "--towers", all},
       {"different towers, but the castle has " + std::to_string(slots) + " tower slots"}},
      {{"--scene", "demo", "--towers", "archer"}, {"--towers", "--scene demo"}},
      {{"--scene", "demo", "--autoplay"}, {"--autoplay", "--scene demo"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.back());
    auto r = RunWardkeep(args, true);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    for (const std::string& part : c.message) EXPECT_NE(r.output.find(part), std::string::npos) << r.output;
    // No outcome line means the arguments were refused before a battle could finish.
    EXPECT_EQ(r.output.find("Battle 1-1:"), std::string::npos) << "the battle ran";
  }
}

}  // namespace
