/*
 * Follows a daily shop slot through the steps of its offer: each purchase of the day uses the next
 * price, and after the last one the slot is blocked until a new day. Offer data is edited first,
 * then the page is built, and the slot is pressed or its purchase called directly. A completed
 * purchase must charge the wallet, raise the stored count and save everything before the reward is
 * shown. Video steps go through the ads manager, which passes a watched video's reward back to the
 * slot that asked. The tests read the wallet, the stored counts and the inventory to see what
 * really happened.
 */
#include "screens/menu/daily_offer_option.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/chest/chest.h"
#include "screens/chest/gear_item_element.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/shop_page_fixture.h"
#include "services/ads_manager.h"
#include "services/rewarded_video_service.h"

using namespace std::chrono;
using platform::Prefs;

namespace {

// A video service whose availability the test sets; it records the requests it is given.
class FakeVideoService : public RewardedVideoService {
 public:
  bool available = false;
  // The list belongs to the test, which can go on reading it after the ads manager has taken
  // ownership of the service. With no list set, requests are dropped.
  std::vector<std::string>* requests = nullptr;
  bool IsVideoAvailable() const override { return available; }
  void ShowVideo(const std::string& placement) override {
    if (requests) requests->push_back(placement);
  }
};

class DailyOfferOptionTest : public wktest::ShopPageTest {
 protected:
  void TearDown() override {
    // The service is held statically, so it is cleared here to keep one test's videos out of the
    // next.
    AdsManager::SetService(nullptr);
    ShopPageTest::TearDown();
  }
  // A missing object counts as inactive, so a check that expects something visible fails instead
  // of crashing.
  static bool Active(const platform::GameObject* o) { return o && o->activeSelf(); }
  static std::string InventoryText() {
    return platform::Files::ReadAllText(platform::DataFolder::File("/inventory.json")).value_or("");
  }
};

TEST_F(DailyOfferOptionTest, ThreeStepsSellFreeThenTwentyThenFiftyThenSoldOutUntilTheNextTrustedDay) {
  DailyOfferOptionScriptable& gold = Edit(Shop().freeGoldDailyOffer);
  // Three prices make three purchases a day: the count of purchases already made picks the entry,
  // so 0 selects the free one, 1 the 20 gems and 2 the 50 gems.
  gold.buyOptions = {Price(CurrencyType::Gold, 0), Price(CurrencyType::Gems, 20), Price(CurrencyType::Gems, 50)};
  AddDefaultOffers();
  StartManagers();
  SetWallet(CurrencyType::Gems, 100);
  SetWallet(CurrencyType::Gold, 0);
  Build();
  DailyOfferOption* slot = Slot(1);

  struct Step {
    std::string price;
    bool free;
    int gemsAfter;
  };
  // The number in the free label counts all the steps left, not just the free ones: it says 3
  // although two of them cost gems. From 100 gems the steps leave 100, then 80, then 30.
  const Step steps[] = {{"Free (3 left)", true, 100}, {"<sprite=1>20", false, 80}, {"<sprite=1>50", false, 30}};
  int goldAfter = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.price);
    EXPECT_EQ(slot->priceTxt->text, s.price);
    EXPECT_FALSE(slot->blocked);
    if (s.free) {
      EXPECT_EQ(slot->priceTxt->color(), DailyOfferOption::kAvailableColor);
    }
    EXPECT_EQ(slot->notificationContainer->activeNotification, s.free) << "only a free step raises the badge";
    slot->button->Press();
    // The reward is the same 100 gold at each step whatever the price, which makes 300 after
    // three.
    goldAfter += 100;
    EXPECT_EQ(Held(CurrencyType::Gems), s.gemsAfter);
    EXPECT_EQ(Held(CurrencyType::Gold), goldAfter);
  }
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(1), 3);
  EXPECT_TRUE(slot->blocked);
  EXPECT_TRUE(Active(slot->blockedObj));
  EXPECT_FALSE(slot->notificationContainer->activeNotification);
  slot->button->Press();
  // The direct call skips the button, so the purchase has to check for itself that the slot is
  // sold out.
  slot->ProcessPurchase();
  EXPECT_EQ(Held(CurrencyType::Gems), 30) << "sold out: nothing more is charged";
  EXPECT_EQ(Held(CurrencyType::Gold), 300);

  Advance(hours(5));
  Reload();
  // The slot is fetched again after each reload instead of through the earlier pointer. Still
  // being blocked shows that the count outlives the page.
  EXPECT_TRUE(Slot(1)->blocked) << "still sold out later the same day";
  // With the earlier 5 hours this makes 29 in total, more than a full day, so the day must have
  // changed and the count starts over.
  Advance(hours(24));
  Reload();
  EXPECT_FALSE(Slot(1)->blocked);
  EXPECT_FALSE(Active(Slot(1)->blockedObj));
  EXPECT_EQ(Slot(1)->priceTxt->text, "Free (3 left)");
}

TEST_F(DailyOfferOptionTest, APurchaseIsPaidCountedAndSavedBeforeItsRewardShows) {
  struct Case {
    const char* name;
    OfferType type;
  };
  for (Case c : {Case{"currency", OfferType::currency}, Case{"tower cards", OfferType::towerExp},
                 Case{"item", OfferType::item}, Case{"chest", OfferType::chest}}) {
    SCOPED_TRACE(c.name);
    DailyOfferOptionScriptable& offer = AddOffer(c.name, c.type, {Price(CurrencyType::Gems, 20)});
    // All the reward fields are filled in for each case, so the offer's type alone decides which
    // of them is paid out.
    offer.amount = 25;
    offer.currencyGiven = CurrencyType::Gold;
    offer.towerSkillCardData = archer;
    offer.item = sword;
    offer.chestPrefab = &AddChest("Gear Chest", false);
    if (tab) {
      platform::Destroy(canvas->gameObject());
      world.StepFrame();
    }
    // What the previous case left behind has to go. A stored count of 1 would already block this
    // one-step offer, and an old chest or inventory file could make a check pass wrongly.
    for (Chest* chest : platform::SceneManager::FindObjectsOfType<Chest>(true)) platform::Destroy(chest->gameObject());
    platform::Files::Delete(platform::DataFolder::File("/inventory.json"));
    Prefs::DeleteKey(ShopTab::GetPurchaseAmountKey(3));
    // The managers may not exist before the first slot is built, in which case the baseline is
    // zero.
    const int expBefore = towersManager ? towersManager->GetExp(archer->skillID) : 0;
    const size_t itemsBefore = playerData ? playerData->inventory().size() : 0;
    DailyOfferOption* slot = SlotWith(offer);

    // The store's state the moment the reward starts to show.
    int shown = 0;
    bool dirtyWhenShown = true;
    // The handler runs at the moment the reward is shown, which is the one point where the order
    // of saving and showing can be seen. Checking after the purchase returns could not tell a save
    // made before the reward from one made after it.
    const platform::EventToken token = DailyOfferOption::OnRewardShown.Subscribe([&](DailyOfferOption&) {
      ++shown;
      dirtyWhenShown = Prefs::IsDirty();
    });
    slot->ProcessPurchase();  // no frame runs between the purchase and these checks
    // The handler refers to local variables of this round, so it must be removed before they go
    // out of scope.
    DailyOfferOption::OnRewardShown.Unsubscribe(token);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(dirtyWhenShown) << "the purchase is on disk before its reward shows";
    EXPECT_FALSE(Prefs::IsDirty()) << "the store is on disk";
    EXPECT_EQ(Prefs::GetInt(ShopTab::GetPurchaseAmountKey(3)), 1);
    // The slot starts with 100 gems, so a single charge of 20 leaves 80, and a double charge would
    // leave 60.
    EXPECT_EQ(Prefs::GetInt("gems"), 80) << "paid once";
    switch (c.type) {
      case OfferType::currency:
        EXPECT_EQ(Prefs::GetInt("gold"), 25);
        break;
      case OfferType::towerExp:
        EXPECT_EQ(towersManager->GetExp(archer->skillID), expBefore + 25);
        break;
      case OfferType::item:
      // A chest's item is already in the inventory and its file when the purchase returns, so
      // closing the game before the chest is opened can't lose it.
      case OfferType::chest:
        EXPECT_EQ(playerData->inventory().size(), itemsBefore + 1);
        EXPECT_NE(InventoryText().find("KnightSword"), std::string::npos) << "the inventory file holds it";
        break;
    }
    if (c.type == OfferType::chest) {
      EXPECT_NE(platform::SceneManager::FindObjectOfType<Chest>(true), nullptr);
    }
    EXPECT_TRUE(slot->blocked);
    slot->ProcessPurchase();
    EXPECT_EQ(Prefs::GetInt("gems"), 80) << "a second purchase of a one-step offer takes nothing";
    EXPECT_EQ(Prefs::GetInt(ShopTab::GetPurchaseAmountKey(3)), 1);
  }
}

TEST_F(DailyOfferOptionTest, AnItemOfferWhoseTemplateIsGoneIsCountedAndGivesAndTakesNothing) {
  Item& ghost = itemTemplates.emplace_back();
  ghost.data.resourcesName = "Ghost";
  ghost.data.itemName = "Ghost Blade";
  DailyOfferOptionScriptable& offer = AddOffer("ghost", OfferType::item, {Price(CurrencyType::Gems, 20)});
  offer.item = &ghost;
  // The slot is built while the template still exists, so the title can be shown and the failure
  // comes at the purchase.
  DailyOfferOption* slot = SlotWith(offer);
  EXPECT_EQ(slot->titleTxt->text, "Ghost Blade");
  itemTemplates.pop_back();  // the template is no longer in the content

  wktest::LogCapture log;
  slot->ProcessPurchase();
  EXPECT_TRUE(log.ContainsError("Error buying, item not found: Ghost"));
  // The step is used up although nothing was charged or given, and that count is saved as well.
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 1);
  EXPECT_TRUE(playerData->inventory().empty());
  EXPECT_EQ(Held(CurrencyType::Gems), 100);
  EXPECT_FALSE(Prefs::IsDirty());
}

TEST_F(DailyOfferOptionTest, AChestOfferThatWouldPayNothingTakesAndCountsNothing) {
  ChestData& empty = AddChest("Hollow Chest", false);
  // The chest is emptied before the slot is built, and its price of 60 is within the 100 gems
  // held, so a refusal can't be put down to a lack of money.
  empty.possibleRewards.clear();
  DailyOfferOptionScriptable& offer = AddOffer("hollow_chest", OfferType::chest, {Price(CurrencyType::Gems, 60)});
  offer.chestPrefab = &empty;
  DailyOfferOption* slot = SlotWith(offer);
  wktest::LogCapture log;
  slot->ProcessPurchase();
  EXPECT_TRUE(log.ContainsError("chest \"Hollow Chest\" has no possible rewards; nothing is bought"));
  EXPECT_EQ(Held(CurrencyType::Gems), 100);
  // Unlike an item whose template is gone, a chest with no rewards leaves the count at zero, so
  // the step isn't used up.
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 0);
  EXPECT_EQ(platform::SceneManager::FindObjectsOfType<Chest>(true).size(), 0u);
}

TEST_F(DailyOfferOptionTest, ARealMoneyPriceOnlyLogsTheRequest) {
  DailyOfferOptionScriptable& offer =
      AddOffer("gem_hoard", OfferType::currency, {Price(CurrencyType::RealIAPCurrency, 5)});
  offer.currencyGiven = CurrencyType::Gems;
  offer.amount = 500;
  DailyOfferOption* slot = SlotWith(offer);
  EXPECT_EQ(slot->priceTxt->text, "$5");
  wktest::LogCapture log;
  slot->button->Press();
  EXPECT_TRUE(log.Contains("real-money purchase requested for gem_hoard", platform::LogType::Log));
  EXPECT_EQ(Held(CurrencyType::Gems), 100);
  // The request alone doesn't count as a purchase, so the offer stays open.
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 0);
}

TEST_F(DailyOfferOptionTest, EachRewardKindShowsItsTitleAndAmount) {
  struct Case {
    const char* name;
    OfferType type;
    CurrencyType currency;
    std::string title, amount;
    bool tile;
  };
  // Tower cards and items are shown on the gear tile, the other kinds on the currency object, and
  // exactly one of the two is visible. The chest shows no amount even though the offer's amount is
  // 25.
  const Case cases[] = {
      {"gold", OfferType::currency, CurrencyType::Gold, "Gold", "x25", false},
      {"tickets", OfferType::currency, CurrencyType::BossModeTicket, "Boss Mode Ticket", "x25", false},
      {"tower", OfferType::towerExp, CurrencyType::Gold, "Archer Cards", "", true},
      {"item", OfferType::item, CurrencyType::Gold, "Knight Sword", "", true},
      {"chest", OfferType::chest, CurrencyType::Gold, "Chest", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DailyOfferOptionScriptable& offer = AddOffer(c.name, c.type, {Price(CurrencyType::Gold, 150)});
    offer.currencyGiven = c.currency;
    offer.amount = 25;
    offer.towerSkillCardData = archer;
    offer.item = sword;
    offer.chestPrefab = freeChest;
    if (tab) {
      platform::Destroy(canvas->gameObject());
      world.StepFrame();
    }
    DailyOfferOption* slot = SlotWith(offer);
    EXPECT_EQ(slot->titleTxt->text, c.title);
    EXPECT_EQ(Active(slot->gearItemElement->gameObject()), c.tile);
    EXPECT_EQ(Active(slot->currencyRewardObj), !c.tile);
    if (!c.tile) {
      EXPECT_EQ(slot->currencyRewardAmountTxt->text, c.amount);
    }
    EXPECT_EQ(slot->priceTxt->text, "<sprite=0>150");
  }
}

TEST_F(DailyOfferOptionTest, APriceThatShowsHoldingsFollowsTheWallet) {
  DailyOfferOptionScriptable& offer = AddOffer("archer", OfferType::towerExp, {Price(CurrencyType::Gold, 150)});
  // With this flag the label adds the balance after the price, so 150 with nothing held reads
  // 150/0.
  offer.buyOptions[0].showsExistencies = true;
  offer.towerSkillCardData = archer;
  offer.amount = 25;
  DailyOfferOption* slot = SlotWith(offer);
  EXPECT_EQ(slot->priceTxt->text, "<sprite=0>150/0");
  // The slot isn't rebuilt: the label has to pick up the new balance from the wallet's change.
  playerData->AddCurrency(CurrencyType::Gold, 420);
  EXPECT_EQ(slot->priceTxt->text, "<sprite=0>150/420");
}

TEST_F(DailyOfferOptionTest, VideoStepsAreUnavailableWithoutAVideoAndNeverAskForOne) {
  std::vector<std::string> requests;
  auto service = std::make_unique<FakeVideoService>();
  service->requests = &requests;
  // A service is installed but reports no video, so an empty request list means that the slot held
  // back, not that there was nobody to ask.
  AdsManager::SetService(std::move(service));
  AddDefaultOffers();
  Build();
  DailyOfferOption* gems = Slot(0);
  EXPECT_EQ(gems->priceTxt->text, "Unavailable");
  EXPECT_EQ(gems->priceTxt->color(), DailyOfferOption::kUnavailableColor);
  EXPECT_TRUE(Active(gems->cantAffordObject));
  EXPECT_TRUE(Active(gems->rvIndicator));
  EXPECT_FALSE(gems->notificationContainer->activeNotification);
  const int before = Held(CurrencyType::Gems);
  wktest::LogCapture log;  // the wallet reports that nothing sells videos
  gems->button->Press();
  // Both the button and the direct call are tried, since either could send a request on its own.
  gems->ProcessPurchase();
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Held(CurrencyType::Gems), before);
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(0), 0);
}

TEST_F(DailyOfferOptionTest, AWatchedVideoCompletesThePurchaseOfTheSlotThatAskedForIt) {
  std::vector<std::string> requests;
  auto owned = std::make_unique<FakeVideoService>();
  // The raw pointer is taken before ownership moves to the ads manager, so the test can still
  // change the availability later. It is valid for as long as the manager keeps this service.
  FakeVideoService* service = owned.get();
  service->requests = &requests;
  service->available = true;
  AdsManager::SetService(std::move(owned));
  AdsManager* ads = AdsManager::Instance();
  AddDefaultOffers();
  Build();
  DailyOfferOption* gems = Slot(0);
  EXPECT_EQ(gems->priceTxt->text, "Free (2 left)");
  EXPECT_TRUE(gems->notificationContainer->activeNotification);
  const int before = Held(CurrencyType::Gems);

  // The placement is the right one, but the slot has no request pending, so the reward must be
  // ignored. The same call pays 5 gems after the press.
  ads->HandleReward("RV_ShopFreeGems");  // a reward nobody here asked for
  EXPECT_EQ(Held(CurrencyType::Gems), before);

  gems->button->Press();
  ASSERT_EQ(requests, std::vector<std::string>{"RV_ShopFreeGems"});
  ads->HandleReward("RV_ShopFreeGems");
  EXPECT_EQ(Held(CurrencyType::Gems), before + 5);
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(0), 1);
  EXPECT_FALSE(Prefs::IsDirty());
  EXPECT_FALSE(gems->button->interactable()) << "inert for a moment after the reward";
  // The step goes slightly past the delay, so the check doesn't depend on landing exactly on its
  // end.
  world.Step(DailyOfferOption::kVideoRewardDelay + 0.05);
  EXPECT_TRUE(gems->button->interactable());
  // One of the two steps is used, so the label drops from 2 left to 1 left.
  EXPECT_EQ(gems->priceTxt->text, "Free (1 left)");

  service->available = false;
  // Changing the fake's flag announces nothing, so the test raises the notice itself to make the
  // slot look again.
  AdsManager::OnVideoUnavailable.Invoke();
  EXPECT_EQ(gems->priceTxt->text, "Unavailable");
}

// An item priced in a video is paid by watching first: the press asks for the video and nothing
// is given until its reward comes.
TEST_F(DailyOfferOptionTest, AnItemForAVideoAsksForTheVideoBeforeItIsGiven) {
  std::vector<std::string> requests;
  auto owned = std::make_unique<FakeVideoService>();
  owned->requests = &requests;
  owned->available = true;
  AdsManager::SetService(std::move(owned));
  DailyOfferOptionScriptable& offer = AddOffer("video_sword", OfferType::item, {Video("RV_ShopSword")});
  offer.item = sword;
  DailyOfferOption* slot = SlotWith(offer);
  slot->button->Press();
  EXPECT_EQ(requests, std::vector<std::string>{"RV_ShopSword"});
  EXPECT_TRUE(playerData->inventory().empty()) << "nothing before the video is watched";
  AdsManager::Instance()->HandleReward("RV_ShopSword");
  EXPECT_EQ(playerData->inventory().size(), 1u);
  // The day's count rises with the reward rather than with the press, so a video that is never
  // finished doesn't use up the step.
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 1);
}

}  // namespace
