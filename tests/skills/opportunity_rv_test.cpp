/*
 * Checks the offer to raise a tower card by one level in exchange for a video. The fake video
 * service makes a video available once installed, records what was requested and hands out a
 * reward by placement name. An open offer ends when its countdown runs out, when its own reward
 * arrives, or when the castle reports an upgrade of the same card.
 */
#include "skills/opportunity_rv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/tower_skill_card_data.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "skills/skills_manager.h"
#include "support/fake_video_service.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;

// A battle whose draft holds `card` at level 1 (the offer is for its level 2).
class OpportunityRVTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(2);
    card.skillName = "archer";
    card.levels.resize(5);
    other.skillName = "cannon";
    other.levels.resize(5);
  }
  void TearDown() override {
    // Removes the service again, as the test without a video relies on finding none.
    FakeVideoService::Uninstall();
    BattleTest::TearDown();
  }
  void Start() {
    StartQuietBattle();
    // Written straight into the draft's record, so no tower is built; the level is all these tests
    // read back.
    battle.skillsManager->currentSkills[&card] = 1;
    ASSERT_NE(OpportunityRV::Instance(), nullptr);
  }
  OpportunityRV& Offer() { return *OpportunityRV::Instance(); }
  bool Shown() { return Offer().gameObject()->activeSelf(); }
  int Level() { return battle.skillsManager->GetCurrentSkillLevel(card); }

  TowerSkillCardData card;
  TowerSkillCardData other;
};

TEST_F(OpportunityRVTest, WithoutAVideoTheOfferNeverShows) {
  Start();
  EXPECT_FALSE(Shown());
  Offer().Show(card);
  EXPECT_FALSE(Shown());
  // A refused Show does not use up the single offer of the battle.
  EXPECT_FALSE(Offer().shownAlready);
}

TEST_F(OpportunityRVTest, TheOfferShowsTheLevelToGainAndCountsDownOnGameTime) {
  FakeVideoService::Install();
  Start();
  LogCapture log;
  Offer().Show(card);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(log.Contains("Tower level: 1", platform::LogType::Log));
  EXPECT_TRUE(Offer().button->interactable());
  EXPECT_FLOAT_EQ(Offer().fillImage->fillAmount(), 1);
  ASSERT_EQ(Offer().stars.size(), 5u);
  // Levels count from 0, so level 1 already owns stars 0 and 1, and star 2 is the one to gain.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Offer().stars[i]->gameObject()->activeSelf(), i <= 2) << "star " << i;

  // Star 3 (index 2, the level to gain) blinks, on real time: the pause does not stop it.
  TimeManager::AddReasonForPause("test");
  world.Step(0.25);
  EXPECT_LT(Offer().stars[2]->color().a, 0.8f);
  EXPECT_FLOAT_EQ(Offer().stars[1]->color().a, 1);
  // The countdown stands still while the game is paused.
  const float fill = Offer().fillImage->fillAmount();
  world.Step(3);
  EXPECT_NEAR(Offer().fillImage->fillAmount(), fill, 1e-6);
  TimeManager::RemoveReasonForPause("test");

  // The 3.25 s spent paused do not count. After 29 s of play the offer is still up with little
  // fill left, and at 30.2 s it is gone.
  world.Step(29);
  ASSERT_TRUE(Shown());
  EXPECT_LT(Offer().fillImage->fillAmount(), 0.1f);
  world.Step(1.2);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Offer().button->interactable());

  Offer().Show(card);  // once per battle
  EXPECT_FALSE(Shown());
}

TEST_F(OpportunityRVTest, TheVideoLevelsTheTowerUpAThirdOfASecondLaterOnRealTime) {
  FakeVideoService& videos = FakeVideoService::Install();
  Start();
  Offer().Show(card);
  Offer().button->Press();
  EXPECT_EQ(videos.requests, std::vector<std::string>{"RV_SpecialTowerUpgrade"});

  // A reward for another placement must leave the offer open.
  videos.Reward("RV_RestoreHP");
  EXPECT_TRUE(Shown());

  TimeManager::AddReasonForPause("test");
  videos.Reward("RV_SpecialTowerUpgrade");
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Offer().button->interactable());
  // The offer closes at once, but the level follows between 0.3 and 0.4 s later, even though the
  // game is paused.
  world.Step(0.3);
  EXPECT_EQ(Level(), 1);
  world.Step(0.1);
  EXPECT_EQ(Level(), 2);
  world.Step(1);
  EXPECT_EQ(Level(), 2);  // once
}

TEST_F(OpportunityRVTest, TheTowerLevelledAnotherWayEndsTheOffer) {
  FakeVideoService& videos = FakeVideoService::Install();
  Start();
  Offer().Show(card);
  battle.playerCastle->OnTowerUpgrade.Invoke(&other);
  EXPECT_TRUE(Shown());
  battle.playerCastle->OnTowerUpgrade.Invoke(&card);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Offer().button->interactable());
  // Hidden, it no longer listens for its video.
  videos.Reward("RV_SpecialTowerUpgrade");
  // Well past the delay of a third of a second, so an accepted reward would have shown by now.
  world.Step(1);
  EXPECT_EQ(Level(), 1);
}

}  // namespace
}  // namespace wktest
