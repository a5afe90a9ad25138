#include "screens/menu_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "screens/canvas_close_effect.h"
#include "screens/effects/button_clicks.h"
#include "screens/hud/currency_ui_updater.h"

namespace wktest {
namespace {

// The stand-in menu built over test content, with "GameScene" an empty scene so that the tests
// see when it loads (the game's own is put back afterwards).
class MenuSceneTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    platform::SceneManager::RegisterScene("GameScene", [](platform::Scene&) {});
    content.AddWorld(3, 1);
    content.AddWorld(3);
  }
  void TearDown() override {
    wardkeep::RegisterGameScene();
    BattleTest::TearDown();
  }

  wardkeep::MenuStandIn* Build() {
    CreateManagers();
    platform::Audio::Recorder().Clear();
    wardkeep::BuildMenuScene();
    world.StepFrame();
    return platform::SceneManager::FindObjectOfType<wardkeep::MenuStandIn>();
  }
  void SetWallet(CurrencyType type, int amount) {
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  static bool GameLoaded() { return platform::SceneManager::GetActiveScene().name() == "GameScene"; }
  static size_t ClosingEffects() {
    size_t n = 0;
    for (const CanvasCloseEffect* e : platform::SceneManager::FindObjectsOfType<CanvasCloseEffect>()) n += !e->inverse;
    return n;
  }
};

TEST_F(MenuSceneTest, OpensWithTheTransitionTheMusicTheWalletAndTheNextBattle) {
  for (const LevelDataScriptable* level : content.worlds[0]->levels) level->SetCompleted(true);
  content.worlds[0]->SetWorldCompleted(true);
  content.worlds[1]->levels[0]->SetCompleted(true);
  wardkeep::MenuStandIn* menu = Build();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->battleText->text, "Battle 2-2") << "the first open battle of the first open world";
  EXPECT_EQ(menu->playLabel->text, "Play");

  bool opening = false;
  for (const CanvasCloseEffect* e : platform::SceneManager::FindObjectsOfType<CanvasCloseEffect>())
    opening = opening || e->inverse;
  EXPECT_TRUE(opening);
  bool music = false;
  for (const auto& r : platform::Audio::Recorder().requests)
    music = music || (r.kind == platform::RecordingAudioPlayer::Kind::Music && r.clipName == "music_menu");
  EXPECT_TRUE(music);
  EXPECT_NE(platform::SceneManager::FindObjectOfType<ButtonClicks>(), nullptr);

  bool gold = false, gems = false, lives = false;
  for (const CurrencyUIUpdater* label : platform::SceneManager::FindObjectsOfType<CurrencyUIUpdater>()) {
    ASSERT_NE(label->targetText, nullptr);
    gold = gold || label->target == CurrencyType::Gold;
    gems = gems || label->target == CurrencyType::Gems;
    if (const auto* l = dynamic_cast<const LivesUpdater*>(label)) lives = l->timerText != nullptr;
  }
  EXPECT_TRUE(gold && gems && lives);
}

TEST_F(MenuSceneTest, PlayStartsTheFrontierBattleInNormalModeAFifthOfASecondLaterWithoutTakingALife) {
  content.worlds[0]->levels[0]->SetCompleted(true);
  wardkeep::MenuStandIn* menu = Build();
  ASSERT_NE(menu, nullptr);
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  levelManager->SetSelectedWorld(1);
  const int lives = playerData->Lives();
  ASSERT_GT(lives, 0);

  menu->playButton->Press();
  EXPECT_EQ(levelManager->CurrentGameMode(), LevelManager::GameMode::Normal);
  EXPECT_EQ(levelManager->SelectedWorld(), 0);
  EXPECT_EQ(content.worlds[0]->GetActualLevelIndex(), 1);
  EXPECT_EQ(ClosingEffects(), 1u);
  menu->playButton->Press();  // a second press changes nothing
  EXPECT_EQ(ClosingEffects(), 1u);
  EXPECT_EQ(playerData->Lives(), lives);
  world.Step(0.15);
  EXPECT_FALSE(GameLoaded());
  world.Step(0.1);
  EXPECT_TRUE(GameLoaded());
}

TEST_F(MenuSceneTest, WithoutALifePlaySaysSoAndStartsNothing) {
  CreateManagers();
  while (playerData->Lives() > 0) playerData->LoseLife();
  wardkeep::MenuStandIn* menu = Build();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->playLabel->text, "No lives left");
  menu->playButton->Press();
  EXPECT_EQ(ClosingEffects(), 0u);
  world.Step(0.5);
  EXPECT_FALSE(GameLoaded());

  // A life back: the button is the battle's again.
  playerData->AddLives(1, false, false);
  world.StepFrame();
  EXPECT_EQ(menu->playLabel->text, "Play");
  menu->playButton->Press();
  world.Step(0.25);
  EXPECT_TRUE(GameLoaded());
}

struct HuntCase {
  const char* name;
  int tickets, gems;
  bool starts;
  int ticketsAfter, gemsAfter;
};

class MenuHuntTest : public MenuSceneTest, public ::testing::WithParamInterface<HuntCase> {};

// The first hunt asks one ticket, or 50 gems instead.
TEST_P(MenuHuntTest, TheHuntButtonPaysTheAdmissionAndStartsTheHunt) {
  const HuntCase c = GetParam();
  CreateManagers();
  SetWallet(CurrencyType::BossModeTicket, c.tickets);
  SetWallet(CurrencyType::Gems, c.gems);
  wardkeep::MenuStandIn* menu = Build();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->huntButton->gameObject()->activeSelf());
  EXPECT_EQ(menu->huntLabel->text,
            c.tickets > 0 ? "Hunt: World 1 boss 0  <sprite=4>x1" : "Hunt: World 1 boss 0  <sprite=1>50");

  LogCapture log;  // the gem shop this test scene lacks
  menu->huntButton->Press();
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::BossModeTicket), c.ticketsAfter);
  EXPECT_EQ(playerData->Gems(), c.gemsAfter);
  EXPECT_EQ(ClosingEffects(), c.starts ? 1u : 0u);
  if (c.starts) {
    EXPECT_EQ(levelManager->CurrentGameMode(), LevelManager::GameMode::Hunt);
    EXPECT_EQ(levelManager->GetSelectedHunt(), &content.worlds[0]->hunts[0]);
  }
  world.Step(0.25);
  EXPECT_EQ(GameLoaded(), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Admission, MenuHuntTest,
                         ::testing::Values(HuntCase{"Ticket", 1, 60, true, 0, 60}, HuntCase{"Gems", 0, 60, true, 0, 10},
                                           HuntCase{"Neither", 0, 49, false, 0, 49}),
                         [](const ::testing::TestParamInfo<HuntCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wktest
