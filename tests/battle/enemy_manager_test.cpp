#include "battle/enemy_manager.h"

#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/app/screen.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using platform::Vector3;

// A world battle whose first level's first wave a test shapes; the grunt stands still, so every
// enemy stays where it was put.
class EnemyManagerTest : public BattleTest {
 protected:
  void TearDown() override {
    platform::Screen::SetSize(1080, 1920);
    BattleTest::TearDown();
  }

  Wave& FirstWave() { return ContentFixture::Edit(content.worlds[0]->levels[0]).waves[0]; }

  Wave& StillWorld(int groupSize = 1, float duration = 20, int count = 4) {
    content.AddWorld(1);
    content.Plain().speed = 0;
    Wave& w = FirstWave();
    w.groupSize = {groupSize, groupSize};
    w.duration = duration;
    w.count = count;
    return w;
  }

  const std::vector<Enemy*>& Live() const { return battle.enemyManager->enemies; }
};

TEST_F(EnemyManagerTest, OnePoolPerDistinctKindSizedByKind) {
  content.AddWorld(1);
  EnemyData& elite = content.AddEnemy("knight", true);
  EnemyData& boss = content.AddEnemy("troll");
  boss.isBoss = true;
  // Listed twice and across waves: still one pool each, in order of first appearance.
  FirstWave().enemies = {content.plain, &elite, content.plain};
  ContentFixture::Edit(content.worlds[0]->levels[0]).waves[1].enemies = {&boss, &elite};
  StartBattle();
  const EnemyManager& spawner = *battle.enemyManager;
  ASSERT_EQ(spawner.enemyTemplates, (std::vector<const EnemyData*>{content.plain, &elite, &boss}));
  ASSERT_EQ(spawner.enemyPools.size(), 3u);
  EXPECT_EQ(spawner.enemyPools[0]->defaultPoolSize, 30);
  EXPECT_EQ(spawner.enemyPools[0]->maxPoolSize, 500);
  EXPECT_EQ(spawner.enemyPools[1]->defaultPoolSize, 10);
  EXPECT_EQ(spawner.enemyPools[1]->maxPoolSize, 50);
  EXPECT_EQ(spawner.enemyPools[2]->defaultPoolSize, 1);
  EXPECT_EQ(spawner.enemyPools[2]->maxPoolSize, 2);
}

class EnemyManagerSpawnSetTest : public EnemyManagerTest,
                                 public ::testing::WithParamInterface<std::pair<std::pair<int, int>, int>> {};

TEST_P(EnemyManagerSpawnSetTest, ScreenAspectPicksTheSpawnSet) {
  const auto [size, expected] = GetParam();
  platform::Screen::SetSize(size.first, size.second);
  StillWorld();
  StartBattle();
  ASSERT_NE(battle.enemyManager->spawnsParent, nullptr);
  EXPECT_EQ(battle.enemyManager->spawnsParent->gameObject()->name, "SpawnSet" + std::to_string(expected));
  EXPECT_EQ(battle.enemyManager->GetRandomSpawnPoint()->parent(), battle.enemyManager->spawnsParent);
}

// 0.45, 0.5625 (≤ 0.563) and 0.75; the thresholds themselves belong to the narrower set.
INSTANTIATE_TEST_SUITE_P(Aspects, EnemyManagerSpawnSetTest,
                         ::testing::Values(std::pair{std::pair{1080, 2400}, 0}, std::pair{std::pair{1000, 2000}, 0},
                                           std::pair{std::pair{1080, 1920}, 1}, std::pair{std::pair{1536, 2048}, 2}));

TEST_F(EnemyManagerTest, FirstEnemyStandsOnTheSpawnPointHeadingForTheCastle) {
  StillWorld();
  StartBattle();
  world.StepFrame();
  ASSERT_EQ(Live().size(), 1u);
  const Enemy& e = *Live()[0];
  EXPECT_EQ(e.transform()->position(), (Vector3{0, 12, 0}));
  const Vector3 expected = (battle.playerCastle->transform()->position() - Vector3{0, 12, 0}).normalized();
  EXPECT_NEAR(e.direction.x, expected.x, 1e-6);
  EXPECT_NEAR(e.direction.y, expected.y, 1e-6);
}

// A world battle's group gets its final health (truncated, not rounded) and damage one frame
// after it is placed.
TEST_F(EnemyManagerTest, GroupHealthAndDamageArriveOneFrameLater) {
  Wave& w = StillWorld(3);
  w.setDifficultyManually = true;
  w.difficultyMultiplier = 1.37f;
  LevelDataScriptable& level = ContentFixture::Edit(content.worlds[0]->levels[0]);
  level.setDifficultyManually = true;
  level.difficultyMultiplier = 1.5f;
  content.Plain().health = 100;  // 1.37 × 100 × 1.5 = 205.5: truncates to 205 (rounding would give 206)
  content.Plain().damage = 2;
  StartBattle();
  world.StepFrame();
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->health, 100);
  world.StepFrame();
  EXPECT_EQ(Live()[0]->health, 205);
  EXPECT_EQ(Live()[0]->maxHealth, 205);
  EXPECT_FLOAT_EQ(Live()[0]->damage, 2 * 1.37f * 1.5f);
  world.Step(0.35);  // the extras, each one frame after its own arrival
  ASSERT_EQ(Live().size(), 3u);
  for (const Enemy* e : Live()) {
    EXPECT_EQ(e->health, 205);
    EXPECT_FLOAT_EQ(e->damage, 2 * 1.37f * 1.5f);
  }
}

class EnemyManagerExtrasTest : public EnemyManagerTest, public ::testing::WithParamInterface<int> {};

// The extras of a group of n + 1 arrive within 0.3 s at 0.45 to 0.75 from the spawn point, at
// angles (360 / n, in integers) apart in the order they arrive, all heading the group's way.
TEST_P(EnemyManagerExtrasTest, ExtrasRingTheSpawnPoint) {
  const int groupSize = GetParam();
  const int n = groupSize - 1;
  StillWorld(groupSize);
  StartBattle();
  world.StepFrame();
  ASSERT_EQ(Live().size(), 1u);
  world.Step(0.32);
  ASSERT_EQ(Live().size(), static_cast<size_t>(groupSize));
  const Vector3 spawn{0, 12, 0};
  const Vector3 heading = Live()[0]->direction;
  std::vector<double> angles;
  for (size_t i = 1; i < Live().size(); ++i) {
    const Vector3 offset = Live()[i]->transform()->position() - spawn;
    EXPECT_GE(offset.magnitude(), 0.45f - 1e-4f);
    EXPECT_LE(offset.magnitude(), 0.75f + 1e-4f);
    EXPECT_EQ(Live()[i]->direction, heading);
    angles.push_back(std::atan2(offset.y, offset.x) * 180.0 / 3.14159265358979);
  }
  for (size_t i = 1; i < angles.size(); ++i) {
    const double step = std::fmod(angles[i] - angles[i - 1] + 720.0, 360.0);
    EXPECT_NEAR(step, 360 / n, 1e-2) << "between extras " << i - 1 << " and " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(GroupSizes, EnemyManagerExtrasTest, ::testing::Values(2, 5, 8));

TEST_F(EnemyManagerTest, GroupOfOneHasNoExtras) {
  StillWorld(1);
  StartBattle();
  world.Step(1);
  EXPECT_EQ(Live().size(), 1u);
}

// count 4 over 20 s: a group every 5 s of game time, none while paused.
TEST_F(EnemyManagerTest, GroupsComeEveryDurationOverCountAndNotWhilePaused) {
  StillWorld(1, 20, 4);
  StartBattle();
  world.StepFrame();
  EXPECT_EQ(Live().size(), 1u);
  world.Step(4.9);
  EXPECT_EQ(Live().size(), 1u);
  world.Step(0.2);
  EXPECT_EQ(Live().size(), 2u);
  TimeManager::AddReasonForPause("OptionsPanel");
  world.Step(30);
  EXPECT_EQ(Live().size(), 2u);
  TimeManager::RemoveReasonForPause("OptionsPanel");
  world.Step(5);
  EXPECT_EQ(Live().size(), 3u);
}

TEST_F(EnemyManagerTest, SpawningStopsWithTheWaves) {
  StillWorld(1, 2, 2);
  ContentFixture::Edit(content.worlds[0]->levels[0]).waves[1] = FirstWave();
  StartBattle();
  world.Step(10);
  EXPECT_TRUE(battle.waveManager->lastWaveFinished);
  const size_t spawned = Live().size();
  EXPECT_GE(spawned, 4u);
  EXPECT_LE(spawned, 5u);
  world.Step(10);
  EXPECT_EQ(Live().size(), spawned);
}

TEST_F(EnemyManagerTest, SpawningStopsWhenTheBattleIsOver) {
  StillWorld(1, 20, 20);
  StartBattle();
  world.Step(1.05);
  battle.gameManager->gameOver = true;
  const size_t spawned = Live().size();
  world.Step(5);
  EXPECT_EQ(Live().size(), spawned);
}

// The scheduled extras of a group die with the battle's end instead of arriving.
TEST_F(EnemyManagerTest, ExtrasDueAfterTheEndDoNotArrive) {
  StillWorld(8);
  StartBattle();
  world.StepFrame();
  ASSERT_EQ(Live().size(), 1u);
  battle.gameManager->gameOver = true;
  world.Step(0.5);
  EXPECT_EQ(Live().size(), 1u);
}

// Leaving the battle scene with a group's extras and value updates still due: they die with the
// spawner instead of running over freed objects.
TEST_F(EnemyManagerTest, LeavingTheSceneWithSpawnsDueIsSafe) {
  StillWorld(8);
  StartBattle();
  world.StepFrame();
  ASSERT_EQ(Live().size(), 1u);
  platform::SceneManager::RegisterScene("AfterBattle", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("AfterBattle");
  world.Step(0.5);
  EXPECT_EQ(platform::SceneManager::FindObjectOfType<EnemyManager>(true), nullptr);
  EXPECT_EQ(platform::SceneManager::FindObjectOfType<Enemy>(true), nullptr);
}

TEST_F(EnemyManagerTest, AWaveWithoutAPoolLogsAndStopsSpawning) {
  StillWorld(1, 20, 20);
  StartBattle();  // the pools are made here, from the level as it is now
  EnemyData& ghost = content.AddEnemy("ghost");
  FirstWave().enemies = {&ghost};
  LogCapture log;
  world.StepFrame();
  EXPECT_TRUE(log.ContainsError("No pool found for enemy prefab: ghost"));
  EXPECT_TRUE(Live().empty());
  FirstWave().enemies = {content.plain};  // too late: spawning has stopped for the battle
  world.Step(5);
  EXPECT_TRUE(Live().empty());
}

// In a hunt the boss's health is its template's × (stars + 1), set at once; the hunt's other
// enemies keep their template values even when the level's multipliers would change them.
TEST_F(EnemyManagerTest, HuntBossHealthGrowsWithStarsAtOnce) {
  content.AddWorld(2, 1);
  content.Plain().speed = 0;
  content.Plain().health = 100;
  EnemyData& boss = content.AddEnemy("troll");
  boss.isBoss = true;
  boss.health = 1000;
  boss.speed = 0;
  const Hunt& hunt = content.worlds[0]->hunts[0];
  LevelDataScriptable& level = ContentFixture::Edit(hunt.huntLevelData);
  level.setDifficultyManually = true;
  level.difficultyMultiplier = 2;
  level.waves.resize(2);
  level.waves[1].enemies = {content.plain};  // gives the grunt a pool
  level.waves[0].count = 20;
  level.waves[0].duration = 20;
  level.waves[0].groupSize = {1, 1};
  level.waves[0].enemies = {&boss};
  hunt.SetStarsCompleted(2);
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  levelManager->SetSelectedHunt(hunt);
  StartBattle();
  world.StepFrame();
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(battle.enemyManager->boss, Live()[0]);
  EXPECT_EQ(Live()[0]->health, 3000);
  EXPECT_EQ(Live()[0]->maxHealth, 3000);

  level.waves[0].enemies = {&boss, content.plain};
  world.Step(8);
  int grunts = 0;
  for (const Enemy* e : Live()) {
    if (e->isBoss) {
      EXPECT_EQ(e->health, 3000);
    } else {
      ++grunts;
      EXPECT_EQ(e->health, 100);
    }
  }
  EXPECT_GT(grunts, 0);
}

}  // namespace
}  // namespace wktest
