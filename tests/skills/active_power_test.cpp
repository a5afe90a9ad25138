/*
 * Checks how a battle power recharges, launches and offers a video skip, using the meteorite
 * shower as the sample. A test adds a power record with its cooldown, starts the powers, moves the
 * simulated world on by frames or seconds, then compares the power's state, ring, text and button
 * with what that time should give. Order matters: records, talents and the fake video service are
 * prepared before StartPowers, while passives are set after it, because the recharge reads them as
 * it runs. The parameterised suites share one fixture and differ in their cases.
 */
#include "skills/active_power.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "content/active_power_data.h"
#include "content/stat.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "skills/meteorites_power.h"
#include "skills/power_fixture.h"

namespace wktest {
namespace {

using State = ActivePower::State;

// The meteorite shower stands for every power with a button, a countdown and a video skip.
class ActivePowerTest : public PowerTest {
 protected:
  // These helpers look the power up again on each call, so a value read after a step is the
  // current one. The tests call them only once StartPowers has run.
  MeteoritesPower& Power() { return *battle.powers.meteorites; }
  std::string Countdown() { return Power().cooldownText->text; }
  float Fill() { return Power().cooldownImage->fillAmount(); }
  bool Pressable() { return Power().button->interactable(); }
  bool MarkerShown() { return Power().buttonRVIndicator->activeSelf(); }
};

// The ready time is the cooldown less the passive's share of it: 30 s with a passive of 0.2 gives
// 30 * (1 - 0.2) = 24 s.
struct CountdownCase {
  float cooldown, passive;
  const char* firstText;
  float ready;  // seconds of recharge
};

class PowerCountdownTest : public ActivePowerTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(PowerCountdownTest, TheCountdownStartsAtTheCooldownLessTheCooldownPassiveRoundedUp) {
  const CountdownCase& c = GetParam();
  AddPower("meteorites", c.cooldown);
  StartPowers();
  battle.playerCastle->SetPassiveStatMultiplier(Stat::Cooldown, c.passive);
  // One frame takes a sliver off the time left, and rounding up hides it: just under 24 s still
  // reads 24, and just under 7.5 s reads 8.
  world.StepFrame();
  EXPECT_EQ(Countdown(), c.firstText);
  // Stops just short of the end: less than 0.1 s is left, which rounds up to 1, so the text never
  // shows 0 while the power still recharges. The 0.15 s after that carries the clock past the end.
  world.Step(c.ready - 0.1);
  EXPECT_EQ(Power().MyState(), State::Cooldown);
  EXPECT_EQ(Countdown(), "1");
  world.Step(0.15);
  EXPECT_EQ(Power().MyState(), State::Idle);
}

INSTANTIATE_TEST_SUITE_P(Passives, PowerCountdownTest,
                         testing::Values(CountdownCase{30, 0, "30", 30}, CountdownCase{30, 0.2f, "24", 24},
                                         CountdownCase{7.5f, 0, "8", 7.5f}));

TEST_F(ActivePowerTest, APowerStartsRechargingAndIsReadyWithAFullRingNoTextAndAPressableButton) {
  AddPower("meteorites", 4);
  StartPowers();
  EXPECT_EQ(Power().MyState(), State::Cooldown);
  EXPECT_TRUE(Power().button->gameObject()->activeSelf());
  EXPECT_FALSE(Pressable());
  EXPECT_LT(Fill(), 0.01f);
  EXPECT_EQ(Countdown(), "4");

  // Ring and text run in opposite directions: the ring shows time passed over the cooldown, 2 / 4
  // = 0.5, and the text the seconds left. The tolerance of 0.02 stands for 0.08 s of the 4 s.
  world.Step(2);
  EXPECT_NEAR(Fill(), 0.5f, 0.02f);
  EXPECT_EQ(Countdown(), "2");
  EXPECT_FALSE(Pressable());

  world.Step(2.05);
  EXPECT_EQ(Power().MyState(), State::Idle);
  EXPECT_FLOAT_EQ(Fill(), 1);
  EXPECT_EQ(Countdown(), "");
  EXPECT_TRUE(Pressable());
}

// The recharge reads the cooldown every frame: a Cooldown passive picked halfway shortens it.
TEST_F(ActivePowerTest, ACooldownPassivePickedDuringTheRechargeShortensIt) {
  AddPower("meteorites", 10);
  StartPowers();
  world.Step(2);
  // Halves the whole cooldown, not just the 8 s left: the end moves from 10 s to 5 s, so at 2 +
  // 2.9 = 4.9 s the text reads 1 and at 5.1 s the power is ready. Halving the remainder would end
  // at 6 s.
  battle.playerCastle->SetPassiveStatMultiplier(Stat::Cooldown, 0.5f);
  world.Step(2.9);
  EXPECT_EQ(Power().MyState(), State::Cooldown);
  EXPECT_EQ(Countdown(), "1");
  world.Step(0.2);
  EXPECT_EQ(Power().MyState(), State::Idle);
}

struct RewardCase {
  const char* placement;
  bool ready;
};

class PowerVideoRewardTest : public ActivePowerTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(PowerVideoRewardTest, OnlyTheVideoOfThePowersOwnPlacementEndsItsRecharge) {
  const RewardCase& c = GetParam();
  FakeVideoService& videos = FakeVideoService::Install();
  videos.available = false;  // no offer on the button: only the reward changes it
  AddPower("meteorites", 30);
  StartPowers();
  world.Step(1);
  // The placement has to match as a whole: the bare prefix and another power's name both leave the
  // recharge running, with 30 - 1 = 29 s on the text.
  videos.Reward(c.placement);
  EXPECT_EQ(Power().MyState(), c.ready ? State::Idle : State::Cooldown);
  EXPECT_EQ(Countdown(), c.ready ? "" : "29");
  EXPECT_EQ(Pressable(), c.ready);
  // A skipped recharge stays skipped: no routine is left to put it back.
  world.Step(1);
  EXPECT_EQ(Power().MyState(), c.ready ? State::Idle : State::Cooldown);
}

INSTANTIATE_TEST_SUITE_P(Placements, PowerVideoRewardTest,
                         testing::Values(RewardCase{"RV_ActiveSkill_meteorites", true},
                                         RewardCase{"RV_ActiveSkill_soldiers", false},
                                         RewardCase{"RV_ActiveSkill", false}, RewardCase{"", false}));

class PowerVideoPressTest : public ActivePowerTest, public testing::WithParamInterface<bool> {};

TEST_P(PowerVideoPressTest, APressDuringTheRechargeAsksForThePowersVideoOnlyWhenOneCanBeShown) {
  const bool available = GetParam();
  FakeVideoService& videos = FakeVideoService::Install();
  videos.available = available;
  AddPower("meteorites", 30);
  StartPowers();
  world.Step(1);
  // A video already on offer shows its marker from the start of the recharge.
  EXPECT_EQ(MarkerShown(), available);
  EXPECT_EQ(Pressable(), available);

  // Calls the handler directly, so the case without a video is exercised too, although its button
  // is not interactable.
  Power().ButtonPressed();
  EXPECT_EQ(videos.requests,
            available ? std::vector<std::string>{"RV_ActiveSkill_meteorites"} : std::vector<std::string>{});
  EXPECT_FALSE(MarkerShown());
  EXPECT_FALSE(Pressable());  // off until the video's result
  // Asking for a video does not end the recharge; its reward does.
  EXPECT_EQ(Power().MyState(), State::Cooldown);
}

INSTANTIATE_TEST_SUITE_P(VideoAvailable, PowerVideoPressTest, testing::Bool());

TEST_F(ActivePowerTest, TheServicesNoticesShowAndHideTheVideoOfferDuringTheRechargeOnly) {
  FakeVideoService& videos = FakeVideoService::Install();
  videos.available = false;
  AddPower("meteorites", 3);
  StartPowers();
  EXPECT_FALSE(MarkerShown());
  // No frame is stepped between a notice and its checks, so the power has to update marker and
  // button while it handles the event.
  videos.SetAvailable(true);
  EXPECT_TRUE(MarkerShown());
  EXPECT_TRUE(Pressable());
  videos.SetAvailable(false);
  EXPECT_FALSE(MarkerShown());
  EXPECT_FALSE(Pressable());

  Recharge(3);
  ASSERT_EQ(Power().MyState(), State::Idle);
  videos.SetAvailable(true);
  EXPECT_FALSE(MarkerShown());
  videos.SetAvailable(false);
  EXPECT_TRUE(Pressable());  // ready: the notice leaves the button alone
}

TEST_F(ActivePowerTest, EachLaunchReportsTheBoosterUseWithTheBattleContext) {
  AddPower("meteorites", 0.5f);
  StartPowers();
  RecordEvents();
  Power().button->Press();  // recharging: nothing launches
  EXPECT_TRUE(usageEvents.empty());
  Recharge(0.5f);
  Power().button->Press();
  // Skips the recharge that the first launch began; without this the second press would launch
  // nothing, like the one made above.
  Power().ForceChangeState(State::Idle);
  Power().button->Press();

  ASSERT_EQ(usageEvents.size(), 2u);
  // std::get also checks the stored type, so a number reported as text fails here as well.
  const Analytics::Parameters& first = usageEvents[0];
  EXPECT_EQ(std::get<std::string>(*first.Find("main_game_mode")), "Normal");
  EXPECT_EQ(std::get<int32_t>(*first.Find("main_world")), 1);
  EXPECT_EQ(std::get<int32_t>(*first.Find("main_battle")), 1);
  EXPECT_EQ(std::get<int32_t>(*first.Find("main_wave")), 1);
  EXPECT_EQ(std::get<std::string>(*first.Find("item_name")), "meteorites");
  EXPECT_EQ(std::get<int32_t>(*first.Find("usage_number")), 1);
  EXPECT_EQ(std::get<int32_t>(*usageEvents[1].Find("usage_number")), 2);
  EXPECT_EQ(Power().timesUsed, 2);
}

struct UnlockCase {
  bool alwaysUnlocked;
  float talent;  // bought value of the power's talent; 0: none
  bool shown;
};

class PowerUnlockTest : public ActivePowerTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(PowerUnlockTest, TheButtonShowsAndTheReadyChimeSoundsOnlyWhenThePlayerHasThePower) {
  const UnlockCase& c = GetParam();
  if (c.talent > 0) GiveTalents({{TalentEffect::Meteorites, c.talent}});
  ActivePowerData& record = AddPower("meteorites", 5);
  // AddPower returns the stored record, and these edits must come before StartPowers for the start
  // to see them.
  record.alwaysUnlocked = c.alwaysUnlocked;
  record.assignTalent = true;
  record.talent = TalentEffect::Meteorites;
  StartPowers();
  EXPECT_EQ(Power().button->gameObject()->activeSelf(), c.shown);
  EXPECT_EQ(Power().Available(), c.shown);
  // Drops the sounds of the start, so that the count covers the recharge alone.
  platform::Audio::Recorder().Clear();
  Recharge(5);
  int chimes = 0;
  // Each match adds 1, so a chime repeated on later frames would fail the test as surely as a
  // missing one.
  for (const auto& r : platform::Audio::Recorder().requests) chimes += r.clipName == "power_ready";
  EXPECT_EQ(chimes, c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Talents, PowerUnlockTest,
                         testing::Values(UnlockCase{true, 0, true}, UnlockCase{false, 0, false},
                                         UnlockCase{false, 1, true}));

// A power gone from the scene hears neither its button nor the video service any more.
TEST_F(ActivePowerTest, ADestroyedPowerLeavesTheVideoEventsAndItsButton) {
  FakeVideoService& videos = FakeVideoService::Install();
  AddPower("meteorites", 30);
  StartPowers();
  // Counts are compared with their values before the removal, since other listeners may be
  // registered too. The button pointer is kept because Power() must not be used once its object is
  // destroyed.
  const size_t listening = AdsManager::OnRewardEvent.Count();
  platform::Button* button = Power().button;
  const int clickListeners = button->onClick.listenerCount();
  platform::Object::Destroy(Power().gameObject());
  world.StepFrame();
  EXPECT_EQ(AdsManager::OnRewardEvent.Count(), listening - 1);
  EXPECT_EQ(button->onClick.listenerCount(), clickListeners - 1);
  videos.Reward("RV_ActiveSkill_meteorites");  // reaches nobody, breaks nothing
  videos.SetAvailable(false);
}

}  // namespace
}  // namespace wktest
