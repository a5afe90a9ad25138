/*
 * Drives the hunts page as a player would and reads the results back from banners, pop-up, wallet
 * and loaded scene. A test first sets stars, world unlocks and wallet through the fixture, then
 * Build creates the page and steps a frame, and after that presses and simulated time do the rest.
 * The path followed is banner press, delayed pop-up, start button, payment, then a delayed load of
 * "GameScene". Stars set on a hunt do not refresh a built page by themselves, whereas a currency
 * change does, so the order of set-up and Build matters. Parameterised suites cover list order,
 * unlock conditions and prices.
 */
#include "screens/menu/hunts_tab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/canvas_close_effect.h"
#include "screens/menu/hunt_banner_ui.h"
#include "screens/menu/hunts_page_prefab.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/shop_tab.h"
#include "screens/ui_build.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::SceneManager;

// The hunts page over two worlds of two hunts each ("World 1 boss 0", "World 1 boss 1", "World 2
// boss 0", "World 2 boss 1"), with a gem quick shop and an empty "GameScene" to start into.
class HuntsTabTest : public BattleTest {
 protected:
  // The empty scene replaces the game's own, so starting a hunt can be observed by scene name
  // without building a battle. The second argument of AddWorld is the number of hunts.
  void SetUp() override {
    BattleTest::SetUp();
    SceneManager::RegisterScene("GameScene", [](platform::Scene&) {});
    content.AddWorld(3, 2);
    content.AddWorld(3, 2);
    for (const WorldDataScriptable* w : content.worlds)
      for (const Hunt& h : w->hunts) Edit(h).bossDescription = h.bossName + " description";
  }
  // SetUp replaced the registration under the name "GameScene", and registrations outlast a test,
  // so the game's own is put back before the base class tears down.
  void TearDown() override {
    wardkeep::RegisterGameScene();
    BattleTest::TearDown();
  }

  // Content is reached through const pointers, so tests that need to fill in a field cast the
  // const away. This is defined behaviour just as long as the Hunt object itself was not created
  // const.
  static Hunt& Edit(const Hunt& hunt) { return const_cast<Hunt&>(hunt); }
  // Both indices start at zero, so H(1, 0) is "World 2 boss 0". The reference points into the
  // content itself, which lets tests compare addresses to check that two places mean the same
  // hunt.
  const Hunt& H(int world, int hunt) const { return content.worlds[world]->hunts[hunt]; }

  // Tests that need playerData or levelManager before the page exists call CreateManagers
  // themselves, so the call here is often the second one and must change nothing. The frame at the
  // end lets the page run its first update before a test reads it.
  HuntsTab* Build() {
    CreateManagers();
    // Gives the page a gem shop to open; tests read its openCount to see whether a failed payment
    // led there.
    gemShop = MakeManager<InstaShop>("GemShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gems; });
    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    page = wardkeep::AddStretchedRect("HuntsPage", canvas->transform());
    platform::RectTransform* overlays = wardkeep::AddStretchedRect("Overlays", canvas->transform());
    HuntsTab* tab = wardkeep::BuildHuntsPage(page, overlays);
    world.StepFrame();
    return tab;
  }
  // Sets an exact balance by removing all there is and adding the new amount: with 1 ticket held,
  // SetWallet(type, 2) goes 1, 0, 2. Listeners can therefore see the empty wallet in between.
  void SetWallet(CurrencyType type, int amount) {
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  // The tab can hold more banners than there are hunts, so inactive ones are skipped and a match
  // is made by the hunt's address. Returns null when no shown banner carries the hunt.
  HuntBannerUI* BannerOf(HuntsTab* tab, const Hunt& hunt) {
    for (HuntBannerUI* b : tab->huntBanners)
      if (b->gameObject()->activeSelf() && b->hunt() == &hunt) return b;
    return nullptr;
  }
  // The list as it reads from the top: header names and the bosses of the banners shown.
  static std::vector<std::string> Reading(HuntsTab* tab) {
    std::vector<std::string> out;
    // Child order under the parent is the order on screen, so walking the children checks the
    // layout and not just which objects exist. Children that are neither a banner nor one of the
    // two headers are passed over.
    for (platform::Transform* child : tab->huntBannersParent->children()) {
      if (!child->gameObject()->activeSelf()) continue;
      if (auto* banner = child->gameObject()->GetComponent<HuntBannerUI>())
        out.push_back(banner->hunt()->bossName);
      else if (child->gameObject() == tab->unlockedHuntsHeader)
        out.push_back("[unlocked]");
      else if (child->gameObject() == tab->lockedHuntsHeader)
        out.push_back("[locked]");
    }
    return out;
  }
  static bool GameLoaded() { return SceneManager::GetActiveScene().name() == "GameScene"; }
  // Each effect that is not inverse adds one, since the negated bool converts to 0 or 1. A paid
  // start is expected to leave exactly one.
  static size_t ClosingEffects() {
    size_t n = 0;
    for (const CanvasCloseEffect* e : SceneManager::FindObjectsOfType<CanvasCloseEffect>()) n += !e->inverse;
    return n;
  }
  // The recorder keeps requests until it is cleared, so a test must call Clear before the action
  // whose sound it checks.
  static bool Played(const std::string& clip) {
    for (const auto& r : platform::Audio::Recorder().requests)
      if (r.clipName == clip) return true;
    return false;
  }
  // Presses the banner of `hunt` and waits for its pop-up.
  void Open(HuntsTab* tab, const Hunt& hunt) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on, so
    // later failures there may just follow from this one.
    HuntBannerUI* banner = BannerOf(tab, hunt);
    ASSERT_NE(banner, nullptr);
    banner->Button()->Press();
    // Longer than the 0.15 s that pass between the press and the pop-up.
    world.Step(0.2);
    ASSERT_TRUE(tab->popup.Active());
  }

  // Both pointers are null until Build has run.
  platform::RectTransform* page = nullptr;
  InstaShop* gemShop = nullptr;
};

// One save state and the list it must produce. The name becomes part of the test's name, so it
// must be unique in the suite and made of letters, digits or underscores.
struct OrderCase {
  const char* name;
  bool world2Unlocked;
  int stars[4];  // of W1 boss 0, W1 boss 1, W2 boss 0, W2 boss 1
  std::vector<std::string> reading;
};

class HuntsTabOrderTest : public HuntsTabTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HuntsTabOrderTest, UnlockedHeaderAndHuntsFirstThenLockedHeaderAndHunts) {
  const OrderCase& c = GetParam();
  // Needed before the stars and the world unlock are set; Build comes after them so that the list
  // is first laid out from the finished state.
  CreateManagers();
  content.worlds[1]->SetWorldUnlocked(c.world2Unlocked);
  const Hunt* hunts[4] = {&H(0, 0), &H(0, 1), &H(1, 0), &H(1, 1)};
  for (int i = 0; i < 4; ++i) hunts[i]->SetStarsCompleted(c.stars[i]);
  HuntsTab* tab = Build();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(Reading(tab), c.reading);
  // Four hunts but at least six banners: the surplus must stay inactive, or Reading would have
  // listed it above.
  EXPECT_GE(tab->huntBanners.size(), 6u);
  EXPECT_EQ(tab->GetHuntBanner(0)->hunt(), &H(0, 0)) << "the tutorial's first banner is the first hunt";
}

// A hunt is open when its world is open and the hunt before it has a star; the very first needs no
// star before it. In LockedBeforeUnlocked the stars are 0, 1, 0, 0: World 1 boss 1 is locked
// because boss 0 has none, yet its own star opens World 2 boss 0, which in turn has none and keeps
// World 2 boss 1 locked. Within each group the content order is kept.
INSTANTIATE_TEST_SUITE_P(
    HuntsOrder, HuntsTabOrderTest,
    ::testing::Values(
        OrderCase{"Fresh",
                  false,
                  {0, 0, 0, 0},
                  {"[unlocked]", "World 1 boss 0", "[locked]", "World 1 boss 1", "World 2 boss 0", "World 2 boss 1"}},
        OrderCase{"AllUnlocked",
                  true,
                  {1, 1, 1, 0},
                  {"[unlocked]", "World 1 boss 0", "World 1 boss 1", "World 2 boss 0", "World 2 boss 1"}},
        // A world reset or a hunt added to the content: a locked hunt before an unlocked one.
        OrderCase{"LockedBeforeUnlocked",
                  true,
                  {0, 1, 0, 0},
                  {"[unlocked]", "World 1 boss 0", "World 2 boss 0", "[locked]", "World 1 boss 1", "World 2 boss 1"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(HuntsTabTest, WithoutAnUnlockedHuntOnlyTheLockedHeaderShows) {
  // Drops the two worlds from SetUp. Numbering then starts again, so the world with hunts added
  // below is "World 2".
  content.worldRecords.clear();
  content.worlds.clear();
  content.AddWorld(3);  // the first world has no hunt, so none is open from the start
  content.AddWorld(3, 2);
  HuntsTab* tab = Build();
  EXPECT_EQ(Reading(tab), (std::vector<std::string>{"[locked]", "World 2 boss 0", "World 2 boss 1"}));
}

TEST_F(HuntsTabTest, TheListFollowsTheWalletsTicketsAndTheTabStopsListeningWhenDestroyed) {
  CreateManagers();
  // Counted after the managers exist, so their own subscriptions are part of the baseline and the
  // page must add exactly one.
  const size_t listeners = PlayerData::OnCurrencyUpdated.Count();
  HuntsTab* tab = Build();
  EXPECT_EQ(PlayerData::OnCurrencyUpdated.Count(), listeners + 1);
  H(0, 0).SetStarsCompleted(1);  // a won hunt, seen at the next ticket change
  SetWallet(CurrencyType::BossModeTicket, 1);
  EXPECT_EQ(Reading(tab), (std::vector<std::string>{"[unlocked]", "World 1 boss 0", "World 1 boss 1", "[locked]",
                                                    "World 2 boss 0", "World 2 boss 1"}));
  platform::Destroy(page->gameObject());
  // The frame lets the destruction finish, so that the tab has unsubscribed before the count is
  // taken.
  world.StepFrame();
  EXPECT_EQ(PlayerData::OnCurrencyUpdated.Count(), listeners);
}

// One locked hunt, given by zero-based world and hunt, with the state before it and the condition
// rows expected. The ticks and worldText are compared only when rows is true, so the last case
// leaves them false and empty.
struct ConditionCase {
  const char* name;
  int world, hunt;
  bool world2Unlocked;
  int starsBefore[2];  // of the two hunts before it in order
  bool rows;           // the two conditions (else "Unlock previous Hunt first")
  bool starTicked, worldTicked;
  const char* worldText;
};

class HuntBannerConditionTest : public HuntsTabTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(HuntBannerConditionTest, ALockedBannerShowsItsConditions) {
  const ConditionCase& c = GetParam();
  CreateManagers();
  content.worlds[1]->SetWorldUnlocked(c.world2Unlocked);
  const std::vector<const Hunt*> all = levelManager->GetAllHunts();
  // Position in the flat list of all hunts, with two per world: world 1, hunt 0 gives 2. A case
  // must not name world 0, hunt 0, because the index at - 1 below would be negative.
  const int at = c.world * 2 + c.hunt;
  // The hunt at position 1 has just one before it, so starsBefore[0] is ignored there and
  // starsBefore[1] goes to position 0.
  if (at >= 2) all[at - 2]->SetStarsCompleted(c.starsBefore[0]);
  all[at - 1]->SetStarsCompleted(c.starsBefore[1]);
  HuntsTab* tab = Build();
  HuntBannerUI* banner = BannerOf(tab, H(c.world, c.hunt));
  ASSERT_NE(banner, nullptr);
  // Guards the case table itself: if the set-up opened the hunt, the checks on the locked look
  // below would mean nothing.
  ASSERT_FALSE(H(c.world, c.hunt).Unlocked());

  EXPECT_TRUE(banner->lockedObject->activeSelf());
  EXPECT_FALSE(banner->starsParent->activeSelf());
  // Title and fee are hidden through their parent objects, so the check has to go up one level
  // from each text.
  EXPECT_FALSE(banner->titleText->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(banner->admissionFeeText->transform()->parent()->gameObject()->activeSelf());
  EXPECT_EQ(banner->bossIcon->color(), (platform::Color{0, 0, 0, 1}));
  EXPECT_TRUE(banner->bossIcon->greyscale);

  // Row 0 is the world condition and row 1 the star condition. They and the single "previous hunt"
  // line exclude each other.
  EXPECT_EQ(banner->conditions[0].obj->activeSelf(), c.rows);
  EXPECT_EQ(banner->conditions[1].obj->activeSelf(), c.rows);
  EXPECT_EQ(banner->prevHuntCondition.obj->activeSelf(), !c.rows);
  if (c.rows) {
    EXPECT_EQ(banner->conditions[1].text->text, "Earn a star in previous Hunt");
    EXPECT_EQ(banner->conditions[1].check->activeSelf(), c.starTicked);
    EXPECT_EQ(banner->conditions[0].text->text, c.worldText);
    EXPECT_EQ(banner->conditions[0].check->activeSelf(), c.worldTicked);
  } else {
    EXPECT_EQ(banner->prevHuntCondition.text->text, "Unlock previous Hunt first");
  }
}

// WorldMissing is position 2, so both hunts of World 1 get a star: the star row is ticked and the
// world row is not. PreviousLocked is position 3: the hunt before it has a star but sits in the
// same locked world, so it still counts as locked and the single line replaces the rows.
INSTANTIATE_TEST_SUITE_P(
    HuntBannerConditions, HuntBannerConditionTest,
    ::testing::Values(
        // Open world, previous hunt open but without a star.
        ConditionCase{"StarMissing", 0, 1, false, {0, 0}, true, false, true, "Unlock World 1 in Battle Mode"},
        // Previous hunt won, its own world still locked.
        ConditionCase{"WorldMissing", 1, 0, false, {1, 1}, true, true, false, "Unlock World 2 in Battle Mode"},
        // Neither: the previous hunt is locked too and so is the world.
        ConditionCase{"PreviousLocked", 1, 1, false, {1, 1}, false, false, false, ""}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST_F(HuntsTabTest, AnUnlockedBannerShowsTitleStarsAndFeeInWhite) {
  CreateManagers();
  H(0, 0).SetStarsCompleted(2);
  HuntsTab* tab = Build();
  HuntBannerUI* banner = BannerOf(tab, H(0, 0));
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->lockedObject->activeSelf());
  EXPECT_EQ(banner->titleText->text, "Hunt for the\n<size=150%>World 1 boss 0");
  EXPECT_EQ(banner->admissionFeeText->text, "<sprite=4>x1");
  EXPECT_EQ(banner->bossIcon->color(), platform::Color::white());
  EXPECT_FALSE(banner->bossIcon->greyscale);
  // An ASSERT, because the lines below index the list. Two stars light the first two fills and
  // leave the third off.
  ASSERT_EQ(banner->starFills.size(), 3u);
  EXPECT_TRUE(banner->starFills[0]->activeSelf());
  EXPECT_TRUE(banner->starFills[1]->activeSelf());
  EXPECT_FALSE(banner->starFills[2]->activeSelf());
}

TEST_F(HuntsTabTest, PressingALockedBannerDoesNothing) {
  HuntsTab* tab = Build();
  HuntBannerUI* banner = BannerOf(tab, H(0, 1));
  ASSERT_NE(banner, nullptr);
  // Without this, a click recorded while the page was built could be mistaken for one from the
  // press.
  platform::Audio::Recorder().Clear();
  banner->Button()->Press();
  world.Step(0.05);
  EXPECT_EQ(banner->transform()->localScale().x, 1.0f);
  // Well past the 0.15 s after which an open banner would have shown its pop-up, so its absence
  // here is a real result.
  world.Step(0.5);
  EXPECT_FALSE(tab->popup.Active());
  EXPECT_FALSE(Played("click"));
}

TEST_F(HuntsTabTest, PressingABannerPunchesItAndOpensThePopupAFewFramesLater) {
  CreateManagers();
  // With the ticket in hand the fee shows in tickets; without one the pop-up would show the gem
  // price.
  SetWallet(CurrencyType::BossModeTicket, 1);
  H(0, 0).SetStarsCompleted(1);
  HuntsTab* tab = Build();
  HuntBannerUI* banner = BannerOf(tab, H(0, 0));
  ASSERT_NE(banner, nullptr);
  platform::Audio::Recorder().Clear();
  banner->Button()->Press();
  EXPECT_TRUE(Played("click"));
  // The steps add up to 0.1 s, 0.17 s and 0.52 s after the press: the banner is shrunk with no
  // pop-up yet, then the pop-up is there, then both scale animations have ended at full size.
  world.Step(0.1);
  EXPECT_LT(banner->transform()->localScale().x, 0.95f);
  EXPECT_FALSE(tab->popup.Active()) << "not before 0.15 s";
  world.Step(0.07);
  ASSERT_TRUE(tab->popup.Active());
  EXPECT_EQ(tab->popup.bossName->text, "Hunt for the\n<size=160%>World 1 boss 0");
  EXPECT_EQ(tab->popup.description->text, "World 1 boss 0 description");
  EXPECT_EQ(tab->popup.admissionFee->text, "<sprite=4>x1");
  EXPECT_EQ(tab->popup.worldData, content.worlds[0]);
  EXPECT_EQ(tab->popup.huntIndex, 0);
  world.Step(0.35);
  EXPECT_EQ(banner->transform()->localScale().x, 1.0f) << "the punch went there and back";
  EXPECT_FLOAT_EQ(tab->popup.popupTransform->localScale().x, 1.0f);

  // Stars won show; the next one to earn blinks.
  ASSERT_EQ(tab->popup.starFills.size(), 3u);
  EXPECT_TRUE(tab->popup.starFills[0]->gameObject()->activeSelf());
  EXPECT_TRUE(tab->popup.starFills[1]->gameObject()->activeSelf());
  EXPECT_FALSE(tab->popup.starFills[2]->gameObject()->activeSelf());
  EXPECT_EQ(tab->popup.starFills[0]->color().a, 1.0f);
  // A blinking star is read at one instant, so changing the steps above could land on a moment of
  // full alpha and fail this line.
  EXPECT_LT(tab->popup.starFills[1]->color().a, 1.0f);

  tab->ClosePopup();
  world.Step(0.35);
  EXPECT_FALSE(tab->popup.Active());
}

// Stars and wallet before the start, the price text expected, and the wallet after it. In the
// texts, sprite 4 goes with tickets and sprite 1 with gems.
struct PayCase {
  const char* name;
  int stars, tickets, gems;
  const char* shown;
  int ticketsAfter, gemsAfter;
};

class SelectedHuntPayTest : public HuntsTabTest, public ::testing::WithParamInterface<PayCase> {};

// World 1's first hunt: a 1-ticket fee (2 above two stars), or 50 gems per ticket, or gemsReward +
// 50 above two stars.
TEST_P(SelectedHuntPayTest, TheStartChargesExactlyThePriceShownAndStartsTheHuntAFifthOfASecondLater) {
  const PayCase& c = GetParam();
  CreateManagers();
  // Makes the gem price above two stars 30 + 50 = 80, distinct from the plain 50.
  Edit(H(0, 0)).gemsReward = 30;
  H(0, 0).SetStarsCompleted(c.stars);
  SetWallet(CurrencyType::BossModeTicket, c.tickets);
  SetWallet(CurrencyType::Gems, c.gems);
  HuntsTab* tab = Build();
  Open(tab, H(0, 0));
  EXPECT_EQ(tab->popup.admissionFee->text, c.shown);
  // Set to another mode first, so that finding Hunt mode later proves the start button switched
  // it.
  levelManager->SetGameMode(LevelManager::GameMode::Normal);

  tab->popup.startButton->Press();
  tab->popup.startButton->Press();  // a second press pays nothing more
  // The direct call goes round the button, so the guard against paying twice has to sit in the
  // start itself and not in the button.
  tab->popup.TryStartHunt();
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::BossModeTicket), c.ticketsAfter);
  EXPECT_EQ(playerData->Gems(), c.gemsAfter);
  EXPECT_EQ(ClosingEffects(), 1u);
  EXPECT_EQ(gemShop->openCount, 0);
  EXPECT_EQ(levelManager->CurrentGameMode(), LevelManager::GameMode::Hunt);
  EXPECT_EQ(levelManager->GetSelectedHunt(), &H(0, 0));
  // The load waits on real time and on the closing circle: neither a paused game nor the page
  // going away strands the paid hunt.
  com::Velmo::Tools::TimeManager::AddReasonForPause("test");
  tab->gameObject()->SetActive(false);
  // 0.15 s is short of the fifth of a second and the next step brings it to 0.25 s, which brackets
  // the load.
  world.Step(0.15);
  EXPECT_FALSE(GameLoaded());
  world.Step(0.1);
  EXPECT_TRUE(GameLoaded());
}

// DoubleTicketAboveTwoStars pays 2 of 3 tickets and leaves 1. In GemsAboveTwoStars one ticket does
// not cover the fee of two, so the price turns to gems: 100 - 80 leaves 20 and the ticket is kept,
// with no mixing of the two currencies.
INSTANTIATE_TEST_SUITE_P(SelectedHuntAdmission, SelectedHuntPayTest,
                         ::testing::Values(PayCase{"Ticket", 0, 2, 500, "<sprite=4>x1", 1, 500},
                                           PayCase{"DoubleTicketAboveTwoStars", 3, 3, 500, "<sprite=4>x2", 1, 500},
                                           PayCase{"Gems", 0, 0, 60, "<sprite=1>50", 0, 10},
                                           PayCase{"GemsAboveTwoStars", 3, 1, 100, "<sprite=1>80", 1, 20}),
                         [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

TEST_F(HuntsTabTest, AHuntThatCannotBePaidOpensTheGemShopAndChargesNothing) {
  CreateManagers();
  SetWallet(CurrencyType::BossModeTicket, 0);
  // One gem below the price of 50, the closest amount that must still be refused.
  SetWallet(CurrencyType::Gems, 49);
  HuntsTab* tab = Build();
  Open(tab, H(0, 0));
  EXPECT_EQ(tab->popup.admissionFee->text, "<sprite=1>50");
  tab->popup.startButton->Press();
  EXPECT_EQ(gemShop->openCount, 1);
  EXPECT_EQ(playerData->Gems(), 49);
  EXPECT_EQ(ClosingEffects(), 0u);
  // Longer than the 0.2 s a paid start takes to load, so a load begun by mistake would show.
  world.Step(0.3);
  EXPECT_FALSE(GameLoaded());
}

TEST_F(HuntsTabTest, ThePopupsPriceFollowsTheWalletSoTheShownPriceIsTheOneCharged) {
  CreateManagers();
  SetWallet(CurrencyType::BossModeTicket, 0);
  SetWallet(CurrencyType::Gems, 200);
  HuntsTab* tab = Build();
  Open(tab, H(0, 0));
  EXPECT_EQ(tab->popup.admissionFee->text, "<sprite=1>50");
  playerData->AddCurrency(CurrencyType::BossModeTicket, 1);  // e.g. the free ticket arrives
  // No frame is stepped after the ticket arrives, so the text must change within the currency
  // notification itself.
  EXPECT_EQ(tab->popup.admissionFee->text, "<sprite=4>x1");
  tab->popup.startButton->Press();
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::BossModeTicket), 0);
  EXPECT_EQ(playerData->Gems(), 200);
}

TEST_F(HuntsTabTest, AHuntOfTheSecondWorldIsSelectedByItsPlace) {
  CreateManagers();
  content.worlds[1]->SetWorldUnlocked(true);
  // Each hunt before the last needs its star, or World 2 boss 1 would be locked and its banner
  // would not respond.
  H(0, 0).SetStarsCompleted(1);
  H(0, 1).SetStarsCompleted(1);
  H(1, 0).SetStarsCompleted(1);
  SetWallet(CurrencyType::BossModeTicket, 2);
  HuntsTab* tab = Build();
  Open(tab, H(1, 1));
  EXPECT_EQ(tab->popup.worldData, content.worlds[1]);
  // The index counts within the world: this hunt is 1 here, although it is number 3 in the flat
  // list.
  EXPECT_EQ(tab->popup.huntIndex, 1);
  tab->popup.startButton->Press();
  EXPECT_EQ(levelManager->SelectedHunt().world, 1);
  EXPECT_EQ(levelManager->SelectedHunt().hunt, 1);
  world.Step(0.25);
  EXPECT_TRUE(GameLoaded());
}

TEST_F(HuntsTabTest, TheFreeTicketTimerShowsBelowTheCapAndCountsToMidnight) {
  CreateManagers();
  // 21:35 leaves 2 h 25 min until midnight, the figure expected in the text.
  SetNow(std::chrono::sys_days{std::chrono::year{2024} / 3 / 14} + std::chrono::hours(21) + std::chrono::minutes(35));
  SetWallet(CurrencyType::BossModeTicket, 1);
  HuntsTab* tab = Build();
  // The timer text sits in a parent that is shown and hidden as a whole, so the parent's state is
  // the one to check.
  GameObject* pill = tab->freeTicketTimer->transform()->parent()->gameObject();
  EXPECT_TRUE(pill->activeSelf());
  EXPECT_EQ(tab->freeTicketTimer->text, "+1<sprite=4> in: 2h 25m");

  SetWallet(CurrencyType::BossModeTicket, 2);  // the cap
  EXPECT_FALSE(pill->activeSelf());
  SetWallet(CurrencyType::BossModeTicket, 0);
  EXPECT_TRUE(pill->activeSelf());

  // Advance moves the clock the countdown is worked out from, while Step moves the frame time that
  // triggers the rewrite. After 4.5 s the old text stands although ten minutes have gone; at 5.1 s
  // it drops to 2h 15m.
  Advance(std::chrono::minutes(10));
  world.Step(4.5);
  EXPECT_EQ(tab->freeTicketTimer->text, "+1<sprite=4> in: 2h 25m") << "rewritten every 5 s";
  world.Step(0.6);
  EXPECT_EQ(tab->freeTicketTimer->text, "+1<sprite=4> in: 2h 15m");

  // Hidden and shown again (another tab picked meanwhile), it keeps counting.
  page->gameObject()->SetActive(false);
  page->gameObject()->SetActive(true);
  // 21:35 plus 10 and 60 minutes is 22:45, which leaves 1 h 15 min.
  Advance(std::chrono::minutes(60));
  world.Step(5.1);
  EXPECT_EQ(tab->freeTicketTimer->text, "+1<sprite=4> in: 1h 15m");
}

TEST(ShopTabTest, TimeRemainingRunsToTheNextMidnightOfTheTrustedClock) {
  using namespace std::chrono;
  const sys_days day = year{2024} / 3 / 14;
  struct Case {
    WorldTimeAPI::TimePoint now;
    seconds remaining;
  };
  // Midnight itself yields a full 24 hours, not zero. The half second past noon leaves 11:59:59.5,
  // which is cut down to whole seconds.
  const Case cases[] = {
      {day + hours(21) + minutes(35), hours(2) + minutes(25)},
      {day, hours(24)},
      {day + hours(23) + minutes(59) + seconds(59), seconds(1)},
      {day + hours(12) + milliseconds(500), hours(11) + minutes(59) + seconds(59)},
  };
  for (const Case& c : cases) {
    WorldTimeAPI::SetFixedNow(c.now);
    EXPECT_EQ(ShopTab::TimeRemaining(), c.remaining);
  }
  // Drops the fixed time set in the loop; it is static state and would otherwise carry over into
  // later tests.
  WorldTimeAPI::SetSource({});
}

}  // namespace
}  // namespace wktest
