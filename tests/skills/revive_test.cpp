/*
 * Brings the castle down on demand and follows the revive screen through its outcomes: cancelling,
 * paying gems, watching the video, or being destroyed with no choice made. The fall pauses the
 * game under the reason "Revive", so the screen has to run on real time and that reason has to be
 * released when the matter is settled. A revive closes the screen first; health, the shockwave and
 * the end of the pause follow half a second later. The last two tests cover the ticket animation
 * and its marker, which depend on the tickets owned when the battle starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/menu/insta_shop.h"
#include "skills/revive_animation.h"
#include "skills/revive_canvas.h"
#include "skills/shockwave_power.h"
#include "support/fake_video_service.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using platform::Vector3;

// A battle whose castle falls on demand, with a shockwave ready to fire and no revive ticket.
class ReviveTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The second argument adds a hunt, which the lost item test selects.
    content.AddWorld(2, 1);
    // A cooldown of 0 lets the shockwave be ready within the two frames that Start steps, so a
    // revive can fire it.
    AddPower("shockwave", 0);
  }
  void TearDown() override {
    FakeVideoService::Uninstall();
    BattleTest::TearDown();
  }

  // The battle, past the frames that make its shockwave ready.
  void Start() {
    StartQuietBattle();
    world.StepFrames(2);
  }
  // The castle falls; the screen it opened (null when none).
  ReviveCanvas* Fall() {
    // Far more than the 1000 health that a revive restores, so one hit is enough.
    castle().TakeDamage(5000);
    return platform::SceneManager::FindObjectOfType<ReviveCanvas>();
  }
  // The castle falls and the screen gets past its intro.
  ReviveCanvas* FallAndWait() {
    // The intro ignores presses for a quarter of a second, so tests that press a button right away
    // need these 0.3 s. A null screen is passed on for the caller to assert.
    ReviveCanvas* screen = Fall();
    world.Step(0.3);
    return screen;
  }
  // Looks in the scene instead of using the pointer from Fall, which must not be followed once the
  // screen has been destroyed.
  size_t OpenScreens() const { return platform::SceneManager::FindObjectsOfType<ReviveCanvas>(true).size(); }
  int Shockwaves() const {
    ShockwavePower* shockwave = ShockwavePower::Instance();
    // -1 tells a missing shockwave apart from one that was never fired, which gives 0.
    return shockwave ? shockwave->timesUsed : -1;
  }
  PlayerCastle& castle() { return *battle.playerCastle; }
};

TEST_F(ReviveTest, AFallWithAVideoOffersTheVideoAndFiftyGems) {
  FakeVideoService& videos = FakeVideoService::Install();
  Start();
  ReviveCanvas* screen = Fall();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->reviveCost, 50);
  EXPECT_EQ(screen->reviveCostLabel->text, "<sprite=1>50");
  EXPECT_TRUE(screen->reviveGemsButton->gameObject()->activeSelf());
  ASSERT_TRUE(screen->reviveRVButton->gameObject()->activeSelf());
  screen->reviveRVButton->Press();
  // The press merely asks for the video. No reward is delivered here, so nothing is decided and
  // the castle is not yet dead.
  EXPECT_EQ(videos.requests, std::vector<std::string>{"RV_Revive"});
  EXPECT_FALSE(castle().dead);
}

TEST_F(ReviveTest, AScreenGoneWithoutAChoiceLeavesTheGameUnpaused) {
  Start();
  ReviveCanvas* screen = Fall();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));
  platform::Destroy(screen->gameObject());  // as when its scene is unloaded
  // The pause is checked after a frame, which lets the destruction take effect.
  world.StepFrame();
  EXPECT_FALSE(TimeManager::HasReasonForPause("Revive"));
}

TEST_F(ReviveTest, CancelOnceShowsTheLossAndTheSecondPressEndsTheBattle) {
  Start();
  ReviveCanvas* screen = Fall();
  ASSERT_NE(screen, nullptr);
  platform::Button* cancel = screen->cancelButton;

  // The intro takes presses away for a quarter of a second of real time (the game is paused).
  world.Step(0.1);
  EXPECT_FALSE(screen->AwaitingChoice());
  cancel->Press();
  // Only 0.1 s of the intro has passed, so the press is lost and not kept for later. The next step
  // brings the total to 0.3 s.
  EXPECT_EQ(screen->cancelStep, 0);
  world.Step(0.2);
  ASSERT_TRUE(screen->AwaitingChoice());

  cancel->Press();
  EXPECT_EQ(screen->cancelStep, 1);
  world.StepFrame();
  EXPECT_FALSE(cancel->interactable());  // while the lost item slides in
  // Long enough for the slide to finish: the heart ends 700 to the left, the lost item takes the
  // centre, and the button works again.
  world.Step(0.55);
  EXPECT_NEAR(screen->heartObject->transform()->localPosition().x, -700, 1e-3);
  EXPECT_NEAR(screen->lifeLostIndicator->transform()->localPosition().x, 0, 1e-3);
  EXPECT_TRUE(cancel->interactable());
  EXPECT_FALSE(castle().dead);
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));

  cancel->Press();
  EXPECT_TRUE(castle().dead);
  EXPECT_TRUE(battle.gameManager->gameTechnicallyOver);
  EXPECT_FALSE(TimeManager::HasReasonForPause("Revive"));
  // Read before the next frame, because the screen object is gone after it.
  EXPECT_FALSE(screen->AwaitingChoice());
  world.StepFrame();
  EXPECT_EQ(OpenScreens(), 0u);
}

TEST_F(ReviveTest, TheHeartBeatsAlongItsCurveOnRealTime) {
  Start();
  ReviveCanvas* screen = Fall();
  ASSERT_NE(screen, nullptr);
  screen->beatCurve = platform::AnimationCurve::Linear(0, 1, 1, 2);  // before the screen's first frame
  // Half a beat is 0.75 s, so a whole one lasts 1.5 s. The linear curve from 1 to 2 gives 1.5 at
  // its middle, on both axes.
  world.Step(0.75);                                                  // half a beat, the game paused
  EXPECT_NEAR(screen->heartObject->transform()->localScale().x, 1.5f, 0.02f);
  EXPECT_NEAR(screen->heartObject->transform()->localScale().y, 1.5f, 0.02f);
}

TEST_F(ReviveTest, AGemReviveHealsHalfASecondLaterAndResumesPlay) {
  // The managers must exist before the wallet can be filled, which is why this comes ahead of
  // Start.
  CreateManagers();
  playerData->AddCurrency(CurrencyType::Gems, 120);
  Start();
  ReviveCanvas* screen = FallAndWait();
  ASSERT_NE(screen, nullptr);
  screen->reviveGemsButton->Press();
  // 120 - 50 = 70: the gems are taken at the press, before the castle heals.
  EXPECT_EQ(playerData->Gems(), 70);
  EXPECT_FALSE(screen->AwaitingChoice());
  world.StepFrame();
  EXPECT_EQ(OpenScreens(), 0u);
  // Just short of half a second after the press: the screen is gone, yet the castle has no health
  // and the game stays paused. The next 0.15 s cross that mark.
  world.Step(0.4);
  EXPECT_FLOAT_EQ(castle().health, 0);
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));
  world.Step(0.15);
  EXPECT_FLOAT_EQ(castle().health, 1000);
  EXPECT_EQ(Shockwaves(), 1);
  EXPECT_FALSE(TimeManager::HasReasonForPause("Revive"));
  EXPECT_FALSE(castle().dead);
  EXPECT_EQ(castle().currentReviveCost, 100);  // the next fall asks double
}

TEST_F(ReviveTest, TooFewGemsOpenTheGemShopAndKeepTheScreen) {
  CreateManagers();
  // One gem short of the cost of 50.
  playerData->AddCurrency(CurrencyType::Gems, 49);
  InstaShop* gemShop = MakeManager<InstaShop>("GemShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gems; });
  Start();
  ReviveCanvas* screen = FallAndWait();
  ASSERT_NE(screen, nullptr);
  screen->reviveGemsButton->Press();
  EXPECT_EQ(gemShop->openCount, 1);
  EXPECT_EQ(playerData->Gems(), 49);
  // Twice the delay of a revive, so one started by mistake would have healed the castle by now.
  world.Step(1);
  EXPECT_EQ(OpenScreens(), 1u);
  EXPECT_TRUE(screen->AwaitingChoice());
  EXPECT_FLOAT_EQ(castle().health, 0);
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));
}

TEST_F(ReviveTest, OnlyTheReviveVideoRevives) {
  FakeVideoService& videos = FakeVideoService::Install();
  Start();
  ReviveCanvas* screen = FallAndWait();
  ASSERT_NE(screen, nullptr);

  // A reward for another placement must not revive, even while the screen is waiting for a choice.
  videos.Reward("RV_RestoreHP");
  world.Step(1);
  EXPECT_TRUE(screen->AwaitingChoice());
  EXPECT_FLOAT_EQ(castle().health, 0);

  videos.Reward("RV_Revive");
  world.StepFrame();
  EXPECT_EQ(OpenScreens(), 0u);
  EXPECT_FLOAT_EQ(castle().health, 0);
  // The video takes the same path as the gems: screen closed first, then health and shockwave
  // after half a second.
  world.Step(0.5);
  EXPECT_FLOAT_EQ(castle().health, 1000);
  EXPECT_EQ(Shockwaves(), 1);
  EXPECT_FALSE(TimeManager::HasReasonForPause("Revive"));
}

struct LostItemCase {
  LevelManager::GameMode mode;
  const char* sprite;
};

class ReviveLostItemTest : public ReviveTest, public testing::WithParamInterface<LostItemCase> {};

TEST_P(ReviveLostItemTest, TheLostItemIsALifeOrInAHuntAHuntTicket) {
  CreateManagers();
  // The mode and the hunt are set before Start, so that the battle begins as a hunt.
  if (GetParam().mode == LevelManager::GameMode::Hunt) {
    levelManager->SetGameMode(LevelManager::GameMode::Hunt);
    levelManager->SetSelectedHunt(content.worldRecords[0].hunts[0]);
  }
  Start();
  ReviveCanvas* screen = Fall();
  ASSERT_NE(screen, nullptr);
  world.StepFrame();
  ASSERT_NE(screen->lifeLostImage->sprite, nullptr);
  EXPECT_EQ(screen->lifeLostImage->sprite->name(), GetParam().sprite);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReviveLostItemTest,
                         testing::Values(LostItemCase{LevelManager::GameMode::Normal, "revive/life"},
                                         LostItemCase{LevelManager::GameMode::Hunt, "revive/hunt_ticket"}));

TEST_F(ReviveTest, TheTicketGrowsFromTheMarkerToItsPlaceOnRealTimeThenShines) {
  CreateManagers();
  // Owned before Start, so the marker is visible from the beginning of the battle.
  playerData->AddCurrency(CurrencyType::ReviveTickets, 1);
  Start();
  ReviveAnimation* animation = ReviveAnimation::Instance();
  ASSERT_NE(animation, nullptr);
  ASSERT_NE(animation->reviveActiveIndicator, nullptr);
  EXPECT_TRUE(animation->reviveActiveIndicator->activeSelf());
  EXPECT_FALSE(animation->gameObject()->activeSelf());
  const Vector3 marker = animation->reviveActiveIndicator->transform()->position();
  // Kept now, because the animation is about to move its own object.
  const Vector3 place = animation->finalPosition;
  // Makes sure that start and end lie well apart; otherwise the position checks below could pass
  // without any movement.
  ASSERT_GT((place - marker).magnitude(), 1);

  TimeManager::AddReasonForPause("test");
  animation->StartReviveAnimation();
  EXPECT_TRUE(animation->gameObject()->activeSelf());
  EXPECT_FALSE(animation->reviveActiveIndicator->activeSelf());
  EXPECT_NEAR((animation->transform()->position() - marker).magnitude(), 0, 1e-3);
  // It starts at the marker at one eighth of its size and reaches full size at its place.
  EXPECT_NEAR(animation->transform()->localScale().x, 0.125f, 1e-4);
  EXPECT_FALSE(animation->shineEffect->activeSelf());

  world.Step(0.3);
  EXPECT_TRUE(animation->shineEffect->activeSelf());
  // 0.55 s in total, by which time the move is complete. The shine is already on at 0.3 s.
  world.Step(0.25);
  EXPECT_NEAR((animation->transform()->position() - place).magnitude(), 0, 1e-3);
  EXPECT_NEAR(animation->transform()->localScale().x, 1, 1e-4);
}

TEST_F(ReviveTest, WithoutATicketTheMarkerIsHidden) {
  Start();
  ReviveAnimation* animation = ReviveAnimation::Instance();
  ASSERT_NE(animation, nullptr);
  EXPECT_FALSE(animation->reviveActiveIndicator->activeSelf());
}

}  // namespace
}  // namespace wktest
