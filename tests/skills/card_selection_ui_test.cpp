// The card screen over a real battle: the draft deals from tower and passive cards made here, the
// screen opens for the battle's first choice (1 s in) and for every choice a test queues.
#include "skills/card_selection_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "content/passive_skill_card_data.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"
#include "support/fake_video_service.h"
#include "toolkit/time_manager.h"
#include "towers/tower_fixture.h"

namespace {

using com::Velmo::Tools::TimeManager;
using ::testing::HasSubstr;

// Drives the screen by stepping frames and reads its widgets directly. Talents are given before
// Start, which prepares the cards and the battle; each test then waits for a pick, acts, and waits
// for the screen to close.
class CardSelectionTest : public wktest::TowerTest {
 protected:
  void TearDown() override {
    // The sinks capture vectors local to a test body, and those are gone by now, so the sink is
    // cleared before the base class tears the battle down.
    Analytics::SetSink({});
    wktest::FakeVideoService::Uninstall();
    TowerTest::TearDown();
  }

  // The battle with a draft that owns `towers` tower cards and `passives` passive cards, five
  // levels each; the frames are told apart by two sprites of their own.
  void Start(int towers, int passives = 0) {
    for (int i = 0; i < towers; ++i) {
      // Cards are unlocked from the start, so a draft can offer them without any progress. The
      // description carries the card's name, which lets a test tell whose text a slot shows.
      TowerSkillCardData& card = AddCard(AddTowerData());
      card.unlockType = UnlockType::Start;
      for (SkillDataLevel& level : card.levels) level.description = card.skillName + " next level";
      towerCards.push_back(&card);
    }
    for (int i = 0; i < passives; ++i) {
      // The deque keeps earlier records in place as it grows; a vector could move them and leave
      // the pointers in passiveCards dangling.
      PassiveSkillCardData& card = passiveRecords.emplace_back();
      card.skillName = "passive " + std::to_string(i);
      card.unlockType = UnlockType::Start;
      card.levels.resize(5);
      card.levelStatIncreases = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
      passiveCards.push_back(&card);
    }
    // The managers are read from the started battle, and the card pools are replaced before any
    // time passes, ahead of the first choice at 1 s.
    StartQuietBattle();
    skills = battle.skillsManager;
    skills->allTowers = towerCards;
    skills->allPassives = passiveCards;
    ui = battle.uiManager->cardSelectionUI;
    // Tests compare sprite pointers, so the two frames need to be separate objects even though
    // their drawings are the same.
    ui->newCardFrame = Frame("new");
    ui->cardFrame = Frame("taken");
  }

  static std::shared_ptr<platform::Sprite> Frame(const std::string& name) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="47"></svg>)";
    std::vector<std::byte> bytes(svg.size());
    // std::byte has no implicit conversion from char, hence the cast for each character.
    std::transform(svg.begin(), svg.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return platform::Sprite::FromBytes(name, std::move(bytes), true);
  }

  // Steps until the screen takes a pick (at most 5 s).
  bool WaitForPick() {
    // Counted in frames at 90 per second, 450 / 90 = 5 s, so the wait goes on while the screen
    // holds the time scale at 0. The limit turns a screen that never opens into a failed assertion
    // instead of a hang.
    for (int i = 0; i < 450 && !ui->AwaitingPick(); ++i) world.StepFrame();
    return ui->AwaitingPick();
  }
  // Steps until the screen has closed (at most 3 s), then one frame for the pause control.
  bool WaitClosed() {
    for (int i = 0; i < 270 && ui->gameObject()->activeSelf(); ++i) world.StepFrame();
    world.StepFrame();
    return !ui->gameObject()->activeSelf();
  }

  // Leaves out hidden or empty slots. As a set, it ignores slot order and merges repeats, so a
  // size of 3 also proves that three different cards were dealt.
  std::set<const SkillCardData*> Dealt() const {
    std::set<const SkillCardData*> out;
    for (const SkillCard& card : ui->cards)
      if (card.skillData && card.cardObject->activeSelf()) out.insert(card.skillData);
    return out;
  }
  // Gives -1 when no slot holds the card, so callers check the result before using it as an index.
  int SlotOf(const SkillCardData* card) const {
    for (int i = 0; i < 3; ++i)
      if (ui->cards[i].skillData == card) return i;
    return -1;
  }
  static void Press(platform::GameObject* button) { button->GetComponent<platform::Button>()->Press(); }

  // The lowest and highest opacity of a star over one blink (0.6 s).
  std::pair<float, float> AlphaRange(const platform::Image* star) {
    // The starting values are reversed on purpose: the first sample replaces both. 54 frames at 90
    // per second make the 0.6 s of one blink.
    float low = 1, high = 0;
    for (int i = 0; i < 54; ++i) {
      world.StepFrame();
      low = std::min(low, star->color().a);
      high = std::max(high, star->color().a);
    }
    return {low, high};
  }

  std::vector<const TowerSkillCardData*> towerCards;
  std::vector<const PassiveSkillCardData*> passiveCards;
  std::deque<PassiveSkillCardData> passiveRecords;
  SkillsManager* skills = nullptr;
  CardSelectionUI* ui = nullptr;
};

TEST_F(CardSelectionTest, FirstChoiceAsksForATowerWithNewCardsAndPausesUntilThePick) {
  // Two free rerolls are granted so that the hidden reroll buttons below can be put down to the
  // lack of a fourth candidate, not to a lack of rerolls.
  GiveTalents({{TalentEffect::CardReroll, 2}});
  Start(3, 2);
  ASSERT_TRUE(WaitForPick());

  EXPECT_EQ(ui->title->text, "Pick a Tower!");
  EXPECT_FALSE(ui->currentSkills->activeSelf());
  EXPECT_TRUE(TimeManager::HasReasonForPause(CardSelectionUI::kPauseReason));
  EXPECT_EQ(platform::Time::timeScale, 0);
  // Exactly three candidates (passives are not offered before the first tower): nothing to reroll.
  EXPECT_EQ(Dealt(), std::set<const SkillCardData*>(towerCards.begin(), towerCards.end()));
  for (platform::GameObject* b : {ui->mulliganButton, ui->mulliganPayButton, ui->mulliganAdButton})
    EXPECT_FALSE(b->activeSelf()) << b->name;

  for (const SkillCard& card : ui->cards) {
    EXPECT_TRUE(card.newCardIndicator->activeSelf());
    EXPECT_TRUE(card.newCardGlow->activeSelf());
    EXPECT_EQ(card.frameImg->sprite, ui->newCardFrame);
    EXPECT_EQ(card.cardDescriptionText->text, card.skillData->skillName + " next level");
    EXPECT_TRUE(card.cardTowerImage->gameObject()->activeSelf());
    EXPECT_FALSE(card.cardPassiveImage->gameObject()->activeSelf());
    for (size_t k = 0; k < card.cardLevelStars.size(); ++k) {
      EXPECT_TRUE(card.cardLevelStarObjects[k]->activeSelf());
      // Lit stars count the levels owned plus the one on offer, so a new card lights just the
      // first.
      EXPECT_EQ(card.cardLevelStars[k]->gameObject()->activeSelf(), k == 0) << "star " << k;
    }
  }
  // The first star blinks, the others stay put.
  const auto [low, high] = AlphaRange(ui->cards[1].cardLevelStars[0]);
  EXPECT_LT(low, 0.2f);
  EXPECT_GT(high, 0.8f);
  EXPECT_EQ(ui->cards[1].cardLevelStars[1]->color().a, 1);

  // Remembered before the press, for the level check after the screen has closed.
  const SkillCardData* picked = ui->cards[2].skillData;
  Press(ui->cards[2].cardButton->gameObject());
  // Holds at once, before any frame is stepped: the press itself ends the wait for a pick.
  EXPECT_FALSE(ui->AwaitingPick());
  ASSERT_TRUE(WaitClosed());
  EXPECT_FALSE(TimeManager::HasReasonForPause(CardSelectionUI::kPauseReason));
  EXPECT_EQ(platform::Time::timeScale, 1);
  EXPECT_TRUE(skills->skillSelectionCommands.empty());
  // Levels count from 0, so a card picked once stands at level 0.
  EXPECT_EQ(skills->GetCurrentSkillLevel(*picked), 0);
  EXPECT_EQ(battle.playerCastle->towers.size(), 1u);
}

TEST_F(CardSelectionTest, ATakenCardShowsItsLevelAndThePickReportsEachCardAtItsLevelPlusTwo) {
  std::vector<std::string> offers, rerolls;
  Analytics::SetSink([&](const Analytics::Event& e) {
    // Other events need not carry these parameters, so they are turned away before the lookups.
    if (e.eventName != "feature_battle_level_up") return;
    offers.push_back(std::get<std::string>(*e.paramsDictionary.Find("offer_items")));
    rerolls.push_back(std::to_string(std::get<int32_t>(*e.paramsDictionary.Find("rerolls"))));
  });
  Start(3);
  ASSERT_TRUE(WaitForPick());
  const SkillCardData* first = ui->cards[0].skillData;
  ui->SelectCard(0);
  ASSERT_TRUE(WaitClosed());
  ASSERT_EQ(offers.size(), 1u);
  // Levels are reported as they stood before the pick: a card not owned counts as level -1, and -1
  // + 2 = 1. Read after the pick, the chosen card would report 2.
  for (const TowerSkillCardData* card : towerCards) EXPECT_THAT(offers[0], HasSubstr("\"" + card->skillName + "\": 1"));

  // Queues a second choice, which opens the screen again with one tower already owned.
  skills->AddSkillSelectionCommand();
  ASSERT_TRUE(WaitForPick());
  EXPECT_EQ(ui->title->text, "LEVEL UP!\n<size=60%>Pick a Skill</size>");
  EXPECT_TRUE(ui->currentSkills->activeSelf());
  EXPECT_TRUE(ui->currentTowers->activeSelf());
  EXPECT_TRUE(ui->currentTowerIcons[0].iconObject->activeSelf());
  EXPECT_FALSE(ui->currentTowerIcons[1].iconObject->activeSelf());
  EXPECT_FALSE(ui->currentPassives->activeSelf());

  // The slot is looked up because the deal may put the taken tower in any of the three.
  const int slot = SlotOf(first);
  ASSERT_GE(slot, 0) << "the taken tower (level 0 of 5, free slots) is among the three candidates";
  const SkillCard& taken = ui->cards[slot];
  EXPECT_FALSE(taken.newCardIndicator->activeSelf());
  EXPECT_FALSE(taken.newCardGlow->activeSelf());
  EXPECT_EQ(taken.frameImg->sprite, ui->cardFrame);
  // Level 0 is owned and level 1 is on offer, so stars 0 and 1 are lit, and the blink moves to
  // star 1.
  for (size_t k = 0; k < taken.cardLevelStars.size(); ++k)
    EXPECT_EQ(taken.cardLevelStars[k]->gameObject()->activeSelf(), k <= 1) << "star " << k;
  const auto [low, high] = AlphaRange(taken.cardLevelStars[1]);
  EXPECT_LT(low, 0.2f);
  EXPECT_EQ(taken.cardLevelStars[0]->color().a, 1);

  ui->SelectCard(slot);
  ASSERT_TRUE(WaitClosed());
  ASSERT_EQ(offers.size(), 2u);
  // The taken card goes out as 0 + 2 = 2 although this pick raises it to level 1, and the cards
  // still not owned stay at 1.
  EXPECT_THAT(offers[1], HasSubstr("\"" + first->skillName + "\": 2"));
  for (const TowerSkillCardData* card : towerCards)
    if (card != first) {
      EXPECT_THAT(offers[1], HasSubstr("\"" + card->skillName + "\": 1"));
    }
  EXPECT_EQ(rerolls[1], "0");
  EXPECT_EQ(skills->GetCurrentSkillLevel(*first), 1);
}

TEST_F(CardSelectionTest, TwoFreeRerollsThenGemsAtRisingPricesThenVideosEachDealingOtherCards) {
  GiveTalents({{TalentEffect::CardReroll, 2}});
  std::vector<int> rerollsOfPick;
  Analytics::SetSink([&](const Analytics::Event& e) {
    if (e.eventName == "feature_battle_level_up")
      rerollsOfPick.push_back(std::get<int32_t>(*e.paramsDictionary.Find("rerolls")));
  });
  Start(6);
  ASSERT_TRUE(WaitForPick());
  EXPECT_TRUE(ui->mulliganButton->activeSelf());
  EXPECT_FALSE(ui->mulliganPayButton->activeSelf());
  EXPECT_FALSE(ui->mulliganAdButton->activeSelf());
  EXPECT_EQ(ui->mulliganText->text, "Re-Roll\n<size=80%>(2/2 left)</size>");

  // Each reroll deals three other cards: six candidates, the last three set aside.
  auto rerollAndCheck = [&](auto reroll) {
    const std::set<const SkillCardData*> before = Dealt();
    reroll();
    EXPECT_FALSE(ui->AwaitingPick());
    ASSERT_TRUE(WaitForPick());
    const std::set<const SkillCardData*> after = Dealt();
    EXPECT_EQ(after.size(), 3u);
    for (const SkillCardData* card : after) EXPECT_EQ(before.count(card), 0u) << card->skillName << " dealt again";
  };
  rerollAndCheck([&] { Press(ui->mulliganButton); });
  EXPECT_EQ(ui->mulliganText->text, "Re-Roll\n<size=80%>(1/2 left)</size>");
  rerollAndCheck([&] { Press(ui->mulliganButton); });
  EXPECT_EQ(skills->rerollsLeft, 0);
  EXPECT_FALSE(ui->mulliganButton->activeSelf());
  ASSERT_TRUE(ui->mulliganPayButton->activeSelf());
  EXPECT_EQ(ui->mulliganPayText->text, "Re-Roll\n<sprite=1><size=80%>x15</size>");
  EXPECT_FALSE(ui->mulliganAdButton->activeSelf()) << "no video can be shown";

  // Too few gems: the shop's business; the offer stays.
  playerData->RemoveCurrency(CurrencyType::Gems, playerData->Gems());
  {
    wktest::LogCapture log;
    const std::set<const SkillCardData*> before = Dealt();
    Press(ui->mulliganPayButton);
    world.StepFrames(5);
    EXPECT_TRUE(ui->AwaitingPick());
    EXPECT_EQ(Dealt(), before);
    EXPECT_EQ(ui->rerollsPaid, 0);
  }
  playerData->AddCurrency(CurrencyType::Gems, 50);
  // The first paid reroll costs 15, leaving 50 - 15 = 35 gems, and doubles the next price to 30.
  rerollAndCheck([&] { Press(ui->mulliganPayButton); });
  EXPECT_EQ(playerData->Gems(), 35);
  EXPECT_EQ(ui->mulliganPayText->text, "Re-Roll\n<sprite=1><size=80%>x30</size>");

  // A video becomes possible: the button shows and asks for the reroll placement; its reward
  // rerolls once more.
  AdsManager::Instance();
  wktest::FakeVideoService& videos = wktest::FakeVideoService::Install();
  videos.SetAvailable(true);
  ASSERT_TRUE(ui->mulliganAdButton->activeSelf());
  // The press only requests the video. The reroll comes with the reward, which the direct call to
  // AdReroll stands for.
  Press(ui->mulliganAdButton);
  EXPECT_EQ(videos.requests, std::vector<std::string>{"RV_Reroll"});
  rerollAndCheck([&] { ui->AdReroll(); });
  // Two free, one for gems and one by video make 4. The pick reports this total, while rerollsPaid
  // counts the gem reroll alone.
  EXPECT_EQ(ui->rerollsThisLevel, 4);

  ui->SelectCard(1);
  ASSERT_TRUE(WaitClosed());
  EXPECT_EQ(rerollsOfPick, std::vector<int>{4});
  EXPECT_EQ(ui->rerollsPaid, 1) << "gem rerolls are counted for the battle";
}

TEST_F(CardSelectionTest, AnOfferWithNoCardClosesAtOnceAndDropsTheChoice) {
  // Captures from before the start, because the log line is the proof that the screen did open:
  // the checks after it would also pass if it never had.
  wktest::LogCapture log;
  Start(0);
  // Passes the first choice at 1 s, and the three frames after it leave room to open and close.
  world.Step(1.05);
  for (int i = 0; i < 3; ++i) world.StepFrame();
  EXPECT_TRUE(log.Contains("no card to offer", platform::LogType::Log)) << "the screen opened";
  EXPECT_FALSE(ui->gameObject()->activeSelf());
  // The choice is dropped though nothing was picked, and the pause is released with it, so the
  // battle runs on.
  EXPECT_TRUE(skills->skillSelectionCommands.empty());
  EXPECT_FALSE(TimeManager::HasReasonForPause(CardSelectionUI::kPauseReason));
  EXPECT_EQ(platform::Time::timeScale, 1);
}

}  // namespace
