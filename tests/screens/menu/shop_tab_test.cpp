/*
 * Checks which offers the shop page shows as the clock, the save file, the stored choices and the
 * unlocked towers change. The first three slots hold fixed free offers and the rest are drawn. The
 * day is kept in a JSON file and the drawn choices in Prefs, so a test can change one and leave
 * the other alone. Tests typically build the page, plant a selection, move the clock or rewrite
 * the file, then reload and see whether the slots were restored or drawn anew. The ticket count is
 * a second witness, since a draw gives one below the cap.
 */
#include "screens/menu/shop_tab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>

#include "content/chest_data.h"
#include "platform/core/assets.h"
#include "platform/core/random.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "screens/menu/shop_page_fixture.h"
#include "screens/menu/tower_shop_card.h"

using namespace std::chrono;
using platform::Prefs;

namespace {

// The offers are added here but the page is not built, so a test can still add towers, offers or a
// clock time before it calls Build.
class ShopDailyOffersTest : public wktest::ShopPageTest {
 protected:
  void SetUp() override {
    ShopPageTest::SetUp();
    AddDefaultOffers();
  }
  // Slots 3 to 5 all pointed at the first drawable offer: a selection no draw can make (the draw
  // never repeats an offer), so seeing it means the slots came from the store.
  static void StoreSentinelSlots() {
    // The stored number is an index into the shop's offer list, so 0 under the keys of slots 3, 4
    // and 5 points all three at offers[0].
    for (int i = ShopTab::kFixedSlots; i < 6; ++i) Prefs::SetInt(ShopTab::TodayOfferKey(i), 0);
  }
  // All three slots have to match. A real draw can put offers[0] in one of them, so a single match
  // would prove nothing.
  bool ShowsSentinel() const {
    for (int i = ShopTab::kFixedSlots; i < 6; ++i)
      if (tab->SelectedOffer(i) != Shop().offers[0]) return false;
    return true;
  }
  // Offers are compared by address, so a size of 3 for a six slot selection means that no drawn
  // offer repeats. The vector must hold at least kFixedSlots entries, or the start iterator lies
  // past its end.
  static std::set<const DailyOfferOptionScriptable*> Distinct(const std::vector<const DailyOfferOptionScriptable*>& v) {
    return {v.begin() + ShopTab::kFixedSlots, v.end()};
  }
};

TEST_F(ShopDailyOffersTest, TheFirstVisitDrawsAndTheSameTrustedDayKeepsEverySlotAfterAReload) {
  // The capture has to exist before Build, because the message about the missing file is logged
  // while the page is built.
  wktest::LogCapture log;
  Build();
  EXPECT_TRUE(log.Contains("Save file not found!", platform::LogType::Log));
  const auto first = Selection();
  // Stops the test on a wrong size, since the lines below index the first three entries and
  // Distinct skips over them.
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0], Shop().freeGemsDailyOffer);
  EXPECT_EQ(first[1], Shop().freeGoldDailyOffer);
  EXPECT_EQ(first[2], Shop().freeChestDailyOffer);
  EXPECT_EQ(Distinct(first).size(), 3u) << "three different drawn offers";
  EXPECT_EQ(Held(CurrencyType::BossModeTicket), 2) << "the first draw of a day gives the daily ticket";

  // The file names the day compactly; the slots are in the store.
  std::optional<std::string> text = platform::Files::ReadAllText(SaveFile());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos);
  const nlohmann::json j = nlohmann::json::parse(*text);
  EXPECT_EQ(j["day"], 14);
  EXPECT_EQ(j["selectedOffers"].size(), 6u);
  // The default of -1 tells a key that was never written from a stored index of 0.
  for (int i = 3; i < 6; ++i) EXPECT_NE(Prefs::GetInt(ShopTab::TodayOfferKey(i), -1), -1);

  Advance(hours(5));
  for (uint32_t seed : {7u, 99u}) {  // whatever the generator would draw now
    // Reseeding before the reload means that a fresh draw would hardly give the first selection
    // again for both seeds, so equality shows that the slots were restored.
    platform::Random::InitState(seed);
    Reload();
    EXPECT_EQ(Selection(), first);
  }
  EXPECT_EQ(Held(CurrencyType::BossModeTicket), 2);
}

TEST_F(ShopDailyOffersTest, ANewTrustedDayDrawsAgainAndGivesOneTicketBelowTheCap) {
  struct Case {
    int held, expected;
  };
  // Each pair is the count held before the new day and the count after it. Below 2 one ticket is
  // added (0 to 1, 1 to 2); 2 stays 2, and 5 stays 5, so the cap limits the gift without trimming
  // what the player already has.
  for (Case c : {Case{0, 1}, Case{1, 2}, Case{2, 2}, Case{5, 5}}) {
    SCOPED_TRACE(c.held);
    if (!tab) Build();
    // Set after Build, because the page's first draw gives a ticket too and would shift the
    // starting count.
    SetWallet(CurrencyType::BossModeTicket, c.held);
    StoreSentinelSlots();
    // The clock moves on by another day in each pass, so the four cases run on 15, 16, 17 and 18
    // March and each one meets a file written the day before.
    Advance(hours(24));
    Reload();
    EXPECT_FALSE(ShowsSentinel()) << "a new day draws its own offers";
    EXPECT_EQ(Distinct(Selection()).size(), 3u);
    EXPECT_EQ(Held(CurrencyType::BossModeTicket), c.expected);
    EXPECT_EQ(TicketsKeyed(), c.expected) << "the ticket is in the store";
  }
}

// Also shows that the sentinel survives a reload. Without that, the checks elsewhere that it is
// gone would pass even if no draw had taken place.
TEST_F(ShopDailyOffersTest, TheSameDayRestoresTheStoredSlotsRatherThanDrawing) {
  Build();
  StoreSentinelSlots();
  Reload();
  EXPECT_TRUE(ShowsSentinel());
}

TEST_F(ShopDailyOffersTest, AVisitOneCalendarMonthLaterOnTheSameDayNumberKeepsTheSelection) {
  Build();  // 14 March
  const auto march = Selection();
  // Taken while the clock is still in March: the key is made from the current date, so the same
  // call after SetNow gives April's key.
  const std::string marchKey = ShopTab::GetPurchaseAmountKey(3);
  Prefs::SetInt(marchKey, 1);
  // At 0 the wallet is below the cap, so an unwanted draw would show up as one ticket.
  SetWallet(CurrencyType::BossModeTicket, 0);
  SetNow(sys_days{year{2024} / 4 / 14} + hours(9));
  Reload();
  EXPECT_EQ(Selection(), march) << "only the day of the month is compared";
  EXPECT_EQ(Held(CurrencyType::BossModeTicket), 0) << "no new draw, so no ticket";
  // Purchases are counted per full date, so April's slot starts unbought.
  EXPECT_EQ(ShopTab::GetPurchaseAmountKey(3), "OfferBought_3_2024_4_14");
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 0);
  EXPECT_EQ(Prefs::GetInt(marchKey), 1);
}

TEST_F(ShopDailyOffersTest, AnOfferForALockedTowerIsNeverDrawn) {
  const DailyOfferOptionScriptable& locked = AddTowerOffer("cannon_exp", *cannon);
  const DailyOfferOptionScriptable* unlocked = Shop().offers[1];  // archer_exp
  Build();
  // A control for the loop: if tower offers were not drawn at all, the locked one would be absent
  // too and the test would pass for the wrong reason.
  bool sawUnlocked = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    platform::Random::InitState(seed);
    // No day of the month is -1, so the next UpdateDailyOffers takes the selection as out of date
    // and draws, with no clock change or reload needed.
    tab->todayShopOffers.day = -1;
    tab->UpdateDailyOffers();
    for (const DailyOfferOptionScriptable* o : Selection()) {
      EXPECT_NE(o, &locked);
      sawUnlocked |= o == unlocked;
    }
  }
  EXPECT_TRUE(sawUnlocked) << "tower offers are drawn while their tower is unlocked";

  // The page is not rebuilt after the unlock, so the draws below have to ask for the tower's state
  // afresh.
  towersManager->UnlockTower(cannon->skillID);
  bool sawCannon = false;
  for (uint32_t seed = 1; seed <= 40 && !sawCannon; ++seed) {
    platform::Random::InitState(seed);
    tab->todayShopOffers.day = -1;
    tab->UpdateDailyOffers();
    for (const DailyOfferOptionScriptable* o : Selection()) sawCannon |= o == &locked;
  }
  EXPECT_TRUE(sawCannon) << "once unlocked, its offer can be drawn";
}

TEST_F(ShopDailyOffersTest, AlikeOffersShareADayOnlyWhenNothingElseIsLeft) {
  // Three offers for the archer's cards: with enough others, at most one of them a day.
  AddTowerOffer("archer_exp_2", *archer);
  AddTowerOffer("archer_exp_3", *archer);
  Build();
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    platform::Random::InitState(seed);
    tab->todayShopOffers.day = -1;
    tab->UpdateDailyOffers();
    int archerOffers = 0;
    // Each match adds 1 to the count. The offer is used without a null check, so this relies on
    // the draw having filled all three slots.
    for (int i = 3; i < 6; ++i) archerOffers += tab->SelectedOffer(i)->towerSkillCardData == archer;
    EXPECT_LE(archerOffers, 1);
  }

  // Only alike offers: the slots are still filled.
  Shop().offers.clear();
  // Three alike offers for three slots: keeping alike offers apart has to give way, but no single
  // offer may be used twice, hence three distinct addresses.
  for (const char* name : {"a", "b", "c"}) AddTowerOffer(name, *archer);
  // The offer list was emptied and refilled after the page was built, so the page is handed the
  // content again before it draws.
  tab->UseContent(Shop());
  tab->todayShopOffers.day = -1;
  tab->UpdateDailyOffers();
  EXPECT_EQ(Distinct(Selection()).size(), 3u);
}

TEST_F(ShopDailyOffersTest, TheCountdownNamesTheWholeHoursAndMinutesToTrustedMidnight) {
  struct Case {
    seconds at;
    const char* text;
  };
  // Seconds are cut off, not rounded: at 23:59:30 the 30 seconds left read 0h 0m, and at 12:00:01
  // the 11:59:59 left reads 11h 59m. Midnight itself counts as the start of a day, with a full 24h
  // 0m to go.
  for (Case c : {Case{hours(21) + minutes(35), "New offers in: 2h 25m"}, Case{seconds(0), "New offers in: 24h 0m"},
                 Case{hours(23) + minutes(59) + seconds(30), "New offers in: 0h 0m"},
                 Case{hours(12) + seconds(1), "New offers in: 11h 59m"}}) {
    SCOPED_TRACE(c.text);
    SetNow(sys_days{year{2024} / 3 / 14} + c.at);
    EXPECT_EQ(ShopTab::RefreshText(ShopTab::TimeRemaining()), c.text);
  }
  SetNow(sys_days{year{2024} / 3 / 14} + hours(21) + minutes(35));
  Build();
  EXPECT_EQ(tab->refreshTimerTxt->text, "New offers in: 2h 25m");
  Advance(minutes(10));
  // The label is rewritten by the page's frame update, so moving the clock needs a frame after it
  // before the text can be read.
  world.StepFrame();
  EXPECT_EQ(tab->refreshTimerTxt->text, "New offers in: 2h 15m");
}

TEST_F(ShopDailyOffersTest, ACorruptOrMissingDayFileIsReportedAndANewSelectionDrawn) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* problem;
  };
  // The cases run from no file, through broken syntax and wrong shapes, to a well formed number
  // that no month has. Each one names the words by which its message must tell the problem.
  const Case cases[] = {
      {"missing", nullptr, "Save file not found!"},
      {"not JSON", "{\"day\": 14", "not valid JSON"},
      {"not an object", "[14]", "expected a JSON object"},
      {"no day", "{\"selectedOffers\":[]}", "\"day\" is missing"},
      {"day as text", "{\"day\":\"14\"}", "\"day\" is not a whole number"},
      {"no such day", "{\"day\":40}", "not a day of the month"},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass replaces the good file left by the one before it, so the cases do not depend on
    // their order.
    if (c.text)
      ASSERT_TRUE(platform::Files::WriteAllText(SaveFile(), c.text));
    else
      platform::Files::Delete(SaveFile());
    // The stored slots remain readable in each case, but without a usable day they must be
    // ignored, so the sentinel has to vanish.
    StoreSentinelSlots();
    SetWallet(CurrencyType::BossModeTicket, 0);
    // A new capture for each case, begun after the setup, so that a message from an earlier reload
    // cannot satisfy this check.
    wktest::LogCapture log;
    Reload();
    if (c.text) {
      EXPECT_TRUE(log.AnyErrorContains("todayShop.json", c.problem)) << testing::PrintToString(log.Errors());
      // The unreadable file is kept for inspection, as it was.
      std::optional<std::string> aside = platform::Files::ReadAllText(SaveFile() + ".corrupt");
      ASSERT_TRUE(aside) << "kept aside";
      EXPECT_EQ(*aside, c.text);
      // Removed so that the next case cannot find this copy in place of its own.
      platform::Files::Delete(SaveFile() + ".corrupt");
    } else {
      EXPECT_TRUE(log.Contains(c.problem, platform::LogType::Log));
      EXPECT_TRUE(log.Contains("todayShop.json", platform::LogType::Log)) << "the missing file is named";
    }
    EXPECT_FALSE(ShowsSentinel());
    EXPECT_EQ(Distinct(Selection()).size(), 3u);
    EXPECT_EQ(Held(CurrencyType::BossModeTicket), 1);
    // A fresh file for today took its place.
    std::string problem;
    int day = 0;
    std::optional<std::string> text = platform::Files::ReadAllText(SaveFile());
    ASSERT_TRUE(text);
    EXPECT_TRUE(TodayShopOffers::ReadDay(*text, day, problem)) << problem;
    EXPECT_EQ(day, 14);
  }
}

TEST_F(ShopDailyOffersTest, AStoredSlotOutsideTheOfferListLeavesItHiddenAndIsReported) {
  Build();
  // The save file still names today, so the reload restores the slots instead of drawing. Index 99
  // is past the end of the offer list; that slot goes empty while its neighbour keeps its offer.
  Prefs::SetInt(ShopTab::TodayOfferKey(4), 99);
  wktest::LogCapture log;
  Reload();
  EXPECT_TRUE(log.AnyErrorContains("TodayOffer_4", "99"));
  EXPECT_EQ(tab->SelectedOffer(4), nullptr);
  EXPECT_FALSE(Slot(4)->gameObject()->activeSelf());
  EXPECT_TRUE(Slot(3)->gameObject()->activeSelf());
}

TEST_F(ShopDailyOffersTest, TheDayTurningWhileTheShopIsShownDrawsTheNewDay) {
  Build();
  SetWallet(CurrencyType::BossModeTicket, 0);
  StoreSentinelSlots();
  // One second into the new day and no reload: the running page has to notice the change in its
  // own frame. The 23:59:59 left reads 23h 59m.
  SetNow(sys_days{year{2024} / 3 / 15} + seconds(1));
  world.StepFrame();
  EXPECT_EQ(tab->todayShopOffers.day, 15);
  EXPECT_FALSE(ShowsSentinel());
  EXPECT_EQ(Held(CurrencyType::BossModeTicket), 1);
  EXPECT_EQ(tab->refreshTimerTxt->text, "New offers in: 23h 59m");
}

// The shipped offers fill every drawn slot from the first day, without two alike, and never with
// cards of a tower the player does not have.
TEST_F(ShopDailyOffersTest, TheShippedOffersFillEveryRandomSlotFromTheFirstDay) {
  ContentDatabase::LoadResult shipped = ContentDatabase::Load(platform::Assets::Path("content"));
  ASSERT_TRUE(shipped.ok()) << testing::PrintToString(shipped.ErrorMessages());
  ContentDatabase::SetInstance(std::move(shipped.content));
  // The reference is taken after SetInstance, as it has to refer to the shipped content that the
  // managers and the page are then built on.
  const ShopContent& shop = ContentDatabase::Instance().shop;
  // With no slots beyond the fixed ones, the loops below would have nothing to check and would
  // pass.
  ASSERT_GT(shop.dailyOfferSlots, ShopTab::kFixedSlots);
  for (const DailyOfferOptionScriptable* free :
       {shop.freeGemsDailyOffer, shop.freeGoldDailyOffer, shop.freeChestDailyOffer})
    for (const BuyOption& step : free->buyOptions)
      if (step.currencyType == CurrencyType::RewardedVideo) {
        // Searching backwards from position 0 can match at the very start alone, so a result of 0
        // means that the name begins with this prefix.
        EXPECT_EQ(step.rvPlacementName.rfind("RV_Shop", 0), 0u);
      }
  CreateManagers();
  towersManager = wktest::MakeManager<TowersManager>("TowersManager", [](TowersManager&) {});  // the content's towers
  Build();
  ASSERT_EQ(tab->SlotCount(), shop.dailyOfferSlots);
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    platform::Random::InitState(seed);
    tab->todayShopOffers.day = -1;
    tab->UpdateDailyOffers();
    for (int i = ShopTab::kFixedSlots; i < tab->SlotCount(); ++i) {
      const DailyOfferOptionScriptable* a = tab->SelectedOffer(i);
      ASSERT_NE(a, nullptr) << "slot " << i;
      if (a->offerType == OfferType::towerExp) {
        EXPECT_TRUE(towersManager->IsTowerUnlocked(*a->towerSkillCardData));
      }
      for (int k = ShopTab::kFixedSlots; k < i; ++k) {
        const DailyOfferOptionScriptable* b = tab->SelectedOffer(k);
        // Two offers are alike when the type and all three targets agree: two towerExp offers
        // clash for one tower but not for two different ones. Currency offers are exempt, so a day
        // may hold several.
        if (a->offerType != b->offerType || a->offerType == OfferType::currency) continue;
        EXPECT_FALSE(a->towerSkillCardData == b->towerSkillCardData && a->item == b->item &&
                     a->chestPrefab == b->chestPrefab)
            << a->offerName << " and " << b->offerName;
      }
    }
  }
}

}  // namespace

TEST_F(ShopDailyOffersTest, TheCardsSectionSellsWhatIsLeftAndLeavesWhenItIsUnlocked) {
  TowerSkillCardData& bolt = AddTower("Twin Bolt", UnlockType::Currency);
  bolt.unlockCost = 300;
  bolt.unlockCurrencyType = CurrencyType::Gems;
  AddDefaultOffers();
  Build();
  // An empty list would let the loop below pass without checking anything; the same goes for the
  // cards, whose first entry is read directly.
  ASSERT_FALSE(tab->cardsShopObjects.empty());
  for (platform::GameObject* o : tab->cardsShopObjects) EXPECT_TRUE(o->activeSelf());
  ASSERT_FALSE(tab->towerShopCards.empty());
  EXPECT_EQ(tab->towerShopCards[0]->skill, &bolt);
  EXPECT_TRUE(tab->towerShopCards[0]->gameObject()->activeSelf());
  for (size_t k = 1; k < tab->towerShopCards.size(); ++k)
    EXPECT_FALSE(tab->towerShopCards[k]->gameObject()->activeSelf()) << "card " << k << " has nothing to sell";

  // Unlocked elsewhere (its presentation, the bought card itself): the section goes at once.
  towersManager->UnlockTower(bolt.skillID);
  // No frame is stepped after the unlock and nothing is reloaded, so the page has to react to the
  // unlock itself.
  for (platform::GameObject* o : tab->cardsShopObjects) EXPECT_FALSE(o->activeSelf());
}
