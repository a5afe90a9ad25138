// The members the game marks for the developer panel, read and used in a running battle.
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/level_data_scriptable.h"
#include "content/tower_skill_card_data.h"
#include "content/wave.h"
#include "devtools/debug_members.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "screens/end_game_canvas.h"
#include "skills/skills_manager.h"

namespace wktest {
namespace {

using Mark = Velmo::DebugMembers::Mark;

// Owns a behaviour's described members and looks them up by name. The pointers it returns point
// into its own lists, so it must outlive them.
struct Described {
  Velmo::DebugMembers members;
  // The mark is part of the key because one name can be listed twice: "castle health" is both a
  // watched DebugField and an editable ConsoleField.
  const Velmo::DebugMembers::Field* Field(const std::string& name, Mark mark) const {
    for (const auto& f : members.fields())
      if (f.name == name && f.mark == mark) return &f;
    return nullptr;
  }
  const Velmo::DebugMembers::Function* Function(const std::string& name) const {
    for (const auto& f : members.functions())
      if (f.name == name) return &f;
    return nullptr;
  }
};

Described Describe(com::Velmo::Tools::CachedReferences& behaviour) {
  Described d;
  behaviour.DescribeDebugMembers(d.members);
  return d;
}

// A world battle of still grunts over waves of (duration, count).
class GameDebugMembersTest : public BattleTest {
 protected:
  // Fills the first level of the first world, then starts the battle, so the waves must be
  // complete before StartBattle. For example {{20, 3}, {20, 3}} gives two waves of 20 seconds with
  // three grunts each.
  void Battle(const std::vector<std::pair<float, int>>& waves) {
    content.AddWorld(1);
    // Speed 0 keeps the grunts where they appear, so they cannot reach the castle and disturb its
    // health during a test.
    content.Plain().speed = 0;
    LevelDataScriptable& level = ContentFixture::Edit(content.worlds[0]->levels[0]);
    level.waves.resize(waves.size());
    for (size_t i = 0; i < waves.size(); ++i) {
      level.waves[i].duration = waves[i].first;
      level.waves[i].count = waves[i].second;
      level.waves[i].groupSize = {1, 1};
      level.waves[i].enemies = {content.plain};
    }
    StartBattle();
    world.StepFrame();
  }
  EndGameCanvas* EndScreen() { return platform::SceneManager::FindObjectOfType<EndGameCanvas>(true); }
};

TEST_F(GameDebugMembersTest, TheCastlesHealthIsWatchedAndEditable) {
  Battle({{20, 1}});
  PlayerCastle& castle = *battle.playerCastle;
  Described d = Describe(castle);
  ASSERT_NE(d.Field("castle health", Mark::DebugField), nullptr);
  const auto* health = d.Field("castle health", Mark::ConsoleField);
  ASSERT_NE(health, nullptr);
  // std::get throws unless the value holds exactly a float, so this checks the field's type as
  // well as its amount.
  EXPECT_EQ(std::get<float>(health->get()), castle.health);
  health->set(Velmo::DebugValue(123.0f));
  EXPECT_FLOAT_EQ(castle.health, 123);
  ASSERT_NE(castle.healthText, nullptr);
  EXPECT_EQ(castle.healthText->text, "123/1000") << "the bar shows the edit";
  // -5 is clamped to 0. Reaching zero this way must not set dead, unlike LoseBattle, which does.
  health->set(Velmo::DebugValue(-5.0f));
  EXPECT_FLOAT_EQ(castle.health, 0) << "an edit never leaves negative health";
  EXPECT_FALSE(castle.dead) << "an edit is no fall";

  const auto* range = d.Field("castle attackRange", Mark::ConsoleField);
  ASSERT_NE(range, nullptr);
  range->set(Velmo::DebugValue(4.5f));
  EXPECT_FLOAT_EQ(castle.attackRange, 4.5f);
}

TEST_F(GameDebugMembersTest, LoseBattleFellsTheCastleAndLosesTheBattle) {
  Battle({{20, 1}});
  const Described d = Describe(*battle.playerCastle);  // the list outlives the function it holds
  const auto* lose = d.Function("LoseBattle");
  ASSERT_NE(lose, nullptr);
  lose->call();
  EXPECT_TRUE(battle.playerCastle->dead);
  EXPECT_FLOAT_EQ(battle.playerCastle->health, 0);
  EXPECT_TRUE(battle.gameManager->gameOver);
  // The defeat is already decided above, without a step. The end screen is looked for only after
  // these four seconds.
  world.Step(4);
  ASSERT_NE(EndScreen(), nullptr);
  EXPECT_FALSE(EndScreen()->victory);
}

TEST_F(GameDebugMembersTest, WinWaveKillsTheWavesEnemiesAndStartsTheNextWave) {
  Battle({{20, 3}, {20, 3}, {20, 3}});
  WaveManager& waves = *battle.waveManager;
  // Lets one second of the first wave pass, so that there are enemies to kill and the 20 second
  // timer reads about 19.
  world.Step(1);
  ASSERT_FALSE(battle.enemyManager->enemies.empty());
  Described d = Describe(waves);
  const auto* wave = d.Field("wave", Mark::DebugField);
  const auto* timeLeft = d.Field("wave time left", Mark::DebugField);
  ASSERT_NE(wave, nullptr);
  ASSERT_NE(timeLeft, nullptr);
  EXPECT_EQ(std::get<int>(wave->get()), 0);
  EXPECT_NEAR(std::get<float>(timeLeft->get()), 19, 0.1);

  // The enemies and the wave number are checked with no step in between, so both must change
  // within the call. The description was made earlier, yet its getter returns the new number
  // because it reads the live member.
  d.Function("WinWave")->call();
  EXPECT_TRUE(battle.enemyManager->enemies.empty());
  EXPECT_EQ(std::get<int>(wave->get()), 1);
  world.StepFrame();
  EXPECT_NEAR(std::get<float>(timeLeft->get()), 20, 0.1) << "the next wave's timer runs from its start";
  EXPECT_FALSE(battle.gameManager->gameTechnicallyOver);
}

TEST_F(GameDebugMembersTest, WinWaveOnTheLastWaveWinsTheBattle) {
  Battle({{20, 3}, {20, 3}});
  WaveManager& waves = *battle.waveManager;
  const Described d = Describe(waves);
  const auto* win = d.Function("WinWave");
  // Waves count from 0, so with two waves the first call moves to wave 1 and must not end the
  // battle. The second call finds no wave left and wins.
  win->call();
  ASSERT_EQ(waves.currentWave, 1);
  EXPECT_FALSE(battle.gameManager->gameTechnicallyOver);
  win->call();
  EXPECT_TRUE(battle.gameManager->gameOver);
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  world.Step(3);
  ASSERT_NE(EndScreen(), nullptr);
  EXPECT_TRUE(EndScreen()->victory);
  win->call();  // a decided battle is left alone
  EXPECT_TRUE(EndScreen()->victory);
}

TEST_F(GameDebugMembersTest, TheWalletsCurrenciesAreEditable) {
  Battle({{20, 1}});
  Described d = Describe(*playerData);
  for (auto [name, currency] : {std::pair{"gold", CurrencyType::Gold}, std::pair{"gems", CurrencyType::Gems},
                                std::pair{"lives", CurrencyType::Lives}}) {
    SCOPED_TRACE(name);
    const auto* field = d.Field(name, Mark::ConsoleField);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(std::get<int>(field->get()), playerData->GetCurrencyAmount(currency));
    // The value is set outright, not added: 9 followed by 2 must leave 2, not 11. A negative
    // amount such as -3 ends as 0.
    field->set(Velmo::DebugValue(9));
    EXPECT_EQ(playerData->GetCurrencyAmount(currency), 9);
    field->set(Velmo::DebugValue(2));
    EXPECT_EQ(playerData->GetCurrencyAmount(currency), 2);
    field->set(Velmo::DebugValue(-3));
    EXPECT_EQ(playerData->GetCurrencyAmount(currency), 0);
  }
}

TEST_F(GameDebugMembersTest, TheDraftsRerollsAndForceLevel) {
  Battle({{20, 1}});
  SkillsManager* draft = SkillsManager::Instance();
  ASSERT_NE(draft, nullptr);
  Described d = Describe(*draft);
  const auto* rerolls = d.Field("rerolls left", Mark::ConsoleField);
  ASSERT_NE(rerolls, nullptr);
  rerolls->set(Velmo::DebugValue(5));
  EXPECT_EQ(draft->rerollsLeft, 5);

  const auto* forceLevel = d.Function("ForceLevel");
  ASSERT_NE(forceLevel, nullptr);
  {
    // With no towers to choose from, ForceLevel must only warn. The log capture has to exist
    // before the call to catch it.
    draft->allTowers.clear();
    LogCapture log;
    forceLevel->call();
    EXPECT_TRUE(log.Contains("owns no tower card", platform::LogType::Warning));
  }
  TowerSkillCardData card;
  card.skillName = "test tower";
  // The only candidate, so both calls below must land on this card whatever way one is picked.
  draft->allTowers = {&card};
  forceLevel->call();
  EXPECT_EQ(draft->GetCurrentSkillLevel(card), 0) << "added at its first level";
  // Levels count from 0: the first call added the card at 0, and this one raises the same card to
  // 1 instead of adding it again.
  forceLevel->call();
  EXPECT_EQ(draft->GetCurrentSkillLevel(card), 1);
  draft->currentSkills.clear();  // the card dies with the test
}

}  // namespace
}  // namespace wktest
