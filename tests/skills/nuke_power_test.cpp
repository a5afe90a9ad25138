#include "skills/nuke_power.h"

#include <gtest/gtest.h>

#include "progression/features/unlockable_feature.h"

#include "content/currency_type.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "screens/effects/camera_shaker.h"
#include "skills/power_fixture.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;
using platform::Vector3;
using State = ActivePower::State;

// Launch to the end of the nuke: 0.25 + 0.5 + 0.15 + 0.6 + 0.5 s of real time.
constexpr double kNukeTime = 2.0;

class NukePowerTest : public PowerTest {
 protected:
  void StartWithTickets(int tickets, float cooldown = 1) {
    CreateManagers();
    playerData->RemoveCurrency(CurrencyType::NukeTickets, Tickets());  // the starting tickets
    playerData->AddCurrency(CurrencyType::NukeTickets, tickets);
    AddPower("nuke", cooldown);
    UnlockableFeature::UnlockFeature("nuke");  // its button is locked until the nuke tutorial
    StartPowers();
  }
  NukePower& Nuke() { return *battle.powers.nuke; }
  int Tickets() { return playerData->GetCurrencyAmount(CurrencyType::NukeTickets); }
  bool ButtonShown() { return Nuke().button->gameObject()->activeSelf(); }
};

struct TicketCase {
  int tickets;
  bool shown;  // at the start
  int left;    // after one press once ready
  bool shownAfter;
};

class NukePowerTicketTest : public NukePowerTest, public testing::WithParamInterface<TicketCase> {};

TEST_P(NukePowerTicketTest, TheNukeCostsATicketAndItsButtonGoesWithTheLastOne) {
  const TicketCase& c = GetParam();
  StartWithTickets(c.tickets);
  EXPECT_EQ(ButtonShown(), c.shown);
  Recharge(1);
  EXPECT_EQ(Nuke().ButtonActive(), c.tickets > 0);
  EXPECT_EQ(Nuke().button->interactable(), c.tickets > 0);
  Nuke().ButtonPressed();
  EXPECT_EQ(Tickets(), c.left);
  EXPECT_EQ(Nuke().timesUsed, c.tickets > 0 ? 1 : 0);
  world.Step(kNukeTime + 0.1);
  EXPECT_EQ(ButtonShown(), c.shownAfter);
  EXPECT_EQ(Nuke().MyState(), c.tickets > 0 ? State::Cooldown : State::Idle);
}

INSTANTIATE_TEST_SUITE_P(Tickets, NukePowerTicketTest,
                         testing::Values(TicketCase{0, false, 0, false}, TicketCase{1, true, 0, false},
                                         TicketCase{2, true, 1, true}));

TEST_F(NukePowerTest, ItIsNotLaunchedWhileRecharging) {
  StartWithTickets(2, 30);
  Nuke().ButtonPressed();
  EXPECT_EQ(Tickets(), 2);
  EXPECT_EQ(Nuke().timesUsed, 0);
  EXPECT_FALSE(TimeManager::HasReasonForPause(NukePower::kPauseReason));
}

// The battle stands still while the nuke plays out on real time: commons die one by one, a boss
// loses half of its health.
TEST_F(NukePowerTest, TheNukeKillsCommonsAndHalvesABossWhileTheBattleIsPaused) {
  StartWithTickets(1);
  const EnemyData& common = Kind();
  const EnemyData& bossKind = Kind(true);
  Enemy* a = Spawn(common, {-1, 6, 0});
  Enemy* b = Spawn(common, {1, 8, 0});
  Enemy* boss = Spawn(bossKind, {0, 10, 0});
  Recharge(1);
  Nuke().button->Press();
  ASSERT_EQ(Nuke().MyState(), State::Channeling);
  EXPECT_TRUE(TimeManager::HasReasonForPause(NukePower::kPauseReason));
  const float gameTime = platform::Time::time;

  world.Step(0.7);  // the band is still sweeping: nobody has reacted yet
  EXPECT_TRUE(a->alive);
  EXPECT_EQ(boss->health, 1000);
  EXPECT_TRUE(Nuke().nukeMaskObject->activeSelf());
  EXPECT_NEAR(Nuke().nukeMaskObject->transform()->localScale().x, 10, 1.5f);  // sweeping out
  EXPECT_TRUE(Nuke().nukeRayObject->activeInHierarchy());
  EXPECT_FLOAT_EQ(Nuke().nukeRaySprite->color().a, 1);

  world.Step(0.3);  // the blast: a long, strong shake on real time, as the battle is paused
  CameraShaker* shaker = CameraShaker::Instance();
  ASSERT_TRUE(shaker && shaker->IsShaking());
  EXPECT_EQ(shaker->CurrentShake().duration, 1);
  EXPECT_EQ(shaker->CurrentShake().magnitude, 0.7f);
  EXPECT_TRUE(shaker->CurrentShake().ignoreTimeScale);

  world.Step(kNukeTime - 1.0 - 0.05);
  EXPECT_FALSE(a->alive);
  EXPECT_FALSE(b->alive);
  EXPECT_TRUE(boss->alive);
  EXPECT_EQ(boss->health, 500);
  EXPECT_TRUE(TimeManager::HasReasonForPause(NukePower::kPauseReason));
  EXPECT_LT(platform::Time::time - gameTime, 0.05f);  // paused all along (but for the frame it takes)

  world.Step(0.1);
  EXPECT_FALSE(TimeManager::HasReasonForPause(NukePower::kPauseReason));
  EXPECT_FALSE(Nuke().nukeMaskObject->activeSelf());
  EXPECT_FALSE(Nuke().nukeRayObject->activeSelf());
  EXPECT_EQ(Nuke().MyState(), State::Cooldown);
}

// A nuke cut short (a tutorial forcing the power's state) never leaves the battle paused.
TEST_F(NukePowerTest, ANukeStoppedHalfwayReleasesItsPause) {
  StartWithTickets(1);
  Recharge(1);
  Nuke().ButtonPressed();
  world.Step(0.5);
  ASSERT_TRUE(TimeManager::HasReasonForPause(NukePower::kPauseReason));
  Nuke().ForceChangeState(State::Idle);
  EXPECT_FALSE(TimeManager::HasReasonForPause(NukePower::kPauseReason));
  EXPECT_FALSE(Nuke().nukeMaskObject->activeSelf());
  EXPECT_FALSE(Nuke().nukeRayObject->activeSelf());
}

TEST_F(NukePowerTest, TheNukesButtonHasNoCountdown) {
  StartWithTickets(1, 30);
  world.Step(1);
  EXPECT_TRUE(Nuke().button->gameObject()->GetComponentsInChildren<platform::Text>(true).empty());
  EXPECT_FALSE(Nuke().buttonRVIndicator->activeInHierarchy());
}

}  // namespace
}  // namespace wktest
