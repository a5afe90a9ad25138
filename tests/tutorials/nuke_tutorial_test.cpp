// The nuke tutorial over the real battle: when it may start, its three waits (level, last wave,
// crowd) in order, a battle that never gets a crowd on its last wave, and a walk by the bot's
// action that fires the nuke while the tutorial holds the game.
#include "tutorials/nuke_tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/enemy_manager.h"
#include "battle/wave_manager.h"
#include "content/currency_type.h"
#include "platform/ui/button.h"
#include "progression/features/unlockable_feature.h"
#include "progression/player_data.h"
#include "skills/nuke_power.h"
#include "support/fake_tutorial.h"
#include "tutorials/battle_tutorial_fixture.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using State = ActivePower::State;

class NukeTutorialTest : public BattleTutorialTest {
 protected:
  // "GameScene" with the nuke; the level's first wave lasts 2 s, its last (second) one 120 s.
  void Build() {
    EnterScene("GameScene");
    LevelDataScriptable& level = content.levels.front();
    level.waves[0].duration = 2;
    level.waves[1].duration = 120;
    AddPower("nuke");
    StartQuietBattle();
    MakeManager({}, {"NukeTutorial"});
  }
  NukeTutorial* StartIt() {
    live = Start<NukeTutorial>(manager->independentTutorials[0]);
    ref = live;
    return live;
  }
  NukePower& Nuke() { return *battle.powers.nuke; }
  void ToLastWave() {
    world.Step(2.1);
    ASSERT_EQ(battle.waveManager->CurrentWaveIndex() + 1, battle.waveManager->AmountOfWaves());
  }
  // Standing enemies until `count` are on the field.
  void CrowdTo(int count) {
    while (static_cast<int>(battle.enemyManager->enemies.size()) < count) {
      const float i = static_cast<float>(battle.enemyManager->enemies.size());
      ASSERT_NE(SpawnStill({-3 + 0.5f * i, 9, 0}), nullptr);
    }
  }
  void ThinTo(int count) {
    while (static_cast<int>(battle.enemyManager->enemies.size()) > count) battle.enemyManager->enemies.back()->Die();
  }
  bool Showing() const { return ref && live->Step() >= 3; }

  NukeTutorial* live = nullptr;
  platform::Ref<NukeTutorial> ref;
};

// ---- start conditions ----

struct StartCase {
  const char* name;
  const char* scene;
  bool otherTutorialRuns;
  int level;  // battle level when offered
  bool starts;
};

class NukeStartTest : public NukeTutorialTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(NukeStartTest, StartsInTheBattleWhenNoOtherTutorialRuns) {
  const StartCase& c = GetParam();
  EnterScene(c.scene);
  StartQuietBattle();
  SetBattleLevel(c.level);
  MakeManager({}, {"NukeTutorial"});
  if (c.otherTutorialRuns) {
    manager->AddTutorial(FakeTutorialPrefab(Id(900), std::make_shared<FakeTutorialRecord>()), true);
    manager->StartTutorial(com::Velmo::Tools::UniqueID(Id(900)));
  }
  EXPECT_EQ(manager->independentTutorials[0]->CanStartTutorial(), c.starts);
  EXPECT_EQ(manager->independentTutorials[0]->FeaturesUnlocked(), std::vector<std::string>{"nuke"});
}

INSTANTIATE_TEST_SUITE_P(Cases, NukeStartTest,
                         ::testing::Values(StartCase{"InTheBattle", "GameScene", false, 4, true},
                                           // Not offered while its first wait would only hold the
                                           // tutorial place through the early levels.
                                           StartCase{"EarlyInTheBattle", "GameScene", false, 3, false},
                                           StartCase{"NotInTheBattleScene", "MenuScene", false, 4, false},
                                           StartCase{"AnotherTutorialRuns", "GameScene", true, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the waits ----

TEST_F(NukeTutorialTest, TheNukeButtonIsHiddenUntilTheTutorialUnlocksIt) {
  Build();
  world.StepFrame();
  EXPECT_FALSE(Nuke().button->gameObject()->activeInHierarchy()) << "locked, even with a ticket";
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("nuke"));
}

TEST_F(NukeTutorialTest, WaitsForLevelFourThenTheLastWaveThenACrowdThenARunningBattle) {
  Build();
  ASSERT_NE(StartIt(), nullptr);
  // A crowd on the first wave at level 4 is not enough: the last wave comes first.
  SetBattleLevel(4);
  CrowdTo(15);
  world.Step(1);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Shown(live->background));
  // The last wave with only 10 left: not yet.
  ThinTo(10);
  ToLastWave();
  world.Step(1);
  EXPECT_FALSE(Showing());
  // An 11th enemy while another reason holds the game: it waits for the battle to run again.
  TimeManager::AddReasonForPause("OptionsPanel");
  CrowdTo(11);
  world.Step(1);
  EXPECT_FALSE(Showing());
  TimeManager::RemoveReasonForPause("OptionsPanel");
  world.Step(0.4);
  EXPECT_FALSE(Showing()) << "0.5 s of game time first";
  world.Step(0.2);
  ASSERT_TRUE(Showing());

  EXPECT_EQ(Reasons(), std::vector<std::string>{NukeTutorial::kPauseReason});
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("nuke"));
  EXPECT_TRUE(Nuke().button->gameObject()->activeInHierarchy());
  EXPECT_EQ(Nuke().MyState(), State::Idle) << "made ready at once";
  EXPECT_TRUE(Shown(live->circle));
  EXPECT_FLOAT_EQ(live->circle->sizeDelta().x, 150);
  EXPECT_TRUE(Shown(live->background));
  EXPECT_FLOAT_EQ(live->background->color().a, 0.8f);
  EXPECT_TRUE(Shown(live->textSteps[0]));
  EXPECT_EQ(live->HighlightedButton(), live->invisibleButton);
}

TEST_F(NukeTutorialTest, TheLevelIsWaitedForEvenWhenTheLastWaveIsCrowded) {
  Build();
  StartIt();
  SetBattleLevel(3);
  ToLastWave();
  CrowdTo(20);
  world.Step(3);
  EXPECT_FALSE(Showing());
  SetBattleLevel(4);
  world.Step(0.6);
  EXPECT_TRUE(Showing());
}

TEST_F(NukeTutorialTest, ABattleThatNeverHasMoreThanTenEnemiesOnItsLastWaveNeverShowsIt) {
  Build();
  StartIt();
  SetBattleLevel(6);
  CrowdTo(14);  // on the first wave
  world.Step(1);
  ThinTo(10);
  ToLastWave();
  world.Step(30);
  EXPECT_TRUE(ref);
  EXPECT_EQ(live->Step(), 0);
  EXPECT_TRUE(Reasons().empty());
  EXPECT_FALSE(Shown(live->background));
  EXPECT_FALSE(Shown(live->textSteps[0]));
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("nuke"));
  EXPECT_FALSE(Nuke().button->gameObject()->activeInHierarchy());
  EXPECT_EQ(Nuke().timesUsed, 0);
}

// ---- the walk ----

TEST_F(NukeTutorialTest, TheBotsActionsAloneFireTheNukeWhileThePauseHoldsAndFinishTheTutorial) {
  Build();
  StartIt();
  SetBattleLevel(4);
  ToLastWave();
  CrowdTo(12);
  std::vector<platform::Ref<Enemy>> crowd(battle.enemyManager->enemies.begin(), battle.enemyManager->enemies.end());
  const int tickets = playerData->GetCurrencyAmount(CurrencyType::NukeTickets);
  ASSERT_EQ(tickets, 1) << "the starting ticket";

  bool firedWhilePaused = false;
  for (int i = 0; i < 30 && ref; ++i) {
    world.Step(0.6);
    if (!ref) break;
    const bool asked = live->Step() == 3;
    if (live->PerformHighlightedAction() && asked) {
      firedWhilePaused = Nuke().MyState() == State::Channeling && TimeManager::Paused();
    }
  }
  EXPECT_FALSE(ref) << "ended";
  EXPECT_TRUE(firedWhilePaused) << "the forwarded press fired the nuke while the tutorial held the game";
  EXPECT_EQ(Nuke().timesUsed, 1);
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::NukeTickets), 0);
  for (const platform::Ref<Enemy>& e : crowd) EXPECT_TRUE(!e || !e->alive) << "the field was cleared";
  EXPECT_TRUE(Reasons().empty());
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(Complete(manager->independentTutorials[0]));
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("nuke"));
}

TEST_F(NukeTutorialTest, APlayerWithoutATicketIsGivenTheOneTheTutorialsNukeCosts) {
  Build();
  playerData->RemoveCurrency(CurrencyType::NukeTickets, playerData->GetCurrencyAmount(CurrencyType::NukeTickets));
  StartIt();
  SetBattleLevel(4);
  ToLastWave();
  CrowdTo(11);
  world.Step(0.6);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::NukeTickets), 1);
  ASSERT_TRUE(live->PerformHighlightedAction());
  EXPECT_EQ(Nuke().MyState(), State::Channeling);
}

TEST_F(NukeTutorialTest, ANukeFiredJustBeforeThePressIsAskedForStillLeavesATicketForIt) {
  Build();
  StartIt();
  SetBattleLevel(4);
  ToLastWave();
  CrowdTo(12);
  for (int i = 0; i < 90 && live->Step() < 2; ++i) world.StepFrame();
  ASSERT_EQ(live->Step(), 2) << "unlocked and made ready, the press not yet asked for";
  Nuke().ButtonPressed();  // the game still runs: a player (or the bot) fires it now
  ASSERT_EQ(playerData->GetCurrencyAmount(CurrencyType::NukeTickets), 0);
  world.StepFrames(3);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(Nuke().MyState(), State::Idle) << "forced ready again";
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::NukeTickets), 1);
  ASSERT_TRUE(live->PerformHighlightedAction());
  EXPECT_EQ(Nuke().MyState(), State::Channeling);
  world.Step(4);
  EXPECT_EQ(live->Step(), 5) << "not held for good";
}

TEST_F(NukeTutorialTest, TheClosingTextComesOneAndAHalfGameSecondsAfterTheNukeAndHoldsTheGame) {
  Build();
  StartIt();
  SetBattleLevel(4);
  ToLastWave();
  CrowdTo(11);
  world.Step(0.6);
  ASSERT_TRUE(Showing());
  ASSERT_TRUE(live->PerformHighlightedAction());
  world.StepFrame();
  EXPECT_EQ(live->Step(), 4);
  EXPECT_FALSE(TimeManager::HasReasonForPause(NukeTutorial::kPauseReason));
  EXPECT_FALSE(Shown(live->circle));
  EXPECT_FALSE(Shown(live->textSteps[0]));
  // The nuke holds its own pause for about 2 s of real time; the 1.5 s are game time after it.
  world.Step(3.0);
  EXPECT_EQ(live->Step(), 4);
  world.Step(0.6);
  EXPECT_EQ(live->Step(), 5);
  EXPECT_EQ(Reasons(), std::vector<std::string>{NukeTutorial::kEndPauseReason});
  EXPECT_TRUE(Shown(live->textSteps[1]));
  EXPECT_FLOAT_EQ(live->invisibleButtonRect->sizeDelta().x, 200000);
}

}  // namespace
}  // namespace wktest
