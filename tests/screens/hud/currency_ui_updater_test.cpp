/*
 * Changes amounts in the player's wallet and checks what the labels bound to one currency show as
 * a result: a count that runs frame by frame, a cap, a hidden zero, or for lives an immediate
 * change plus a countdown. The fixture owns the wallet, and its helpers set the amount before
 * building a label, so a new label starts at rest. Timing is measured by stepping the world, while
 * the lives countdown also depends on the wall clock that the tests move by hand.
 */
#include "screens/hud/currency_ui_updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/progression_fixture.h"
#include "screens/menu/insta_shop.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;

class CurrencyLabelTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    platform::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    wallet = platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    // Takes the registered instance over the component just added, so the tests change the same
    // wallet that anyone calling Instance() gets.
    wallet = PlayerData::Instance();
  }

  // A label of `type` holding `amount` before it is built.
  template <typename Label = CurrencyUIUpdater>
  Label* MakeLabel(CurrencyType type, int amount, bool hideIfZero = false) {
    SetAmount(type, amount);
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("Label");
    // The object stays inactive until target, text and flag are set, because activating it makes
    // the label show the wallet, and for that it needs those fields.
    go->SetActive(false);
    platform::Text* text = go->AddComponent<platform::Text>();
    auto* label = go->AddComponent<Label>();
    label->target = type;
    label->targetText = text;
    label->hideIfZero = hideIfZero;
    go->SetActive(true);
    return label;
  }
  void SetAmount(CurrencyType type, int amount) {
    // Reads the amount once and applies only the difference, since the wallet is changed by adding
    // or removing. With 150 held and 100 wanted it removes 50; with equal amounts it does nothing
    // and no change is raised.
    const int held = wallet->GetCurrencyAmount(type);
    if (amount > held) wallet->AddCurrency(type, amount - held);
    if (amount < held) wallet->RemoveCurrency(type, held - amount);
  }
  // The numbers shown frame by frame until the label rests on `final` (at most `maxFrames`).
  std::vector<int> CountTo(CurrencyUIUpdater& label, int final, int maxFrames = 120) {
    // The size of the result is the number of frames the count took, the one that reached the
    // final number included. If the number is not reached in time the last entry differs from it,
    // so callers check back() as well. The text must start with a number, as std::stoi throws on a
    // prefix such as a sprite tag.
    std::vector<int> shown;
    for (int i = 0; i < maxFrames; ++i) {
      world.StepFrame();
      shown.push_back(std::stoi(label.targetText->text));
      if (shown.back() == final) break;
    }
    return shown;
  }

  PlayerData* wallet = nullptr;
};

// The count runs on real time: the same half second whether the battle runs or is paused.
TEST_F(CurrencyLabelTest, GoldCountsFromTheOldAmountToTheNewInHalfASecondEvenWhenPaused) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    if (paused) TimeManager::AddReasonForPause("Test");
    world.StepFrame();
    CurrencyUIUpdater* label = MakeLabel(CurrencyType::Gold, 100);
    EXPECT_EQ(label->targetText->text, "100");
    EXPECT_EQ(platform::Time::timeScale, paused ? 0.0f : 1.0f);

    wallet->AddCurrency(CurrencyType::Gold, 50);
    EXPECT_EQ(label->targetText->text, "100");  // the count starts with the next frame
    const std::vector<int> shown = CountTo(*label, 150);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 150);
    // Half a second at 90 frames a second, give or take the frame that lands on the end.
    EXPECT_LE(shown.size(), 46u);
    // The count of 0.5 s at 90 frames a second is 45 frames, so one frame either way is accepted.
    EXPECT_GE(shown.size(), 44u);
    int between = 0;
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
      EXPECT_LE(shown[i], shown[i + 1]);
      // Counts only numbers strictly inside the range, which tells a real count from a jump
      // straight to 150.
      between += shown[i] > 100 && shown[i] < 150;
    }
    EXPECT_GT(between, 10);
    EXPECT_EQ(label->currentValue, 150);
    world.Step(0.5);
    EXPECT_EQ(label->targetText->text, "150");

    TimeManager::RemoveAllReasonsForPause();
    // Removes this pass's label before the next one is built. The next MakeLabel also takes the
    // wallet from 150 back to 100, so both passes count over the same range.
    platform::Destroy(label->gameObject());
    world.StepFrame();
  }
}

TEST_F(CurrencyLabelTest, AChangeDuringACountRestartsFromTheValueLastAtRest) {
  CurrencyUIUpdater* label = MakeLabel(CurrencyType::Gold, 100);
  wallet->AddCurrency(CurrencyType::Gold, 50);
  world.Step(0.25);
  const int midway = std::stoi(label->targetText->text);
  EXPECT_GT(midway, 110);
  EXPECT_LT(midway, 150);
  // The resting value stays at 100 until a count ends, and that is what a new count starts from.
  EXPECT_EQ(label->currentValue, 100);

  // The wallet now holds 200, so the restarted count runs from 100 to 200 over a fresh half second
  // instead of going on from the midway number.
  wallet->AddCurrency(CurrencyType::Gold, 50);
  world.StepFrame();
  EXPECT_LT(std::stoi(label->targetText->text), midway);  // back near the old 100
  const std::vector<int> shown = CountTo(*label, 200);
  EXPECT_EQ(shown.back(), 200);
  EXPECT_LE(shown.size(), 46u);
  EXPECT_EQ(label->currentValue, 200);
}

TEST_F(CurrencyLabelTest, HideIfZeroFollowsTheWalletNotTheNumberOnScreen) {
  CurrencyUIUpdater* label = MakeLabel(CurrencyType::Gems, 40, true);
  platform::CanvasGroup* group = label->gameObject()->GetComponent<platform::CanvasGroup>();
  // MakeLabel adds no canvas group itself, so finding one here shows that it came along with the
  // components.
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1);

  wallet->RemoveCurrency(CurrencyType::Gems, 40);
  world.Step(0.1);
  EXPECT_GT(std::stoi(label->targetText->text), 0);  // still counting down
  // The wallet is already empty, so the label is hidden even though its text has not reached zero.
  EXPECT_FLOAT_EQ(group->alpha, 0);
  world.Step(0.5);
  EXPECT_EQ(label->targetText->text, "0");
  EXPECT_FLOAT_EQ(group->alpha, 0);

  wallet->AddCurrency(CurrencyType::Gems, 5);
  world.StepFrame();
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(CurrencyLabelTest, PrefixCapAndSuffixFrameTheNumber) {
  struct Case {
    CurrencyType type;
    int amount;
    const char* expected;
  };
  const Case cases[] = {{CurrencyType::Gold, 75, "<sprite=0> 75 left"},
                        {CurrencyType::BossModeTicket, 1, "<sprite=0> 1 / 2 left"},
                        {CurrencyType::FortuneTicket, 0, "<sprite=0> 0 / 3 left"}};
  for (const Case& c : cases) {
    CurrencyUIUpdater* label = MakeLabel(c.type, c.amount);
    label->prefix = "<sprite=0> ";
    label->suffix = " left";
    // Called by hand because the prefix and suffix were set after activation had already written
    // the text. The cap is placed between number and suffix, and only for a currency that has one:
    // gold shows 75 alone, a boss ticket 1 / 2.
    label->UpdateText(c.amount);
    EXPECT_EQ(label->targetText->text, c.expected);
    EXPECT_EQ(label->HasMaxValue(), c.type != CurrencyType::Gold);
  }
}

TEST_F(CurrencyLabelTest, OtherCurrenciesAndDisabledLabelsLeaveTheTextAlone) {
  CurrencyUIUpdater* label = MakeLabel(CurrencyType::Gold, 10);
  wallet->AddCurrency(CurrencyType::Gems, 5);
  // Longer than the half second a count takes, so a count started by mistake would have shown its
  // result by now.
  world.Step(0.6);
  EXPECT_EQ(label->targetText->text, "10");
  label->gameObject()->SetActive(false);
  wallet->AddCurrency(CurrencyType::Gold, 30);
  world.Step(0.6);
  EXPECT_EQ(label->targetText->text, "10");
  label->gameObject()->SetActive(true);  // shows the wallet again at once
  EXPECT_EQ(label->targetText->text, "40");
}

TEST_F(CurrencyLabelTest, TheLabelsButtonOpensTheQuickShopOfItsCurrency) {
  platform::GameObject* shopObject = platform::GameObject::Create("GemShop");
  shopObject->SetActive(false);
  auto* shop = shopObject->AddComponent<InstaShop>();
  // The currency has to be set while the shop is inactive, since activation registers the shop
  // under it and the label's button finds it by that key.
  shop->currencyType = CurrencyType::Gems;
  shopObject->SetActive(true);  // registers under its currency
  CurrencyUIUpdater* label = MakeLabel(CurrencyType::Gems, 3);
  label->OpenInstaShop();
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_EQ(shop->openCount, 1);
}

TEST(LivesTimerTextTest, ShowsMaxAtTheCapElseWholeMinutesAndSecondsRoundedUp) {
  struct Case {
    int lives;
    double seconds;
    const char* expected;
  };
  // The cap passed in is 5, so 5 and 6 lives read MAX whatever the time. Otherwise seconds are
  // rounded up before they are split: 61.2 becomes 62 and reads 01:02, and 59.001 becomes 60 and
  // carries into the minute as 01:00. There is no hour field, so 3725 s reads 62:05 and the
  // minutes may grow past two digits. A negative time reads as zero.
  const Case cases[] = {{4, 61.2, "01:02"}, {5, 61.2, "MAX"},      {6, 10, "MAX"},    {4, 3725, "62:05"},
                        {0, 1800, "30:00"}, {4, 59.001, "01:00"},  {4, 0.2, "00:01"}, {4, 0, "00:00"},
                        {4, -3.5, "00:00"}, {4, 360000, "6000:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(LivesUpdater::TimerText(c.lives, 5, c.seconds), c.expected) << c.lives << " lives, " << c.seconds << " s";
}

class LivesLabelTest : public CurrencyLabelTest {
 protected:
  // Lives labels need their own builder because the timer text, a child of the label, must also be
  // assigned before activation.
  LivesUpdater* MakeLivesLabel(int lives) {
    SetAmount(CurrencyType::Lives, lives);
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("Lives");
    go->SetActive(false);
    platform::Text* number = go->AddComponent<platform::Text>();
    timer = platform::GameObject::CreateWith<platform::RectTransform>("Timer", go->transform())
                ->AddComponent<platform::Text>();
    auto* label = go->AddComponent<LivesUpdater>();
    label->targetText = number;
    label->timerText = timer;
    go->SetActive(true);
    return label;
  }
  platform::Text* timer = nullptr;
};

TEST_F(LivesLabelTest, TheNumberChangesAtOnceWithoutTheCap) {
  LivesUpdater* label = MakeLivesLabel(5);
  EXPECT_EQ(label->targetText->text, "5");
  EXPECT_EQ(timer->text, "MAX");
  // No frame is stepped after this, so the number and the timer must both change within the call
  // itself.
  wallet->LoseLife();
  EXPECT_EQ(label->targetText->text, "4");  // no count, no " / 5"
  EXPECT_EQ(label->currentValue, 4);
  EXPECT_EQ(timer->text, "30:00");  // the countdown restarted with the change
}

// The timer refreshes every 0.2 s of real time, so a paused game still counts down.
TEST_F(LivesLabelTest, TheTimerFollowsTheTimeToTheNextLifeInRealTime) {
  LivesUpdater* label = MakeLivesLabel(4);
  ASSERT_NE(label, nullptr);
  using std::chrono::seconds;
  // Sets the timer's start 1738 s back, which leaves 62 s of the 1800. Each SetNow then moves on
  // from the last one: 61.2 s left reads 01:02, 11.2 s reads 00:12 and 6.2 s reads 00:07.
  PlayerData::SetLivesTimer(now - seconds(1800 - 62));
  SetNow(now + std::chrono::milliseconds(800));  // 61.2 s to go
  TimeManager::AddReasonForPause("Test");
  // Just over one 0.2 s refresh, so the timer text has been rewritten at least once since the
  // clock moved.
  world.Step(0.25);
  EXPECT_EQ(platform::Time::timeScale, 0);
  EXPECT_EQ(timer->text, "01:02");
  SetNow(now + seconds(50));
  world.Step(0.25);
  EXPECT_EQ(timer->text, "00:12");
  label->gameObject()->SetActive(false);
  SetNow(now + seconds(5));
  world.Step(0.5);
  EXPECT_EQ(timer->text, "00:12");  // stopped while hidden
  label->gameObject()->SetActive(true);
  EXPECT_EQ(timer->text, "00:07");  // restarted at once
}

}  // namespace
}  // namespace wktest
