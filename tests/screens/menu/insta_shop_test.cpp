/*
 * Checks the quick shops at two levels: single InstaShop objects wired by hand, then the full set
 * of panels made by BuildInstaShops. A shop registers itself for its currency when it first wakes,
 * hides, and is from then on opened and closed through the lookup by currency. The registry, the
 * persistent scene and the time scale are shared beyond one object, which is why duplicates, scene
 * loads and a paused battle each have a test. Panel animations are stepped in simulated real time,
 * so they must finish even at time scale 0.
 */
#include "screens/menu/insta_shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/content_database.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/end_game_prefab.h"
#include "screens/menu/buy_currency.h"
#include "screens/menu/currency_offer.h"
#include "screens/menu/insta_shop_prefab.h"
#include "screens/menu/quick_shop_canvas.h"
#include "skills/card_selection_prefab.h"
#include "skills/revive_prefabs.h"
#include "toolkit/time_manager.h"

namespace {

using platform::GameObject;
using platform::Transform;
using wktest::LogCapture;
using wktest::MakeManager;

// The trade is filled by position, so the order here must match the order of its fields; swapping
// two fields of the same type would still compile.
QuickShopItemData Ware(QuickShopItemData::Kind kind, CurrencyType cost, int costAmount, CurrencyType received,
                       int receivedAmount) {
  QuickShopItemData item;
  item.kind = kind;
  item.trade = {cost, costAmount, received, receivedAmount};
  return item;
}

// The shipped kinds of shop in small: gold for gems, gems for money or a video, tickets for gems.
std::vector<QuickShopData> Shops() {
  using Kind = QuickShopItemData::Kind;
  QuickShopData gold{CurrencyType::Gold, "Need gold?", {}};
  gold.items = {Ware(Kind::exchange, CurrencyType::Gems, 20, CurrencyType::Gold, 200),
                Ware(Kind::exchange, CurrencyType::Gems, 50, CurrencyType::Gold, 550)};
  QuickShopData gems{CurrencyType::Gems, "Need gems?", {}};
  // A video or a money purchase has a cost amount of 0 and is identified by its placement or
  // product name instead.
  QuickShopItemData video = Ware(Kind::offer, CurrencyType::RewardedVideo, 0, CurrencyType::Gems, 5);
  video.rvPlacementName = "RV_QuickShopGems";
  QuickShopItemData pack = Ware(Kind::offer, CurrencyType::RealIAPCurrency, 0, CurrencyType::Gems, 100);
  pack.iapName = "gems_handful";
  gems.items = {video, pack};
  QuickShopData tickets{CurrencyType::BossModeTicket, "Hunt tickets", {}};
  tickets.items = {Ware(Kind::offer, CurrencyType::Gems, 30, CurrencyType::BossModeTicket, 1)};
  return {gold, gems, tickets};
}

class InstaShopTest : public wktest::BattleTest {
 protected:
  // The time scale is static and some tests leave it at 0, so it is reset before the base class
  // tears down.
  void TearDown() override {
    platform::Time::timeScale = 1;
    BattleTest::TearDown();
  }

  // A shop with a panel under it, wired while inactive and then woken, as the builder does.
  InstaShop* MakeShop(CurrencyType currency, const char* name = "Shop") {
    GameObject* go = GameObject::Create(name);
    // Kept inactive so that adding the component does not wake it: waking registers the shop under
    // its currency, which has to be set first.
    go->SetActive(false);
    auto* shop = go->AddComponent<InstaShop>();
    shop->currencyType = currency;
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(go->transform(), false);
    shop->panelObject = panel;
    // Wakes the shop, which registers and hides itself again. For a currency already taken, the
    // pointer returned belongs to an object about to be destroyed.
    go->SetActive(true);
    return shop;
  }
  static float Scale(InstaShop* shop) { return shop->panelObject->transform()->localScale().x; }
};

TEST_F(InstaShopTest, RegisteringHidesTheShopAndASecondOneForTheSameCurrencyDestroysItself) {
  InstaShop* first = MakeShop(CurrencyType::Gems, "First");
  EXPECT_TRUE(first->initialized);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "a registered shop waits hidden";
  EXPECT_FALSE(first->panelObject->activeSelf());
  // Registration moves the shop out of the current scene, so a scene load does not take it away.
  EXPECT_EQ(first->gameObject()->scene(), &platform::SceneManager::PersistentScene());

  LogCapture log;
  InstaShop* second = MakeShop(CurrencyType::Gems, "Second");
  EXPECT_TRUE(log.Contains("InstaShop for Gems already exists!", platform::LogType::Log));
  // Destruction is pending until the frame below, so the duplicate can still be read here but must
  // not be touched after that step.
  EXPECT_TRUE(second->IsDestroyPending());
  EXPECT_FALSE(second->initialized);
  world.StepFrame();
  EXPECT_EQ(InstaShop::GetShop(CurrencyType::Gems), first);
  // Another currency is a shop of its own.
  InstaShop* gold = MakeShop(CurrencyType::Gold, "Gold");
  EXPECT_EQ(InstaShop::GetShop(CurrencyType::Gold), gold);
}

TEST_F(InstaShopTest, OpenShopFindsAShopThatWasNeverActiveAndOpensIt) {
  GameObject* go = GameObject::Create("Tickets");
  // The object is never activated by the test, so the shop has not registered itself and the
  // lookup must search inactive objects too.
  go->SetActive(false);
  auto* shop = go->AddComponent<InstaShop>();
  shop->currencyType = CurrencyType::BossModeTicket;
  GameObject* panel = GameObject::Create("Panel");
  panel->transform()->SetParent(go->transform(), false);
  shop->panelObject = panel;

  LogCapture log;
  // Opening activates the object and so triggers its first wake, which normally hides a shop.
  // Opening has to win over that, and registration must still take place.
  InstaShop::OpenShop(CurrencyType::BossModeTicket);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_TRUE(go->activeSelf()) << "its first wake must not hide the shop being opened";
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(shop->initialized);
  EXPECT_EQ(InstaShop::GetShop(CurrencyType::BossModeTicket), shop);
}

TEST_F(InstaShopTest, WithoutAShopTheLookupNamesTheCurrency) {
  LogCapture log;
  EXPECT_EQ(InstaShop::GetShop(CurrencyType::SilverKey), nullptr);
  EXPECT_TRUE(log.ContainsError("No shop found for currency type SilverKey"));
  EXPECT_FALSE(InstaShop::HasShop(CurrencyType::SilverKey));
  InstaShop::OpenShop(CurrencyType::SilverKey);  // nothing to open: logged, no crash
  // The total covers all three calls: one error from GetShop, checked above, and two more from
  // HasShop and OpenShop together.
  EXPECT_EQ(log.Count(platform::LogType::Error), 3u);
}

TEST_F(InstaShopTest, ThePanelPopsInAndOutOnRealTimeWhileTheGameIsPaused) {
  InstaShop* shop = MakeShop(CurrencyType::Gold);
  platform::Time::timeScale = 0;  // a paused battle
  shop->OpenPanel();
  // The scale drops to 0 within OpenPanel itself, so the panel never flashes at full size before
  // the first frame.
  EXPECT_FLOAT_EQ(Scale(shop), 0);
  float largest = 0;
  // 27 frames making 0.3 s means 90 frames a second. The largest scale is sampled on each frame
  // because the overshoot is gone by the end.
  for (int frame = 0; frame < 27; ++frame) {  // 0.3 s
    world.StepFrame();
    largest = std::max(largest, Scale(shop));
  }
  EXPECT_GT(largest, 1.0f) << "eases out past full size and back";
  // Two frames of margin for the animation to settle on exactly 1.
  world.StepFrames(2);
  EXPECT_FLOAT_EQ(Scale(shop), 1);

  shop->ClosePanel();
  EXPECT_FALSE(shop->IsOpen());
  // 0.2 s falls inside the pop-out and 0.35 s after it; the objects are deactivated when the
  // animation ends, not when the close begins.
  world.Step(0.2);
  EXPECT_TRUE(shop->gameObject()->activeSelf()) << "still popping out";
  EXPECT_LT(Scale(shop), 1.0f);
  world.Step(0.15);
  EXPECT_FALSE(shop->gameObject()->activeSelf());
  EXPECT_FALSE(shop->panelObject->activeSelf());
}

TEST_F(InstaShopTest, OpeningWhileItPopsOutShowsItAgain) {
  InstaShop* shop = MakeShop(CurrencyType::Gold);
  shop->OpenPanel();
  world.Step(0.4);
  shop->ClosePanel();
  // Reopened 0.1 s into the pop-out. The 0.4 s that follow run past the moment the pop-out would
  // have ended, so a leftover hide would be caught.
  world.Step(0.1);
  shop->OpenPanel();
  world.Step(0.4);
  EXPECT_TRUE(shop->gameObject()->activeSelf()) << "the pop-out's end must not hide the reopened shop";
  EXPECT_FLOAT_EQ(Scale(shop), 1);
  // Counts the calls that open the panel; the close in between does not reset it.
  EXPECT_EQ(shop->openCount, 2);
}

class QuickShopsTest : public InstaShopTest {
 protected:
  // The managers come first because the tiles read the wallet when they wake.
  QuickShopCanvas* Build() {
    CreateManagers();
    return wardkeep::BuildInstaShops(Shops());
  }
};

TEST_F(QuickShopsTest, OnePanelPerCurrencyOnACanvasOfTheirOwnThatSurvivesSceneLoads) {
  QuickShopCanvas* canvas = Build();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetComponent<platform::Canvas>()->sortingOrder, 58);
  for (CurrencyType c : {CurrencyType::Gold, CurrencyType::Gems, CurrencyType::BossModeTicket}) {
    InstaShop* shop = InstaShop::GetShop(c);
    ASSERT_NE(shop, nullptr) << PlayerData::CurrencyName(c);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    // All panels hang under one canvas, so keeping that root alive keeps every shop.
    EXPECT_TRUE(shop->transform()->IsChildOf(canvas->transform()));
  }

  platform::SceneManager::RegisterScene("QuickShopsOther", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("QuickShopsOther");
  // The canvas pointer from before the load is used again below, which holds only if the object
  // survived it.
  world.StepFrame();
  InstaShop::OpenShop(CurrencyType::Gold);
  InstaShop* gold = InstaShop::GetShop(CurrencyType::Gold);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->transform()->root(), canvas->transform());
  world.Step(0.35);
  EXPECT_TRUE(gold->panelObject->activeInHierarchy());
  // The tiles woke with the panel and read the wallet.
  auto exchanges = gold->GetComponentsInChildren<BuyCurrency>();
  // The gold shop was given two exchange wares, the first costing 20 gems, and the label must show
  // that price.
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0]->priceLabel->text, "<sprite=1>20");

  LogCapture log;
  // A second build must refuse: it returns null with one warning and leaves one canvas, with
  // inactive objects counted as well.
  EXPECT_EQ(wardkeep::BuildInstaShops(Shops()), nullptr);
  EXPECT_EQ(log.Count(platform::LogType::Warning), 1u);
  EXPECT_EQ(platform::SceneManager::FindObjectsOfType<QuickShopCanvas>(true).size(), 1u);
}

TEST_F(QuickShopsTest, TheCloseButtonAndATapBesideThePanelCloseTheShop) {
  Build();
  InstaShop* gems = InstaShop::GetShop(CurrencyType::Gems);
  // The shop is reopened on each pass because the pass before closed it. The paths are relative to
  // the shop's own object, so the child names matter.
  for (const char* path : {"Panel/Close", "Dim"}) {
    InstaShop::OpenShop(CurrencyType::Gems);
    world.Step(0.35);
    Transform* t = gems->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->gameObject()->GetComponent<platform::Button>()->Press();
    world.Step(0.35);
    EXPECT_FALSE(gems->gameObject()->activeSelf()) << path;
  }
}

TEST_F(QuickShopsTest, AQuickShopOpenedOverAPausedBattleDrawsAboveItAndClosesOnRealTime) {
  StartQuietBattle();
  Build();
  com::Velmo::Tools::TimeManager::AddReasonForPause("Revive");
  // The pause reason takes effect on the time scale by the next frame, which the ASSERT below
  // relies on.
  world.StepFrame();
  ASSERT_EQ(platform::Time::timeScale, 0);
  InstaShop::OpenShop(CurrencyType::Gems);
  InstaShop* gems = InstaShop::GetShop(CurrencyType::Gems);
  world.Step(0.35);
  EXPECT_FLOAT_EQ(gems->panelTransform->localScale().x, 1);
  // Drawn over the battle's HUD and its pop-up screens.
  auto* own = gems->transform()->root()->gameObject()->GetComponent<platform::Canvas>();
  std::vector<platform::Canvas*> sorted = platform::Canvas::SortedRootCanvases();
  // Gives the position in drawing order, where a later canvas lies on top. A canvas that is not in
  // the list yields the list's size, so hud is checked for null before use.
  auto at = [&sorted](const platform::Canvas* c) {
    return std::find(sorted.begin(), sorted.end(), c) - sorted.begin();
  };
  platform::Canvas* hud = nullptr;
  for (platform::Canvas* c : sorted)
    if (c->gameObject()->name == "BattleHUD") hud = c;
  ASSERT_NE(hud, nullptr);
  EXPECT_LT(at(hud), at(own));
  // The pop-up screens are compared by their sorting-order constants, so they need not be open for
  // this check.
  for (int screen :
       {skills::kCardScreenSortingOrder, skills::kReviveScreenSortingOrder, wardkeep::kEndScreenSortingOrder})
    EXPECT_LT(screen, own->sortingOrder);
  gems->ClosePanel();
  world.Step(0.35);
  EXPECT_FALSE(gems->gameObject()->activeSelf());
  EXPECT_EQ(platform::Time::timeScale, 0) << "the quick shop never unpauses the battle";
}

}  // namespace
