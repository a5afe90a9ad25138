/*
 * Runs battles against motionless enemies and checks what GameManager decides: which enemy is
 * closest, how a battle is named and announced, and what victory or defeat pays and costs. Worlds,
 * completed flags, game mode and hunt are set before the battle starts, because its name and first
 * event depend on them. Endings are triggered by hand through the wave manager or the castle, and
 * then frames are stepped, since the end screen comes later than the decision. The fixture records
 * analytics events through a sink, and the tests look them up by event type.
 */
#include "battle/game_manager.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/gold_handler.h"
#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "screens/end_game_canvas.h"
#include "services/analytics.h"

namespace wktest {
namespace {

using platform::Vector3;

// Battles whose enemies stand still where they are put, with the analytics events recorded.
class GameManagerTest : public BattleTest {
 protected:
  // Keeps the name and parameters of one event, because the sink receives the event only by
  // reference.
  struct Logged {
    std::string name;
    Analytics::Parameters params;
  };

  void SetUp() override {
    BattleTest::SetUp();
    // Installed before a battle starts, so the start event is caught too. The lambda holds `this`,
    // so it must be removed before the fixture goes away.
    Analytics::SetSink([this](const Analytics::Event& ev) { events.push_back({ev.eventName, ev.paramsDictionary}); });
  }
  void TearDown() override {
    // Removed before the base teardown: events sent while the battle is taken apart are not
    // recorded, and a later one cannot call into a destroyed fixture.
    Analytics::SetSink({});
    BattleTest::TearDown();
  }

  // A world of `levels` levels whose grunt never moves.
  void AddStillWorld(int levels) {
    content.AddWorld(levels);
    // Set before the battle starts, so spawned grunts keep the positions that the distance tests
    // calculate with.
    content.Plain().speed = 0;
  }

  // Finds the first battle event of the given type, or null; a repeat of the same type goes
  // unseen. The pointer leads into `events`, so use it before another event is recorded, as a
  // growing vector may move its elements. An event_type that is not a string makes std::get throw.
  const Logged* Progression(const std::string& type) const {
    for (const Logged& e : events) {
      const Analytics::Value* v = e.params.Find("event_type");
      if (e.name == "Battle_progression" && v && std::get<std::string>(*v) == type) return &e;
    }
    return nullptr;
  }

  std::vector<EndGameCanvas*> EndScreens() const {
    return platform::SceneManager::FindObjectsOfType<EndGameCanvas>(true);
  }

  // The point to which distances are measured, with the enemy's own position as fallback. It must
  // match the point GetClosestEnemy uses, or the exact range test would be off by the difference.
  Vector3 Mid(const Enemy* e) const { return e->midPoint ? e->midPoint->position() : e->transform()->position(); }

  std::vector<Logged> events;
};

// Reads one parameter as T. A missing key is reported as a failure but does not stop the test, and
// the caller gets a default value. T must be exactly the stored type, so whole numbers are read as
// int32_t and the duration as float; a mismatch makes std::get throw.
template <class T>
T Param(const Analytics::Parameters& params, const char* key) {
  const Analytics::Value* v = params.Find(key);
  EXPECT_NE(v, nullptr) << key;
  return v ? std::get<T>(*v) : T{};
}

// ---- closest enemy ----

TEST_F(GameManagerTest, ClosestEnemyIsNullWithNoEnemies) {
  AddStillWorld(1);
  StartBattle();
  // The range is the largest a float can hold, so distance cannot be the reason for the null.
  EXPECT_EQ(battle.gameManager->GetClosestEnemy({0, 5, 0}, nullptr, std::numeric_limits<float>::max(), false), nullptr);
}

TEST_F(GameManagerTest, ClosestEnemyTieGoesToTheEarlierInTheList) {
  AddStillWorld(1);
  StartBattle();
  // Mirror images about x = 0: exactly the same distance from a point on the axis.
  Enemy* right = SpawnEnemy(content.Plain(), {2, 5, 0});
  Enemy* left = SpawnEnemy(content.Plain(), {-2, 5, 0});
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  // The probe takes the enemies' mid height, which leaves the same sideways distance to each.
  // Equality is asserted exactly, because with the slightest rounding difference the next check
  // would compare distances and not test the tie.
  const Vector3 probe{0, Mid(right).y, 0};
  ASSERT_EQ(Vector3::Distance(probe, Mid(right)), Vector3::Distance(probe, Mid(left)));
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, nullptr, 100, false), right);

  // Excluding the winner gives the other; the list order, not the place, broke the tie.
  std::vector<Enemy*> excluding{right};
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, &excluding, 100, false), left);
}

TEST_F(GameManagerTest, MaxRangeIsInclusive) {
  AddStillWorld(1);
  StartBattle();
  Enemy* e = SpawnEnemy(content.Plain(), {1.5f, 4, 0});
  ASSERT_NE(e, nullptr);
  const Vector3 probe{-0.3f, 1.1f, 0};
  const float d = Vector3::Distance(probe, Mid(e));
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, nullptr, d, false), e);
  // nextafter gives the largest float below d, so the two calls differ by the smallest possible
  // step: a range of d finds the enemy, and anything less does not.
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, nullptr, std::nextafter(d, 0.0f), false), nullptr);
}

TEST_F(GameManagerTest, CastleRangeFilterSkipsEnemiesBeyondTheCastlesReach) {
  AddStillWorld(1);
  StartBattle();
  // Castle at (0, 0.6), attack range 10.
  Enemy* far = SpawnEnemy(content.Plain(), {0, 12, 0});  // mid point 11.8 from the castle
  Enemy* near = SpawnEnemy(content.Plain(), {0, 6, 0});  // well inside
  ASSERT_NE(far, nullptr);
  ASSERT_NE(near, nullptr);
  // The probe sits on the far enemy, at distance 0, so that enemy wins unless the filter removes
  // it. The filter measures from the castle and not from the probe: 11.8 is beyond the reach of
  // 10. With the near enemy excluded as well, no candidate is left.
  const Vector3 probe = Mid(far);
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, nullptr, 100, false), far);
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, nullptr, 100, true), near);
  std::vector<Enemy*> excluding{near};
  EXPECT_EQ(battle.gameManager->GetClosestEnemy(probe, &excluding, 100, true), nullptr);
}

// ---- start ----

// A world battle's "Started" event: wave 1, never completed, no duration yet.
TEST_F(GameManagerTest, WorldBattleStartsNamedWithItsStartedEvent) {
  AddStillWorld(5);
  // A known value to start from, so the NeverSleep below must come from the battle.
  platform::Screen::sleepTimeout = platform::Screen::SystemSetting;
  StartBattle();
  EXPECT_EQ(platform::Screen::sleepTimeout, platform::Screen::NeverSleep);  // the battle keeps the screen on
  EXPECT_EQ(battle.gameManager->battleName, "Battle 1-1");
  EXPECT_TRUE(PlayerData::LoseLifeOnLoad());
  const Logged* started = Progression("Started");
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(Param<std::string>(started->params, "main_game_mode"), "Normal");
  EXPECT_EQ(Param<int32_t>(started->params, "main_world"), 1);
  EXPECT_EQ(Param<int32_t>(started->params, "main_battle"), 1);
  EXPECT_EQ(Param<int32_t>(started->params, "main_wave"), 1);
  EXPECT_EQ(Param<bool>(started->params, "replay"), false);
  EXPECT_EQ(Param<int32_t>(started->params, "attempt"), 0);
  EXPECT_FALSE(started->params.Contains("duration"));

  // Destroying is deferred, so a frame has to pass before the setting is given back.
  platform::Destroy(battle.gameManager->gameObject());
  world.StepFrame();
  EXPECT_EQ(platform::Screen::sleepTimeout, platform::Screen::SystemSetting);  // and lets it sleep after
}

TEST_F(GameManagerTest, FourthLevelIsNamedBattle1Dash4) {
  AddStillWorld(5);
  // The battle takes the first level not yet completed, so three done out of five lead to index 3,
  // which is named and reported as 4.
  for (int i = 0; i < 3; ++i) content.worlds[0]->levels[i]->SetCompleted(true);
  StartBattle();
  EXPECT_EQ(battle.gameManager->battleName, "Battle 1-4");
  const Logged* started = Progression("Started");
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(Param<int32_t>(started->params, "main_battle"), 4);
}

TEST_F(GameManagerTest, HuntIsNamedForItsBossAndCostsNoLifeOnLoad) {
  content.AddWorld(2, 1);
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  levelManager->SetSelectedHunt(content.worlds[0]->hunts[0]);
  // Set to true first, so the false below shows that starting the hunt cleared it.
  PlayerData::SetLoseLifeOnLoad(true);
  StartBattle();
  EXPECT_EQ(battle.gameManager->battleName, "Hunt: World 1 boss 0");
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  const Logged* started = Progression("Started");
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(Param<std::string>(started->params, "main_game_mode"), "Hunt");
  // Hunts are numbered from 1 in the event like levels, so index 0 is reported as 1.
  EXPECT_EQ(Param<int32_t>(started->params, "main_battle"), 1);
}

TEST_F(GameManagerTest, ADuplicateDestroysItselfAndTheFirstStays) {
  AddStillWorld(1);
  StartBattle();
  platform::GameObject* second = platform::GameObject::Create("GameManager2");
  second->AddComponent<GameManager>();
  // The duplicate is marked as soon as its component is added, but it leaves the scene only with
  // the next frame, so the object count is checked after the step.
  EXPECT_TRUE(second->IsDestroyPending());
  world.StepFrame();
  EXPECT_EQ(GameManager::Instance(), battle.gameManager);
  EXPECT_EQ(platform::SceneManager::FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(platform::Screen::sleepTimeout, platform::Screen::NeverSleep);  // the duplicate's end changes nothing
}

// ---- endings ----

TEST_F(GameManagerTest, VictoryPaysTwentyFiveToBattleGoldAndWallet) {
  AddStillWorld(2);
  StartBattle();
  world.StepFrame();
  battle.goldHandler->AddGold(7);
  // Read after the 7 gold went in, so the difference below contains only the victory's 25. The
  // battle's own gold holds both: 7 + 25 = 32.
  const int walletBefore = playerData->Gold();
  battle.waveManager->LevelCompleted();
  EXPECT_TRUE(EndScreens().empty()) << "the end screen comes a frame later";
  world.StepFrames(2);
  EXPECT_EQ(battle.gameManager->CurrentGoldGained(), 32);
  EXPECT_EQ(playerData->Gold(), walletBefore + 25);
  auto screens = EndScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0]->shown);
  EXPECT_TRUE(screens[0]->victory);
  // The controller hands over no rewards of its own: the screen lists the battle's gold first.
  ASSERT_FALSE(screens[0]->rewardList.empty());
  EXPECT_EQ(screens[0]->rewardList.front().rewardType, GameRewardType::Coins);
  EXPECT_EQ(screens[0]->rewardList.front().amount, 32);
  const Logged* completed = Progression("Completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_GE(Param<float>(completed->params, "duration"), 0.0f);
}

TEST_F(GameManagerTest, FirstVictoryOfALevel) {
  AddStillWorld(1);
  StartBattle();
  world.StepFrame();
  // Taken before the win, so the checks compare against the level that was actually fought.
  const LevelDataScriptable* level = battle.waveManager->CurrentLevel();
  battle.waveManager->LevelCompleted();
  world.StepFrames(2);
  EXPECT_EQ(battle.gameManager->justCompletedLevel, level);
  EXPECT_TRUE(battle.gameManager->firstTimeCompletedLevel);
  EXPECT_TRUE(level->Completed());
  EXPECT_TRUE(level->WonFirstTime());
  const Logged* completed = Progression("Completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_FALSE(Param<bool>(completed->params, "replay"));
}

// A level completed before the fight is still recorded as just completed, but not as a first win,
// and its event is marked as a replay.
TEST_F(GameManagerTest, ReplayOfACompletedLevel) {
  AddStillWorld(1);
  const LevelDataScriptable* level = content.worlds[0]->levels[0];
  level->SetCompleted(true);  // the world's only level: the actual level stays this one
  StartBattle();
  world.StepFrame();
  battle.waveManager->LevelCompleted();
  world.StepFrames(2);
  EXPECT_EQ(battle.gameManager->justCompletedLevel, level);
  EXPECT_FALSE(battle.gameManager->firstTimeCompletedLevel);
  const Logged* completed = Progression("Completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_TRUE(Param<bool>(completed->params, "replay"));
}

// A defeat costs one life; only the frontier level (the first not completed over all worlds)
// counts the loss.
class GameManagerDefeatTest : public GameManagerTest, public ::testing::WithParamInterface<int> {};

// The parameter picks a row. With nothing completed, the level fought in world 0 is the frontier
// and its loss counts. With world 0 done, the frontier lies in world 1, so a loss in world 0 does
// not count. With both done there is no frontier at all. The life is lost in all three rows.
TEST_P(GameManagerDefeatTest, CostsOneLifeAndCountsOnlyTheFrontiersLoss) {
  struct Case {
    bool firstWorldDone;   // world 0's levels all completed before the battle
    bool secondWorldDone;  // world 1's too
    int expectedLosses;    // of the level fought (world 0's actual level)
  };
  const Case cases[] = {{false, false, 1}, {true, false, 0}, {true, true, 0}};
  const Case c = cases[GetParam()];
  AddStillWorld(2);
  content.AddWorld(2);
  for (int w = 0; w < 2; ++w)
    for (const LevelDataScriptable* level : content.worlds[w]->levels)
      level->SetCompleted(w == 0 ? c.firstWorldDone : c.secondWorldDone);
  CreateManagers();
  levelManager->SetSelectedWorld(0);
  // Asked only after the flags are set, since they decide the answer. A world with all its levels
  // completed still yields a level to fight.
  const LevelDataScriptable* fought = content.worlds[0]->GetActualLevel();
  // The count is reached through static calls by level ID and not through this fixture, so it is
  // set to 0 before the battle.
  LevelManager::SetLossesInARow(fought->levelID, 0);
  StartBattle();
  world.StepFrame();
  // Read once the battle is running, so the difference below is the cost of the defeat alone.
  const int lives = playerData->Lives();

  battle.playerCastle->Die();
  // Both flags are up as soon as Die returns; the life, the loss count and the end screen are
  // checked after a few frames.
  EXPECT_TRUE(battle.gameManager->gameTechnicallyOver);
  EXPECT_TRUE(battle.gameManager->gameOver);
  world.StepFrames(3);
  EXPECT_EQ(playerData->Lives(), lives - 1);
  EXPECT_EQ(LevelManager::GetLossesInARow(fought->levelID), c.expectedLosses);
  auto screens = EndScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0]->shown);
  EXPECT_FALSE(screens[0]->victory);
  EXPECT_NE(Progression("Failed"), nullptr);
}

// Gives each row a readable test name. The order must match the rows of `cases`, and googletest
// accepts only unique names without spaces or punctuation.
std::string DefeatCaseName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Frontier", "BehindTheFrontier", "EverythingCompleted"};
  return names[info.param];
}
// The values are indexes into both `cases` and `names`, so a new row needs an entry in all three
// places.
INSTANTIATE_TEST_SUITE_P(Frontier, GameManagerDefeatTest, ::testing::Values(0, 1, 2), DefeatCaseName);

TEST_F(GameManagerTest, HuntDefeatCountsTheHuntsLossesAndCostsNoLife) {
  content.AddWorld(2, 1);
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  const Hunt& hunt = content.worlds[0]->hunts[0];
  levelManager->SetSelectedHunt(hunt);
  StartBattle();
  world.StepFrame();
  const int lives = playerData->Lives();
  battle.playerCastle->Die();
  world.StepFrames(3);
  EXPECT_EQ(playerData->Lives(), lives);
  // A hunt's losses are counted under its HuntID, not under a level's ID.
  EXPECT_EQ(LevelManager::GetLossesInARow(hunt.HuntID()), 1);
}

// The first decision stands: whichever of defeat and victory comes second changes nothing.
TEST_F(GameManagerTest, CastleFallAfterVictoryChangesNothing) {
  AddStillWorld(2);
  StartBattle();
  world.StepFrame();
  const int lives = playerData->Lives();
  battle.waveManager->LevelCompleted();
  // Once victory is decided, the castle does not even become dead, no life is taken and no second
  // end screen appears.
  battle.playerCastle->Die();
  world.StepFrames(3);
  EXPECT_FALSE(battle.playerCastle->dead);
  EXPECT_EQ(playerData->Lives(), lives);
  auto screens = EndScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0]->victory);
  EXPECT_EQ(Progression("Failed"), nullptr);
}

TEST_F(GameManagerTest, VictoryAndBossDefeatAfterTheCastleFellChangeNothing) {
  AddStillWorld(2);
  StartBattle();
  world.StepFrame();
  const LevelDataScriptable* level = battle.waveManager->CurrentLevel();
  battle.playerCastle->Die();
  // Both calls come after the defeat and must be ignored: the level stays uncompleted and no
  // \"Completed\" event is sent.
  battle.waveManager->BossDefeated();
  battle.waveManager->LevelCompleted();
  // Three whole seconds and not just a few frames, so that a victory arriving with a delay would
  // still be noticed.
  world.Step(3);
  EXPECT_FALSE(level->Completed());
  EXPECT_EQ(battle.gameManager->justCompletedLevel, nullptr);
  auto screens = EndScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_FALSE(screens[0]->victory);
  EXPECT_EQ(Progression("Completed"), nullptr);
}

}  // namespace
}  // namespace wktest
