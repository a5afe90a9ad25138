/*
 * Drives the battle chest with real level progress and checks its counts, payouts, look and reward
 * text. Progress creates worlds, completes battles and makes the managers; Build then stores the
 * claimed count and creates the chest, so Progress has to come first wherever a test needs
 * milestones. What can be claimed is the milestones reached minus the claimed count kept in Prefs.
 * Both numbers are read through the chest, while payouts are read from the player data.
 */
#include "screens/menu/battle_chest_reward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/effects/currency_particle.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/notification_container.h"

namespace {

using platform::Prefs;

class BattleChestRewardTest : public wktest::BattleTest {
 protected:
  // Worlds of these sizes; every world before `current` completed, `done` battles of it.
  void Progress(const std::vector<int>& sizes, int current, int done) {
    // Worlds must exist before their levels can be marked. The loops index directly, so `current`
    // has to be a valid world and `done` no larger than its size.
    for (int n : sizes) content.AddWorld(n);
    for (int w = 0; w < current; ++w)
      for (const LevelDataScriptable* level : content.worlds[w]->levels) level->SetCompleted(true);
    for (int i = 0; i < done; ++i) content.worlds[current]->levels[i]->SetCompleted(true);
    CreateManagers();  // the level manager unlocks each world after a completed one
  }
  BattleChestReward* Build(int claimed = 0) {
    // Stored before the chest is built, so its first refresh already sees this count. A test that
    // changes the key later has to call UpdateButton itself.
    Prefs::SetInt(BattleChestReward::kClaimedKey, claimed);
    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    particles = wardkeep::BuildParticleRewardCurrency(canvas->transform());
    chest = wardkeep::BuildBattleChestReward(canvas->transform(), {0, 0}, {170, 220});
    // The chest builder takes no particle source, so it is set here. Flying counts the icons that
    // claims launch under it.
    chest->particles = particles;
    return chest;
  }
  size_t Flying() const { return particles->GetComponentsInChildren<CurrencyParticle>().size(); }
  float Scale() const { return chest->button->transform()->localScale().x; }

  ParticleRewardCurrency* particles = nullptr;
  BattleChestReward* chest = nullptr;
};

// The total drops each world's remainder instead of carrying it over: worlds of 20 and 18
// completed and 7 battles into the third give 20/5 + 18/5 + 7/5 = 4 + 3 + 1 = 8.
struct Milestones {
  std::vector<int> sizes;  // levels per world
  int current, done;       // the world played now and its battles completed
  int total;
  const char* nextText;  // with every reward claimed
};

class BattleChestMilestonesTest : public BattleChestRewardTest, public ::testing::WithParamInterface<Milestones> {};

TEST_P(BattleChestMilestonesTest, OneRewardPerFiveBattlesAndTheNextMilestoneNamed) {
  const Milestones& c = GetParam();
  Progress(c.sizes, c.current, c.done);
  // Checks the setup itself: the next milestone is looked for from the world being played, so that
  // world must be the last unlocked one.
  ASSERT_EQ(levelManager->GetLastUnlockedWorld(), content.worlds[c.current]);
  Build(1);
  EXPECT_EQ(chest->TotalRewardsUnlocked(), c.total);
  EXPECT_EQ(chest->RewardsClaimed(), 1);
  // A plain difference with no floor at zero: in the row with 4 battles completed it is 0 - 1 =
  // -1.
  EXPECT_EQ(chest->RewardsAvailable(), c.total - 1);
  // With as many claimed as unlocked nothing waits, so the button text turns from the claim prompt
  // to the next milestone.
  Prefs::SetInt(BattleChestReward::kClaimedKey, c.total);
  chest->UpdateButton();
  EXPECT_EQ(chest->buttonText->text, c.nextText);
}

// The rows with 4 and 5 completed battles pin the boundary: at 4 the fifth battle is still ahead,
// at 5 its reward counts and the text moves on to the tenth.
INSTANTIATE_TEST_SUITE_P(Progressions, BattleChestMilestonesTest,
                         ::testing::Values(Milestones{{20}, 0, 12, 2, "Battle 1-15"},
                                           Milestones{{20}, 0, 4, 0, "Battle 1-5"},
                                           Milestones{{20}, 0, 5, 1, "Battle 1-10"},
                                           Milestones{{20, 18, 10}, 2, 7, 4 + 3 + 1, "Battle 3-10"},
                                           Milestones{{20, 18, 10}, 1, 0, 4, "Battle 2-5"},
                                           // No milestone left in this world: the next world's first ...
                                           Milestones{{18, 10}, 0, 16, 3, "Battle 2-5"},
                                           // ... and after the last world, the first world's.
                                           Milestones{{20, 18}, 1, 17, 4 + 3, "Battle 1-5"}));

TEST_F(BattleChestRewardTest, AWaitingClaimLightsTheChestAndNoneGreysIt) {
  // 12 battles reach the milestones at 5 and 10, hence the badge text of 2 and, once both are
  // claimed, battle 15 as the next goal.
  Progress({20}, 0, 12);
  Build(0);
  world.StepFrame();
  EXPECT_EQ(chest->buttonText->text, "Claim Reward");
  EXPECT_EQ(chest->notificationText->text, "2");
  EXPECT_TRUE(chest->notification->activeSelf());
  EXPECT_TRUE(chest->notificationContainer->activeNotification) << "the battle tab's badge follows it";
  EXPECT_TRUE(chest->button->interactable());
  EXPECT_TRUE(chest->shine->activeSelf());
  EXPECT_FALSE(chest->chestImage->greyscale);
  EXPECT_EQ(chest->chestImage->color(), platform::Color::white());
  EXPECT_EQ(chest->buttonText->color(), platform::Color::white());
  EXPECT_TRUE(chest->IsPulsing());
  // One pulse lasts two seconds, from 1 to 1.15 and back. The tolerance leaves room for the frame
  // already run.
  world.Step(1.0);
  EXPECT_NEAR(Scale(), 1.15f, 0.01f) << "up over a second";
  world.Step(1.0);
  EXPECT_NEAR(Scale(), 1.0f, 0.01f) << "and back";

  chest->ClaimReward();
  chest->ClaimReward();
  EXPECT_EQ(chest->RewardsAvailable(), 0);
  EXPECT_EQ(chest->buttonText->text, "Battle 1-15");
  EXPECT_FALSE(chest->button->interactable());
  EXPECT_FALSE(chest->shine->activeSelf());
  EXPECT_FALSE(chest->notification->activeSelf());
  EXPECT_FALSE(chest->notificationContainer->activeNotification);
  EXPECT_TRUE(chest->chestImage->greyscale);
  EXPECT_EQ(chest->chestImage->color(), (platform::Color{0.5f, 0.5f, 0.5f, 0.8f}));
  EXPECT_EQ(chest->buttonText->color(), (platform::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(chest->IsPulsing());
  // Exact, unlike the checks during the pulse: stopping it must leave the button at its plain
  // size.
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(BattleChestRewardTest, FourClaimsPayGoldAndTheFifthGemsAndMoreGold) {
  Progress({30}, 0, 25);  // 5 milestones
  Build(0);
  world.StepFrame();
  // Balances are compared with these starting values, so the test does not depend on what a new
  // player owns.
  const int gold = playerData->Gold(), gems = playerData->Gems();
  for (int claim = 1; claim <= 4; ++claim) {
    chest->ClaimReward();
    EXPECT_EQ(playerData->Gold(), gold + 100 * claim) << claim;
    EXPECT_EQ(playerData->Gems(), gems) << claim;
    // The text names the latest claim alone and does not add up earlier ones.
    EXPECT_EQ(chest->rewardText->text, "+100<sprite=0>") << claim;
    EXPECT_EQ(Prefs::GetInt(BattleChestReward::kClaimedKey), claim);
  }
  const size_t goldIcons = ParticleRewardCurrency::IconCount(100);
  // No frame runs between the claims, so the icons of all four are still in flight.
  EXPECT_EQ(Flying(), 4 * goldIcons);
  // The fifth claim pays 100 gems and 250 gold in place of the usual 100 gold, which brings the
  // gold to 4 * 100 + 250 = 650. Its text lists the gems first; sprite 1 marks gems and sprite 0
  // gold.
  chest->ClaimReward();
  EXPECT_EQ(playerData->Gems(), gems + 100);
  EXPECT_EQ(playerData->Gold(), gold + 400 + 250);
  EXPECT_EQ(chest->rewardText->text, "+100<sprite=1>\n+250<sprite=0>");
  EXPECT_EQ(Flying(), 4 * goldIcons + ParticleRewardCurrency::IconCount(100) + ParticleRewardCurrency::IconCount(250));

  // Nothing is left: a claim pays nothing and counts nothing.
  chest->ClaimReward();
  EXPECT_EQ(playerData->Gold(), gold + 650);
  EXPECT_EQ(playerData->Gems(), gems + 100);
  EXPECT_EQ(Prefs::GetInt(BattleChestReward::kClaimedKey), 5);
}

TEST_F(BattleChestRewardTest, TheRewardTextPopsFadesAndHides) {
  // 10 battles give exactly two rewards: one for the first showing of the text and one for its
  // restart.
  Progress({20}, 0, 10);
  Build(0);
  world.StepFrame();
  EXPECT_FALSE(chest->rewardText->gameObject()->activeSelf());
  chest->ClaimReward();
  EXPECT_TRUE(chest->rewardText->gameObject()->activeSelf());
  // Times since the claim: at 0.55 s the text is at its largest and opaque, at 1.25 s it is
  // fading, and by 2.15 s it is hidden.
  world.Step(0.55);
  EXPECT_NEAR(chest->rewardText->transform()->localScale().x, 1.2f, 0.01f);
  EXPECT_FLOAT_EQ(chest->rewardText->color().a, 1);
  world.Step(0.7);
  EXPECT_LT(chest->rewardText->color().a, 1) << "fading";
  world.Step(0.9);
  EXPECT_FALSE(chest->rewardText->gameObject()->activeSelf());
  // A second claim restarts it from the beginning.
  chest->ClaimReward();
  world.Step(1.2);
  chest->ClaimReward();  // nothing left: no restart
  EXPECT_TRUE(chest->rewardText->gameObject()->activeSelf());
  // 2.2 s after the second claim. Had the empty claim restarted the text, it would be only 1.0 s
  // old and still showing.
  world.Step(1.0);
  EXPECT_FALSE(chest->rewardText->gameObject()->activeSelf());
}

TEST_F(BattleChestRewardTest, WithoutProgressionThereIsNothingToClaim) {
  // Progress is skipped, so no world is added here. The chest must cope with that and leave its
  // text empty instead of naming a milestone.
  Build(0);
  EXPECT_EQ(chest->TotalRewardsUnlocked(), 0);
  EXPECT_FALSE(chest->button->interactable());
  EXPECT_EQ(chest->buttonText->text, "");
}

}  // namespace
