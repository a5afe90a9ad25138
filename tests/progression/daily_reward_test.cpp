/*
 * Drives the daily reward calendar through menu visits at chosen times and checks what it opens,
 * pays and stores. The fixture holds the week's drops and a start time; VisitAt sets the clock and
 * Visit rebuilds the panel and its button from the drops. The stored keys and the player outlive a
 * visit, so progress carries over from one to the next through Prefs. Times are offsets in hours
 * or minutes, which puts a visit exactly on or just beside the 24 hour limit.
 */
#include "progression/daily_reward.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include "content/chest_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/audio.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/daily_reward_element.h"
#include "progression/progression_fixture.h"
#include "progression/towers_manager.h"
#include "screens/effects/currency_particle.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/end_game_reward.h"
#include "screens/menu/daily_reward_prefab.h"
#include "screens/menu/notification_container.h"
#include "screens/ui_build.h"

namespace {

using namespace std::chrono;
using platform::Prefs;

DailyRewardDrop Currency(CurrencyType type, int amount) {
  DailyRewardDrop d;
  d.rewardType = DailyRewardType::currency;
  d.currencyType = type;
  d.rewardAmount = amount;
  return d;
}

class DailyRewardTest : public wktest::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    for (const char* name : {"Bow", "Cannon", "Frost"}) {
      TowerSkillCardData& t = towers.emplace_back();
      t.skillName = name;
      t.unlockType = UnlockType::Start;
    }
    towersManager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
    });
    player = platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    // Day i + 1 pays 10 * (i + 1) gold, so a full week comes to 10 + 20 + ... + 70 = 280, the
    // balance expected after a finished week.
    for (int i = 0; i < 7; ++i) drops.push_back(Currency(CurrencyType::Gold, 10 * (i + 1)));
    // VisitAt counts from this moment, not from the previous visit.
    start = now;
  }

  // A new visit of the menu: the calendar and its button built afresh over `drops`.
  DailyReward* Visit() {
    // The old menu goes first, with a frame for the destruction to take effect, so that two
    // calendars do not live side by side. The canvas is null only on the first visit.
    if (canvas) {
      platform::Destroy(canvas->gameObject());
      world.StepFrame();
    }
    // Copied at each visit, so a test changes the week by editing `drops` before it calls Visit.
    ContentDatabase::Instance().week1Drops = drops;
    canvas = platform::Canvas::Create("Menu", 0);
    daily = wardkeep::BuildDailyRewardPanel(canvas->transform());
    platform::RectTransform* button = wardkeep::AddRect("DailyButton", canvas->transform(), {850, 90}, {130, 130});
    wardkeep::AddDailyRewardButton(button, daily);
    badge = button->Find("Badge")->gameObject();
    return daily;
  }
  void VisitAt(minutes at) {
    SetNow(start + at);
    Visit();
  }
  // Visits at `at` and presses the claim button, which must be open.
  void ClaimAt(minutes at) {
    VisitAt(at);
    daily->Open();
    // A failing ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(daily->claimButton->interactable()) << "at " << at.count() << " min";
    daily->claimButton->Press();
  }
  // Indices of the days that can be claimed now, counted from 0: day 2 on the screen is 1 here. A
  // claimed day is marked by `blocked`, so both flags are checked.
  std::vector<int> OpenDays() const {
    std::vector<int> open;
    for (DailyRewardElement* e : daily->dailyRewardElements)
      if (e->claimeable && !e->blocked) open.push_back(e->index);
    return open;
  }
  int TotalTowerExp() const {
    int sum = 0;
    for (const auto& t : towers) sum += towersManager->GetExp(t.skillID);
    return sum;
  }
  static std::string Ticks(WorldTimeAPI::TimePoint t) { return std::to_string(WorldTimeAPI::ToTicks(t)); }

  std::deque<TowerSkillCardData> towers;
  TowersManager* towersManager = nullptr;
  PlayerData* player = nullptr;
  std::vector<DailyRewardDrop> drops;
  WorldTimeAPI::TimePoint start;
  platform::Canvas* canvas = nullptr;
  DailyReward* daily = nullptr;
  platform::GameObject* badge = nullptr;
};

TEST_F(DailyRewardTest, TheFirstVisitOpensDayOneAndAClaimWaitsAWholeDay) {
  Visit();
  EXPECT_EQ(OpenDays(), std::vector<int>{0});
  EXPECT_EQ(Prefs::GetString(DailyReward::kFirstLoginKey), Ticks(now));
  EXPECT_TRUE(daily->claimButton->interactable());
  EXPECT_EQ(daily->claimButtonText->text, "Claim Reward");
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(daily->dailyRewardElements[0]->title->text, "CLAIM");
  EXPECT_EQ(daily->dailyRewardElements[1]->title->text, "Day 2");

  daily->Open();
  platform::Haptics::ClearRequests();
  daily->claimButton->Press();
  EXPECT_EQ(player->Gold(), 10);
  EXPECT_EQ(Prefs::GetInt("Week1Drop0", 0), 1);
  EXPECT_EQ(Prefs::GetString(DailyReward::kLastClaimedKey), Ticks(now));
  ASSERT_EQ(platform::Haptics::Requests().size(), 1u);
  EXPECT_EQ(platform::Haptics::Requests()[0].preset, platform::HapticPreset::LightImpact);
  EXPECT_FALSE(daily->claimButton->interactable());
  EXPECT_EQ(daily->claimButtonText->text, "Come Back Tomorrow");
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_TRUE(daily->dailyRewardElements[0]->blocked);
  EXPECT_TRUE(daily->dailyRewardElements[0]->blockedObj->activeSelf());
  EXPECT_TRUE(OpenDays().empty());
  // No second claim within the day, whoever asks.
  daily->ClaimActiveReward();
  // Day 2 is still locked, so clicking its tile must leave the gold at 10 as well.
  daily->dailyRewardElements[1]->Clicked();
  EXPECT_EQ(player->Gold(), 10);

  // One minute short of 24 hours nothing opens; the limit itself, at 24 hours, is enough.
  VisitAt(hours(23) + minutes(59));
  EXPECT_TRUE(OpenDays().empty());
  EXPECT_FALSE(daily->claimButton->interactable());
  EXPECT_FALSE(badge->activeSelf());
  VisitAt(hours(24));
  EXPECT_EQ(OpenDays(), std::vector<int>{1});
  EXPECT_TRUE(badge->activeSelf());
}

TEST_F(DailyRewardTest, MissedDaysOpenOneVisitAtATime) {
  // Claim day 1, come back 30 hours later: day 2 is open.
  ClaimAt(hours(0));
  VisitAt(hours(30));
  EXPECT_EQ(OpenDays(), std::vector<int>{1});

  // Come back five days after the start instead: still only day 2, then one more a day later.
  VisitAt(hours(5 * 24));
  // Five days have passed but one claim is stored, so only the next index opens. The days missed
  // are not lost: they open in turn, a day after each claim.
  EXPECT_EQ(OpenDays(), std::vector<int>{1});
  daily->Open();
  daily->claimButton->Press();
  EXPECT_EQ(player->Gold(), 10 + 20);
  VisitAt(hours(5 * 24 + 23));
  EXPECT_TRUE(OpenDays().empty());
  VisitAt(hours(6 * 24));
  EXPECT_EQ(OpenDays(), std::vector<int>{2});
}

TEST_F(DailyRewardTest, AFinishedWeekRestartsAtAVisitADayAfterItsLastClaim) {
  // Claims at 1, 25, 49, 73, 97 and 121 hours, exactly a day apart. The seventh follows at 169
  // instead of 145.
  for (int day = 0; day < 6; ++day) ClaimAt(hours(day * 24 + 1));
  ClaimAt(hours(7 * 24 + 1));  // the last day, a day late
  EXPECT_EQ(player->Gold(), 280);

  // 217 hours, 48 after the last claim: the restart removes the claim keys, stores this visit as
  // the new first login and opens day 1 in the same visit.
  VisitAt(hours(9 * 24 + 1));
  EXPECT_EQ(OpenDays(), std::vector<int>{0});
  for (int day = 0; day < 7; ++day) EXPECT_FALSE(Prefs::HasKey(DailyReward::DropKey(day))) << day;
  EXPECT_FALSE(Prefs::HasKey(DailyReward::kLastClaimedKey));
  EXPECT_EQ(Prefs::GetString(DailyReward::kFirstLoginKey), Ticks(now));
  daily->Open();
  daily->claimButton->Press();
  EXPECT_EQ(player->Gold(), 290);
}

TEST_F(DailyRewardTest, AFinishedWeekWaitsAWholeDayAfterItsLastClaim) {
  ClaimAt(hours(0));
  // Claims at 36, 60 and so on up to 6 * 24 + 12 = 156 hours, so the new week may not begin before
  // 156 + 24 = 180.
  for (int day = 1; day < 7; ++day) ClaimAt(hours(day * 24 + 12));
  const std::string weekStart = Prefs::GetString(DailyReward::kFirstLoginKey);

  VisitAt(hours(7 * 24 + 1));  // day 7 of the week, 13 hours after the last claim
  EXPECT_TRUE(OpenDays().empty());
  EXPECT_FALSE(daily->claimButton->interactable());
  EXPECT_EQ(Prefs::GetInt(DailyReward::DropKey(6), 0), 1);
  EXPECT_EQ(Prefs::GetString(DailyReward::kFirstLoginKey), weekStart);

  VisitAt(hours(7 * 24 + 12));
  EXPECT_EQ(OpenDays(), std::vector<int>{0});
}

TEST_F(DailyRewardTest, EachKindOfDayPaysWhatItSays) {
  ChestData chest;
  chest.chestName = "Tower Chest";
  chest.towersExp = true;
  chest.rewardAmount = 10;
  chest.maxDifferentTowers = 2;
  drops[1] = Currency(CurrencyType::Gems, 5);
  drops[2].rewardType = DailyRewardType::towerExp;
  drops[2].towerSkillCardData = &towers[1];
  drops[2].rewardAmount = 20;
  drops[3].rewardType = DailyRewardType::item;
  drops[4].rewardType = DailyRewardType::chest;
  drops[4].chestPrefab = &chest;
  wktest::LogCapture log;
  // Counts the matching requests since the Clear below, so the number grows over the whole test.
  auto rewardSounds = [] {
    int n = 0;
    for (const auto& r : platform::Audio::Recorder().requests) n += r.clipName == "reward_item";
    return n;
  };
  platform::Audio::Recorder().Clear();

  ClaimAt(hours(0));
  EXPECT_EQ(player->Gold(), 10);
  EXPECT_EQ(rewardSounds(), 1);
  // The icons fly from the tile towards the wallet.
  EXPECT_FALSE(daily->particleRewardCurrency->GetComponentsInChildren<CurrencyParticle>().empty());

  ClaimAt(hours(24));
  EXPECT_EQ(player->Gems(), 5);
  EXPECT_EQ(player->Gold(), 10);

  ClaimAt(hours(48));
  EXPECT_EQ(towersManager->GetExp(towers[1].skillID), 20);

  // The item day pays nothing: balances, tower points and inventory stay as they were. It is still
  // stored as claimed, so the calendar moves on to day 5.
  ClaimAt(hours(72));
  EXPECT_EQ(player->Gold(), 10);
  EXPECT_EQ(player->Gems(), 5);
  EXPECT_EQ(TotalTowerExp(), 20);
  EXPECT_TRUE(player->inventory().empty());
  EXPECT_EQ(Prefs::GetInt(DailyReward::DropKey(3), 0), 1);
  EXPECT_TRUE(log.Contains("day 4 is an item reward, which pays nothing", platform::LogType::Warning));

  ClaimAt(hours(96));
  // The 20 of day 3 plus the 10 of the chest, whichever towers the draw picked.
  EXPECT_EQ(TotalTowerExp(), 30);
  EXPECT_EQ(rewardSounds(), 4);  // every day but the chest's
  int paid = 0;
  for (const auto& t : daily->lastChestPayout.towers) paid += t.points;
  EXPECT_EQ(paid, 10);
  EXPECT_EQ(player->Gold(), 10);
}

TEST_F(DailyRewardTest, ATowerChestTileCyclesThroughTheUnlockedTowersWhileShown) {
  ChestData towerChest;
  towerChest.towersExp = true;
  towerChest.rewardAmount = 12;
  ChestData gearChest;
  gearChest.rewardAmount = 3;
  drops[0].rewardType = DailyRewardType::chest;
  drops[0].chestPrefab = &towerChest;
  drops[1].rewardType = DailyRewardType::chest;
  drops[1].chestPrefab = &gearChest;
  Visit();
  DailyRewardElement* tile = daily->dailyRewardElements[0];
  EXPECT_TRUE(tile->randomRewardArmed);
  EXPECT_TRUE(tile->towerOffer->gameObject()->activeSelf());
  EXPECT_EQ(tile->towerOffer->amountTxt->text, "x12");

  daily->Open();
  std::vector<std::string> shown;
  for (int i = 0; i < 45; ++i) {
    world.StepFrame();
    const std::string name = towersManager->GetTowerData(*tile->shownTower())->skillName;
    // Frames that show the same tower are folded into one entry, so `shown` lists the changes
    // only.
    if (shown.empty() || shown.back() != name) shown.push_back(name);
  }
  // 0.5 s: the next unlocked tower every 0.1 s, round the list.
  const char* cycle[] = {"Bow", "Cannon", "Frost"};
  EXPECT_GE(shown.size(), 4u);
  EXPECT_LE(shown.size(), 6u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cycle[i % 3]) << testing::PrintToString(shown);

  daily->Close();
  const auto* frozen = tile->shownTower();
  // Ten changes would fit into this second and end on another tower, 10 % 3 being 1, so the equal
  // pointer shows that the cycle stopped with the closed panel.
  world.Step(1);
  EXPECT_EQ(tile->shownTower(), frozen);

  // A gear chest pays items: its tile shows the chest and its item count, not a tower.
  DailyRewardElement* gear = daily->dailyRewardElements[1];
  EXPECT_FALSE(gear->randomRewardArmed);
  EXPECT_FALSE(gear->towerOffer->gameObject()->activeSelf());
  EXPECT_TRUE(gear->currencyRewardObj->activeSelf());
  EXPECT_EQ(gear->currencyRewardAmountTxt->text, "x3");
}

TEST_F(DailyRewardTest, ACorruptStoredDateIsReportedAndTreatedAsAbsent) {
  {
    wktest::LogCapture log;
    Prefs::SetString(DailyReward::kFirstLoginKey, "not a date");
    Visit();
    EXPECT_TRUE(log.AnyErrorContains("First_Login_Date", "not a date"));
    EXPECT_EQ(OpenDays(), std::vector<int>{0});
    EXPECT_EQ(Prefs::GetString(DailyReward::kFirstLoginKey), Ticks(now));
  }
  // Letters after digits, and a number too large for 64 bits, must be refused as a whole, not read
  // up to a point.
  for (const char* corrupt : {"12ab", "99999999999999999999", ""}) {
    wktest::LogCapture log;
    // With day 1 claimed and the week two days old, day 2 opens because an unreadable last claim
    // is taken as no claim date, so no waiting time applies.
    Prefs::SetString(DailyReward::kFirstLoginKey, Ticks(now - hours(48)));
    Prefs::SetInt(DailyReward::DropKey(0), 1);
    Prefs::SetString(DailyReward::kLastClaimedKey, corrupt);
    Visit();
    EXPECT_TRUE(log.AnyErrorContains("Last_Claimed_Date")) << corrupt;
    EXPECT_EQ(OpenDays(), std::vector<int>{1}) << corrupt;
  }
}

// A last claim centuries ago still counts as long past (no overflow of the difference); one in the
// future (the device clock moved back) counts as today, so it opens nothing.
TEST_F(DailyRewardTest, ALastClaimFarInThePastOpensTheNextDayAndOneInTheFutureNothing) {
  // Both cases share a week two days old with day 1 claimed and differ only in the last claim. The
  // first is centuries back, where a 64-bit count of nanoseconds spans about 292 years; the second
  // lies three days ahead.
  const std::pair<WorldTimeAPI::TimePoint, std::vector<int>> cases[] = {
      {std::chrono::sys_days{std::chrono::year{1700} / 1 / 1}, {1}},
      {now + hours(72), {}},
  };
  for (const auto& [lastClaim, open] : cases) {
    Prefs::SetString(DailyReward::kFirstLoginKey, Ticks(now - hours(48)));
    Prefs::SetInt(DailyReward::DropKey(0), 1);
    Prefs::SetString(DailyReward::kLastClaimedKey, Ticks(lastClaim));
    Visit();
    EXPECT_EQ(OpenDays(), open) << Ticks(lastClaim);
  }
}

TEST_F(DailyRewardTest, OpenScalesThePanelInOneChildAfterAnother) {
  Visit();
  EXPECT_FALSE(daily->panel->activeSelf());
  daily->Open();
  EXPECT_TRUE(daily->panel->activeSelf());
  const auto& children = daily->panelTransform->children();
  ASSERT_GT(children.size(), 3u);
  // The first child is left at full size; the others start at 0 and grow in turn.
  EXPECT_EQ(children[0]->localScale().x, 1.0f);
  for (size_t i = 1; i < children.size(); ++i) EXPECT_EQ(children[i]->localScale().x, 0.0f) << i;
  world.Step(0.2);
  EXPECT_GT(children[1]->localScale().x, 0.5f);
  // After 0.2 s the second child is past half size while the last has not begun, which tells a
  // sequence from a joint animation.
  EXPECT_EQ(children.back()->localScale().x, 0.0f);
  world.Step(2);
  for (const platform::Transform* child : children) EXPECT_FLOAT_EQ(child->localScale().x, 1.0f);
}

}  // namespace
