#include "battle/wave_manager.h"

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "screens/end_game_canvas.h"
#include "screens/hud/wave_announcement.h"
#include "services/analytics.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;

// Battles over one world whose first level's waves a test shapes; the grunt stands still, so an
// enemy lives until the test kills it.
class WaveManagerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Analytics::SetSink([this](const Analytics::Event& ev) {
      if (ev.eventName == "feature_step_complete") waveSteps.push_back(ev.paramsDictionary);
    });
  }
  void TearDown() override {
    Analytics::SetSink({});
    BattleTest::TearDown();
  }

  LevelDataScriptable& FirstLevel() { return ContentFixture::Edit(content.worlds[0]->levels[0]); }

  // World 0 with a first level of these (duration, count) waves, groups of one still grunt.
  void WorldOfWaves(const std::vector<std::pair<float, int>>& waves) {
    content.AddWorld(1);
    content.Plain().speed = 0;
    LevelDataScriptable& level = FirstLevel();
    level.waves.resize(waves.size());
    for (size_t i = 0; i < waves.size(); ++i) {
      Wave& w = level.waves[i];
      w.duration = waves[i].first;
      w.count = waves[i].second;
      w.groupSize = {1, 1};
      w.enemies = {content.plain};
    }
  }

  void KillAll() {
    std::vector<Enemy*> live = battle.enemyManager->enemies;
    for (Enemy* e : live) e->Die();
  }

  std::string TimerText() const { return battle.waveTimerText->text; }
  GameManager& gm() { return *battle.gameManager; }
  EndGameCanvas* EndScreen() { return platform::SceneManager::FindObjectOfType<EndGameCanvas>(true); }

  std::vector<Analytics::Parameters> waveSteps;
};

class WaveManagerTimerTextTest : public WaveManagerTest,
                                 public ::testing::WithParamInterface<std::pair<float, const char*>> {};

TEST_P(WaveManagerTimerTextTest, ShowsWholeMinutesAndSeconds) {
  WorldOfWaves({{GetParam().first, 1}, {20, 1}});
  StartBattle();
  world.StepFrame();  // Start: the first frame shows the full length
  EXPECT_EQ(TimerText(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Durations, WaveManagerTimerTextTest,
                         ::testing::Values(std::pair<float, const char*>{75.4f, "01:15"},
                                           std::pair<float, const char*>{9.99f, "00:09"},
                                           std::pair<float, const char*>{600.0f, "10:00"}));

TEST_F(WaveManagerTest, StartShowsTheCounterAndHidesTheBossBarInAWorldBattle) {
  WorldOfWaves({{20, 4}, {20, 4}, {20, 4}});
  StartBattle();
  world.StepFrame();
  EXPECT_EQ(battle.waveText->text, "Wave 1/3");
  EXPECT_TRUE(battle.waveText->gameObject()->activeSelf());
  EXPECT_TRUE(battle.waveTimerText->gameObject()->activeSelf());
  EXPECT_FALSE(battle.waveManager->bossHealthBar->activeSelf());
  const WaveAnnouncement& banner = *battle.waveManager->waveAnnouncement;
  EXPECT_TRUE(banner.gameObject()->activeSelf());
  EXPECT_EQ(banner.newWaveText->text, "WAVE\n<size=200%>1");
}

TEST_F(WaveManagerTest, ZeroLengthWaveIsSkippedInItsFirstFrame) {
  WorldOfWaves({{0, 4}, {20, 4}, {20, 4}});
  platform::Audio::Recorder().Clear();
  StartBattle();
  world.StepFrame();
  WaveManager& waves = *battle.waveManager;
  EXPECT_EQ(waves.currentWave, 1);
  EXPECT_EQ(waves.waveSummonsLeft, 4);
  EXPECT_EQ(battle.waveText->text, "Wave 2/3");
  EXPECT_EQ(TimerText(), "00:20");
  // Both waves were announced, the skipped one first.
  int banners = 0;
  for (const auto& r : platform::Audio::Recorder().requests) banners += r.clipName == "wave_start";
  EXPECT_EQ(banners, 2);
  EXPECT_TRUE(waves.waveAnnouncement->gameObject()->activeSelf());
  EXPECT_EQ(waves.waveAnnouncement->newWaveText->text, "WAVE\n<size=200%>2");
  ASSERT_EQ(waveSteps.size(), 1u);
  EXPECT_EQ(std::get<int32_t>(*waveSteps[0].Find("main_wave")), 1);
  EXPECT_EQ(std::get<std::string>(*waveSteps[0].Find("feature_id")), "wave");
}

TEST_F(WaveManagerTest, PausedCountdownStandsStillAndEndsNoWave) {
  WorldOfWaves({{3, 1}, {20, 1}});
  StartBattle();
  world.Step(1);
  TimeManager::AddReasonForPause("CardSelectionUI");
  world.StepFrames(2);  // the pause takes hold at TimeManager's next update
  const std::string shown = TimerText();
  world.Step(10);
  EXPECT_EQ(TimerText(), shown);
  EXPECT_EQ(battle.waveManager->currentWave, 0);
  TimeManager::RemoveReasonForPause("CardSelectionUI");
  world.Step(2.5);
  EXPECT_EQ(battle.waveManager->currentWave, 1);
}

// The last wave of a world battle: groups still due keep the watch from winning even on an empty
// field; once all have come and been killed it wins 2 s after its poll, before the timer ran out.
TEST_F(WaveManagerTest, CompletionWatchWaitsForTheLastWavesGroups) {
  WorldOfWaves({{0.5f, 1}, {20, 4}});
  StartBattle();
  WaveManager& waves = *battle.waveManager;
  bool sawDue = false;
  while (platform::Time::time < 17 && !gm().gameTechnicallyOver) {
    KillAll();
    world.StepFrame();
    if (waves.currentWave == 1 && waves.waveSummonsLeft > 0) {
      sawDue = true;
      EXPECT_FALSE(gm().gameTechnicallyOver) << "won at " << platform::Time::time << " with groups due";
    }
  }
  KillAll();
  EXPECT_TRUE(sawDue);
  world.Step(0.55);
  EXPECT_TRUE(gm().gameTechnicallyOver);
  EXPECT_FALSE(gm().gameOver);
  world.Step(2.1);
  EXPECT_TRUE(gm().gameOver);
  EXPECT_FALSE(waves.lastWaveFinished) << "won before the last wave's timer ran out";
  world.StepFrame();
  ASSERT_NE(EndScreen(), nullptr);
  EXPECT_TRUE(EndScreen()->victory);
}

TEST_F(WaveManagerTest, CompletionWatchWaitsForTheFieldToClear) {
  WorldOfWaves({{1, 1}, {2, 1}});
  StartBattle();
  world.Step(8);  // both waves over; their grunts still stand
  WaveManager& waves = *battle.waveManager;
  ASSERT_TRUE(waves.lastWaveFinished);
  EXPECT_EQ(battle.waveText->text, "Wave 2/2");
  EXPECT_EQ(TimerText(), "00:00");
  ASSERT_FALSE(battle.enemyManager->enemies.empty());
  EXPECT_FALSE(gm().gameTechnicallyOver);
  EXPECT_EQ(waves.GroupSize(), 0);
  EXPECT_EQ(waves.GroupSpawnTime(), std::numeric_limits<float>::infinity());

  KillAll();
  world.Step(0.55);
  EXPECT_TRUE(gm().gameTechnicallyOver);
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  world.Step(1.4);
  EXPECT_FALSE(gm().gameOver) << "the win waits 2 s after the watch saw the field clear";
  world.Step(0.7);
  EXPECT_TRUE(gm().gameOver);
  EXPECT_TRUE(FirstLevel().Completed());
}

// A boss killed in a world battle wins it; from that moment no life is owed on the next start,
// as with a cleared last wave.
TEST_F(WaveManagerTest, BossDeathInAWorldBattleWinsWithNoLifeOwedOnLoad) {
  WorldOfWaves({{20, 4}, {20, 4}});
  EnemyData& boss = content.AddEnemy("troll");
  boss.isBoss = true;
  boss.speed = 0;
  FirstLevel().waves[1].enemies = {&boss};  // gives the boss a pool
  StartBattle();
  world.StepFrame();
  ASSERT_TRUE(PlayerData::LoseLifeOnLoad());
  Enemy* e = SpawnEnemy(boss, {0, 8, 0});
  ASSERT_NE(e, nullptr);
  e->Die();
  EXPECT_TRUE(gm().gameTechnicallyOver);
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  world.Step(2.1);
  EXPECT_TRUE(gm().gameOver);
  EXPECT_TRUE(FirstLevel().Completed());
}

// ---- hunts ----

class WaveManagerHuntTest : public WaveManagerTest {
 protected:
  // World 0 with one hunt whose only wave spawns its boss then grunts.
  void StartHunt(int stars) {
    content.AddWorld(2, 1);
    content.Plain().speed = 0;
    EnemyData& boss = content.AddEnemy("troll");
    boss.isBoss = true;
    boss.health = 1000;
    boss.speed = 0;
    hunt = &content.worlds[0]->hunts[0];
    LevelDataScriptable& level = ContentFixture::Edit(hunt->huntLevelData);
    level.waves.resize(1);
    level.waves[0] = Wave{};
    level.waves[0].count = 30;
    level.waves[0].duration = 30;
    level.waves[0].groupSize = {1, 1};
    level.waves[0].enemies = {&boss};
    hunt->SetStarsCompleted(stars);
    CreateManagers();
    levelManager->SetGameMode(LevelManager::GameMode::Hunt);
    levelManager->SetSelectedHunt(*hunt);
    StartBattle();
  }
  const Hunt* hunt = nullptr;
};

TEST_F(WaveManagerHuntTest, BossBarAndNameShowInAHunt) {
  StartHunt(0);
  world.StepFrames(2);
  EXPECT_TRUE(battle.waveManager->bossHealthBar->activeSelf());
  EXPECT_FALSE(battle.waveText->gameObject()->activeSelf());
  EXPECT_FALSE(battle.waveTimerText->gameObject()->activeSelf());
  EXPECT_EQ(battle.waveManager->bossNameText->text, "World 1 boss 0");
  EXPECT_FALSE(battle.waveManager->waveAnnouncement->gameObject()->activeSelf());  // never announced
  ASSERT_NE(battle.enemyManager->boss, nullptr);
  EXPECT_EQ(battle.bossHealthText->text, "1000 / 1000");
  battle.enemyManager->boss->TakeDamage(250, false, false);
  world.StepFrame();
  const int health = battle.enemyManager->boss->health;
  EXPECT_LT(health, 1000);
  EXPECT_EQ(battle.bossHealthText->text, std::to_string(health) + " / 1000");
}

// The boss's death wins after 2 s of real time, paused or not, with other enemies on the field;
// each win adds exactly one star.
TEST_F(WaveManagerHuntTest, BossDeathWinsAfterTwoRealSecondsEvenWhilePaused) {
  StartHunt(0);
  world.Step(2.2);  // a few bosses on the field
  ASSERT_GE(battle.enemyManager->enemies.size(), 2u);
  battle.enemyManager->boss->Die();
  EXPECT_TRUE(gm().gameTechnicallyOver);
  TimeManager::AddReasonForPause("CardSelectionUI");
  world.Step(1.9);
  EXPECT_FALSE(gm().gameOver);
  world.Step(0.2);
  EXPECT_TRUE(gm().gameOver);
  EXPECT_FALSE(battle.enemyManager->enemies.empty());
  EXPECT_EQ(hunt->StarsCompleted(), 1);
  EXPECT_TRUE(hunt->huntLevelData->Completed());
  world.StepFrame();
  ASSERT_NE(EndScreen(), nullptr);
  EXPECT_TRUE(EndScreen()->victory);
}

TEST_F(WaveManagerHuntTest, AWinAddsOneStarToThoseAlreadyEarned) {
  StartHunt(2);
  world.StepFrame();
  battle.waveManager->BossDefeated();
  battle.waveManager->BossDefeated();  // a second boss death changes nothing
  world.Step(2.1);
  EXPECT_EQ(hunt->StarsCompleted(), 3);
}

// No completion watch in a hunt: an empty field after the last wave is no win.
TEST_F(WaveManagerHuntTest, WavesRunningOutDoNotWinAHunt) {
  StartHunt(0);
  world.Step(31);
  EXPECT_TRUE(battle.waveManager->lastWaveFinished);
  std::vector<Enemy*> live = battle.enemyManager->enemies;
  for (Enemy* e : live) e->objectPool->Release(e);  // off the field without a boss death
  ASSERT_TRUE(battle.enemyManager->enemies.empty());
  world.Step(3);
  EXPECT_FALSE(gm().gameTechnicallyOver);
}

}  // namespace
}  // namespace wktest
