/*
 * Checks the whole talents page: two lines of sockets, prices, badges, the popup, buying, and
 * scrolling to the next socket. Build sets up the managers, bought counts and gold before the page
 * and then steps one frame; tests change counts or gold, open popups or press buttons, and read
 * the sockets. One count per line records what is bought, so a socket is bought when its position
 * is below its line's count. A currency change or AssignSockets brings the sockets up to date, and
 * tests that set a count directly follow it with one of these.
 */
#include "screens/menu/talents_tab.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "content/talent_data.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/audio/haptics.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/menu/battle_page_prefab.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/notification_owner.h"
#include "screens/menu/talent_ui.h"
#include "screens/menu/talents_page_prefab.h"
#include "screens/ui_build.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::RectTransform;

// Looks at the whole chain of parents, so an active object under a hidden one counts as not shown,
// and so does a null.
bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }

// The talents page built the way the menu builds it, over lines made in the test: 12 small
// entries (four kinds, so some repeat) and 4 big ones, with the bought counts and the gold given.
class TalentsPageTest : public BattleTest {
 protected:
  TalentData& AddTalent(const std::string& name) {
    TalentData& t = records.emplace_back();
    t.talentName = name;
    // The two descriptions differ in their last word, which lets the popup test tell a talent's
    // first level from a later one.
    t.talentDescriptionOnFirstLevel = name + " first";
    t.talentDescription = name + " more";
    t.talentEffect = TalentEffect::Health;
    t.valuePerLevel = 1;
    return t;
  }

  TalentsTab* Build(int small, int big, int gold, int smallCount = 12, int bigCount = 4) {
    content.AddWorld(3);
    CreateManagers();
    // A braced list is evaluated from left to right, so the four small kinds become records 0 to 3
    // and the first big talent record 4. The castle test relies on that index.
    const TalentData* kinds[4] = {&AddTalent("Walls"), &AddTalent("Steel"), &AddTalent("Plating"), &AddTalent("Herbs")};
    talents->smallTalents.clear();
    talents->bigTalents.clear();
    // The kinds repeat after four: sockets 0, 4 and 8 are all Walls, so socket 4 is that talent's
    // second level.
    for (int i = 0; i < smallCount; ++i) talents->smallTalents.push_back(kinds[i % 4]);
    for (int i = 0; i < bigCount; ++i) talents->bigTalents.push_back(&AddTalent("Big " + std::to_string(i)));
    talents->SetSmallTalentsUnlocked(small);
    talents->SetBigTalentsUnlocked(big);
    SetGold(gold);
    // Made so that a buy without enough gold has a shop to open; its openCount tells the tests
    // whether that happened.
    goldShop = MakeManager<InstaShop>("GoldShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gold; });

    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    page = wardkeep::AddRect("TalentsPage", canvas->transform(), {540, 950}, {1080, 1500});
    RectTransform* overlays = wardkeep::AddStretchedRect("Overlays", canvas->transform());
    tab = wardkeep::BuildTalentsPage(page, overlays);
    // One frame lets the new page finish starting before a test reads it.
    world.StepFrame();
    return tab;
  }
  // Tests that also change the bought counts do that first, because the currency change made here
  // is what refreshes the sockets.
  void SetGold(int amount) {
    playerData->RemoveCurrency(CurrencyType::Gold, playerData->GetCurrencyAmount(CurrencyType::Gold));
    playerData->AddCurrency(CurrencyType::Gold, amount);
  }
  int Gold() const { return playerData->GetCurrencyAmount(CurrencyType::Gold); }
  // An index outside the line makes at() throw, so a wrong case fails instead of reading stray
  // memory.
  TalentUI* Small(int n) const { return tab->smallTalentSockets.at(static_cast<size_t>(n)); }
  TalentUI* Big(int n) const { return tab->bigTalentSockets.at(static_cast<size_t>(n)); }
  TalentUI* Socket(bool big, int n) const { return big ? Big(n) : Small(n); }
  bool PopupShown() const { return tab->popup->activeSelf(); }
  static float LowerEdge(const TalentUI* socket) {
    return static_cast<const RectTransform*>(socket->transform())->WorldRect().yMin();
  }
  // The height on the screen, as a share of the screen's height, at or below which the scroll
  // tests expect the lower edge of the next socket.
  static float Line() { return TalentsTab::kScrollLine * static_cast<float>(platform::Screen::height); }

  // A deque, because adding at its end leaves references to earlier elements valid. The talent
  // lines keep pointers to these records, which a growing vector could move.
  std::deque<TalentData> records;
  InstaShop* goldShop = nullptr;
  RectTransform* page = nullptr;
  TalentsTab* tab = nullptr;
};

TEST_F(TalentsPageTest, EverySocketOfBothLinesIsBuiltAndKnowsItsPlace) {
  Build(0, 0, 0);
  ASSERT_EQ(tab->smallTalentSockets.size(), 12u);
  ASSERT_EQ(tab->bigTalentSockets.size(), 4u);
  for (int n = 0; n < 12; ++n) {
    EXPECT_EQ(Small(n)->position, n);
    EXPECT_FALSE(Small(n)->bigLine);
    EXPECT_EQ(Small(n)->talentData, talents->smallTalents[static_cast<size_t>(n)]);
  }
  EXPECT_TRUE(Big(3)->bigLine);
  // The path climbs: each socket of a line above the one before, big k level with small 4k.
  for (int n = 1; n < 12; ++n) EXPECT_GT(LowerEdge(Small(n)), LowerEdge(Small(n - 1))) << n;
  // Stops at big 2, level with small 8: big 3 would be level with small 12, and the small line
  // ends at 11.
  for (int k = 1; k < 3; ++k)
    EXPECT_NEAR(static_cast<const RectTransform*>(Big(k)->transform())->WorldRect().center().y,
                static_cast<const RectTransform*>(Small(4 * k)->transform())->WorldRect().center().y, 0.5f);
  EXPECT_EQ(Small(0)->Connector(), nullptr) << "the first socket of a line has no connector";
  ASSERT_NE(Small(1)->Connector(), nullptr);
  // Confirms that the object before small 1 is a plain connector and not small 0 itself.
  EXPECT_EQ(Small(1)->Connector()->GetComponent<TalentUI>(), nullptr);
}

// One expected socket state: s and b are the bought counts of the small and the big line, and n is
// the position on the line that big selects.
struct SocketCase {
  int s, b, gold;
  bool big;
  int n;
  bool hidden, bought;
  int cost;
  bool badge;
};

TEST_F(TalentsPageTest, SocketsFollowTheBoughtCountsAndTheGold) {
  Build(0, 0, 0);
  // The two lines hold each other back: small 1 needs the first big talent and small 5 the second,
  // while big 1 needs four small ones. Small prices start at 0, then 50, and grow by 30 from
  // there, so small 3 costs 110, small 4 costs 140 and small 5 costs 170.
  const SocketCase cases[] = {
      // S = 0, B = 0: small 0 free and buyable, small 1 hidden (not next), big 0 costs 50.
      {0, 0, 100, false, 0, false, false, 0, true},
      {0, 0, 100, false, 1, true, false, 50, false},
      {0, 0, 100, true, 0, false, false, 50, true},
      {0, 0, 100, true, 1, true, false, 230, false},
      // S = 1, B = 0: small 1 is next but waits for the first big talent; big 0 still buyable.
      {1, 0, 100, false, 1, true, false, 50, false},
      {1, 0, 100, true, 0, false, false, 50, true},
      // S = 1, B = 1: small 1 costs 50; big 1 waits for four small talents.
      {1, 1, 100, false, 0, false, true, 0, false},
      {1, 1, 100, false, 1, false, false, 50, true},
      {1, 1, 100, true, 0, false, true, 50, false},
      {1, 1, 100, true, 1, true, false, 230, false},
      // S = 4, B = 1: small 4 buyable, small 5 hidden (not next), big 1 costs 230.
      // S = 5, B = 1: small 5 is next but waits for a second big talent.
      {4, 1, 150, false, 3, false, true, 110, false},
      {4, 1, 150, false, 4, false, false, 140, true},
      {4, 1, 150, false, 5, true, false, 170, false},
      {4, 1, 150, true, 1, false, false, 230, false},
      {4, 1, 150, true, 2, true, false, 360, false},
      {5, 1, 500, false, 5, true, false, 170, false},
      {5, 1, 500, true, 1, false, false, 230, true},
  };
  for (const SocketCase& c : cases) {
    talents->SetSmallTalentsUnlocked(c.s);
    talents->SetBigTalentsUnlocked(c.b);
    SetGold(c.gold);  // a currency change refreshes the sockets
    const TalentUI* socket = Socket(c.big, c.n);
    const std::string where =
        "S=" + std::to_string(c.s) + " B=" + std::to_string(c.b) + (c.big ? " big " : " small ") + std::to_string(c.n);
    EXPECT_EQ(socket->hidden, c.hidden) << where;
    EXPECT_EQ(socket->unlocked, c.bought) << where;
    EXPECT_EQ(socket->upgradeCost, c.cost) << where;
    EXPECT_EQ(socket->notification->activeNotification, c.badge) << where;
    EXPECT_EQ(Shown(socket->hiddenImg), c.hidden && !c.bought) << where;
    EXPECT_EQ(Shown(socket->unlockedCheckmark), c.bought) << where;
    EXPECT_EQ(socket->border->color(), c.bought ? TalentUI::kBoughtBorder : TalentUI::kLockedBorder) << where;
    EXPECT_FLOAT_EQ(socket->fill->fillAmount(), c.bought ? 1.0f : 0.0f) << where;
    if (!c.bought) {
      // A hidden socket keeps its locked picture but makes it fully transparent, so the colour is
      // checked and not whether the object is active.
      EXPECT_FLOAT_EQ(socket->imageLocked->color().a, c.hidden ? 0.0f : 1.0f) << where;
    }
  }
}

// Built once with the badge gathered by an owner over the page, as the bottom bar's button does.
TEST_F(TalentsPageTest, BadgesFollowTheGoldAndReachTheBarButton) {
  Build(1, 1, 40);
  GameObject* barBadge = GameObject::Create("BarBadge");
  GameObject* ownerObject = GameObject::Create("Owner");
  // The owner collects the badges when its object becomes active, so both fields have to be set
  // before that. 12 small and 4 big sockets make the 16 expected.
  ownerObject->SetActive(false);
  auto* owner = ownerObject->AddComponent<NotificationOwner>();
  owner->notificationObj = barBadge;
  owner->notificationsParent = page->gameObject();
  ownerObject->SetActive(true);
  EXPECT_EQ(owner->notifications.size(), 16u) << "one badge per socket, found under the page";
  EXPECT_FALSE(Small(1)->notification->activeNotification) << "40 gold, small 1 costs 50";
  EXPECT_FALSE(barBadge->activeSelf());

  // 40 and 10 make exactly the 50 that small 1 costs.
  playerData->AddCurrency(CurrencyType::Gold, 10);
  EXPECT_TRUE(Small(1)->notification->activeNotification);
  EXPECT_TRUE(Shown(Small(1)->notification->notificationObj));
  EXPECT_TRUE(barBadge->activeSelf());
  // Any currency's change refreshes them.
  talents->SetSmallTalentsUnlocked(2);
  // Gems leave the gold at 50: small 1 now counts as bought, and small 2 is out of reach, so the
  // bar's badge goes out.
  playerData->AddCurrency(CurrencyType::Gems, 1);
  EXPECT_FALSE(Small(1)->notification->activeNotification) << "bought now";
  EXPECT_FALSE(barBadge->activeSelf()) << "small 2 costs 80";

  // After a buy, the next socket's badge reaches the bar once the page is refreshed.
  playerData->AddCurrency(CurrencyType::Gold, 150);
  // The wallet now holds 200, enough for small 2 at 80.
  EXPECT_TRUE(barBadge->activeSelf());
  tab->ShowPopup(Small(2));
  tab->popupUpgradeButton->Press();
  // 200 less 80 leaves 120. That would pay for small 3, but its socket stays hidden until the
  // delayed refresh, so the bar has no badge to show in between.
  EXPECT_EQ(Gold(), 120);
  EXPECT_FALSE(barBadge->activeSelf()) << "small 3 (110) is not shown yet";
  world.Step(TalentsTab::kRefreshDelay + 0.1);
  EXPECT_TRUE(Small(3)->notification->activeNotification);
  EXPECT_TRUE(barBadge->activeSelf());
}

TEST_F(TalentsPageTest, SocketsPastTheEndOfALineAreDisabledWithTheirConnectors) {
  Build(0, 0, 0);
  // The lines are shortened behind the page. It keeps all 12 and 4 sockets and has to switch off
  // those that no longer have an entry.
  talents->smallTalents.resize(3);
  talents->bigTalents.resize(1);
  tab->AssignSockets();
  for (int n = 0; n < 12; ++n) {
    EXPECT_EQ(Small(n)->gameObject()->activeSelf(), n < 3) << n;
    if (n > 0) {
      EXPECT_EQ(Small(n)->Connector()->activeSelf(), n < 3) << n;
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Big(k)->gameObject()->activeSelf(), k < 1) << k;
  // Lines that grow again bring their sockets back.
  talents->smallTalents.resize(5, talents->smallTalents[0]);
  // The two new entries were filled with the first talent's pointer; a plain resize would have
  // added null ones.
  tab->AssignSockets();
  EXPECT_TRUE(Small(4)->gameObject()->activeSelf());
  EXPECT_TRUE(Small(4)->Connector()->activeSelf());
  EXPECT_FALSE(Small(5)->gameObject()->activeSelf());
}

// firstLevel says whether the socket is the first on its line with that talent. It does not depend
// on what is bought.
struct PopupCase {
  int s, b;
  bool big;
  int n;
  const char* text;
  const char* cost;
  bool buyButton, boughtLabel, firstLevel;
};

TEST_F(TalentsPageTest, ThePopupDescribesTheSocket) {
  // Small line: Walls, Steel, Plating, Herbs, Walls, ... (the fifth socket is Walls' second level).
  const PopupCase cases[] = {
      {0, 0, false, 0, "Walls first", "Free", true, false, true},
      {0, 0, false, 1, "Unlock previous talents first", "<sprite=0>50", false, false, true},
      {0, 0, true, 0, "Big 0 first", "<sprite=0>50", true, false, true},
      {4, 1, false, 4, "Walls more", "<sprite=0>140", true, false, false},
      {4, 1, false, 0, "Walls first", "Free", false, true, true},
      {4, 1, false, 5, "Unlock previous talents first", "<sprite=0>170", false, false, false},
  };
  Build(0, 0, 1000);
  for (const PopupCase& c : cases) {
    talents->SetSmallTalentsUnlocked(c.s);
    talents->SetBigTalentsUnlocked(c.b);
    // The counts were set directly, so the sockets have to be brought up to date before the popup
    // reads one.
    tab->AssignSockets();
    TalentUI* socket = Socket(c.big, c.n);
    // The previous case's popup is still open, so this also covers moving it straight from one
    // socket to another.
    tab->ShowPopup(socket);
    const std::string where = (c.big ? "big " : "small ") + std::to_string(c.n);
    EXPECT_EQ(tab->selectedTalent, socket) << where;
    EXPECT_TRUE(PopupShown()) << where;
    EXPECT_EQ(tab->popupText->text, c.text) << where;
    EXPECT_EQ(tab->upgradeCostText->text, c.cost) << where;
    EXPECT_EQ(tab->popupUpgradeButton->gameObject()->activeSelf(), c.buyButton) << where;
    EXPECT_EQ(tab->popupUnlockedLabel->activeSelf(), c.boughtLabel) << where;
    EXPECT_EQ(tab->IsFirstLevelOfTalent(socket), c.firstLevel) << where;
  }
}

TEST_F(TalentsPageTest, ThePopupPopsInOnTopOfItsSocketAndCloses) {
  Build(1, 1, 0);
  TalentUI* socket = Big(0);
  tab->ShowPopup(socket);
  // Read before a frame has run, so this is the value the tween starts from.
  EXPECT_FLOAT_EQ(tab->popupRect->localScale().x, 0.0f) << "it pops in from nothing";
  const platform::Rect r = static_cast<const RectTransform*>(socket->transform())->WorldRect();
  EXPECT_NEAR(tab->popupRect->position().y, r.yMax(), 0.5f) << "raised by half the socket's height";
  world.Step(TalentsTab::kPopupTweenDuration + 0.05);
  EXPECT_NEAR(tab->popupRect->localScale().x, 1.0f, 1e-4f);
  // The popup stays whole on the page: a socket near the edge gets it shifted, its arrow still on it.
  const platform::Rect popupRect = tab->popupRect->WorldRect();
  const platform::Rect pageRect = page->WorldRect();
  EXPECT_LE(popupRect.xMax(), pageRect.xMax() + 0.5f);
  EXPECT_GE(popupRect.xMin(), pageRect.xMin() - 0.5f);

  // Pressing the same socket again closes it; the selection clears at once, the popup after its tween.
  socket->border->GetComponent<platform::Button>()->Press();
  EXPECT_EQ(tab->selectedTalent, nullptr);
  EXPECT_TRUE(PopupShown());
  world.Step(TalentsTab::kPopupTweenDuration + 0.05);
  EXPECT_FALSE(PopupShown());
  // A socket's press opens its popup.
  Small(1)->border->GetComponent<platform::Button>()->Press();
  EXPECT_EQ(tab->selectedTalent, Small(1));
  EXPECT_TRUE(PopupShown());
}

TEST_F(TalentsPageTest, ThePopupHangsUnderASocketTooHighForItOnThePage) {
  Build(5, 2, 0);
  // At the bottom of the list small 5 sits high in the view, which leaves too little room above it
  // for the popup.
  tab->scrollRect->SetVerticalNormalizedPosition(0);
  TalentUI* socket = Small(5);  // near the top of the view at the bottom of the list
  tab->ShowPopup(socket);
  const platform::Rect r = static_cast<const RectTransform*>(socket->transform())->WorldRect();
  EXPECT_NEAR(tab->popupRect->position().y, r.yMin(), 0.5f);
  // The position of a rect is that of its pivot. With the pivot at the top edge, placing it on the
  // socket's lower edge makes the popup hang down from there.
  EXPECT_FLOAT_EQ(tab->popupRect->pivot().y, 1.0f);
  world.Step(TalentsTab::kPopupTweenDuration + 0.05);
  EXPECT_LE(tab->popupRect->WorldRect().yMax(), r.yMin() + 0.5f) << "all of it under the socket";
  EXPECT_GE(tab->popupRect->WorldRect().yMin(), page->WorldRect().yMin());
  // Back over a low socket, it stands over it again.
  tab->ShowPopup(Small(4));
  const platform::Rect low = static_cast<const RectTransform*>(Small(4)->transform())->WorldRect();
  EXPECT_NEAR(tab->popupRect->position().y, low.yMax(), 0.5f);
}

TEST_F(TalentsPageTest, BuyingWithTooLittleGoldChangesNothingAndOpensTheGoldShop) {
  Build(1, 1, 30);
  tab->ShowPopup(Small(1));
  // Small 1 costs 50 and the wallet holds 30, so the press has to end in the gold shop without
  // touching counts, gold or animation.
  tab->popupUpgradeButton->Press();
  EXPECT_EQ(talents->SmallTalentsUnlocked(), 1);
  EXPECT_EQ(talents->BigTalentsUnlocked(), 1);
  EXPECT_EQ(Gold(), 30);
  EXPECT_EQ(goldShop->openCount, 1);
  EXPECT_EQ(tab->socketBeingAnimated, nullptr);
  EXPECT_TRUE(PopupShown()) << "the popup stays for when the gold comes";
  // The socket still follows the wallet.
  playerData->AddCurrency(CurrencyType::Gold, 20);
  // 30 and 20 make exactly the price.
  EXPECT_TRUE(Small(1)->notification->activeNotification);
}

TEST_F(TalentsPageTest, ABuySpendsTheGoldCountsItAndRefreshesTheSocketAfterItsAnimation) {
  Build(1, 1, 100);
  tab->ShowPopup(Small(1));
  world.Step(0.3);
  // Both recorders are emptied after the popup has been opened, so what they hold below comes from
  // the buy.
  platform::Haptics::ClearRequests();
  platform::Audio::Recorder().Clear();
  tab->popupUpgradeButton->Press();
  int sounds = 0;
  // Counted by clip name, so that another sound played by the same press would not disturb the
  // result.
  for (const auto& r : platform::Audio::Recorder().requests) sounds += r.clipName == "reward_item";
  EXPECT_EQ(sounds, 1);
  // The count and the gold change with the press itself, before a frame has run. The animation and
  // the refresh that follow are display alone, so leaving the page half way loses nothing.
  EXPECT_EQ(talents->SmallTalentsUnlocked(), 2);
  EXPECT_EQ(talents->BigTalentsUnlocked(), 1);
  EXPECT_EQ(Gold(), 50);
  EXPECT_EQ(goldShop->openCount, 0);
  EXPECT_EQ(tab->socketBeingAnimated, Small(1));
  ASSERT_EQ(platform::Haptics::Requests().size(), 1u);
  EXPECT_EQ(platform::Haptics::Requests()[0].kind, platform::HapticRequest::Kind::Constant);
  EXPECT_FLOAT_EQ(platform::Haptics::Requests()[0].intensity, 1.0f);
  EXPECT_FLOAT_EQ(platform::Haptics::Requests()[0].sharpness, 0.0f);
  EXPECT_FLOAT_EQ(platform::Haptics::Requests()[0].duration, 0.8f);

  // Times add up from the buy: at 0.4 s the 0.8 s fill is about half done, with wide bounds around
  // it; at 0.9 s it is over, but the sockets still hold their old state; by 1.4 s the delayed
  // refresh has run.
  world.Step(0.4);
  EXPECT_FALSE(PopupShown());
  EXPECT_GT(Small(1)->fill->fillAmount(), 0.2f) << "the colour picture fills in";
  EXPECT_LT(Small(1)->fill->fillAmount(), 0.9f);
  world.Step(0.5);
  EXPECT_FLOAT_EQ(Small(1)->fill->fillAmount(), 1.0f);
  EXPECT_EQ(Small(1)->border->color(), TalentUI::kBoughtBorder);
  EXPECT_FALSE(Small(1)->unlocked) << "the page is refreshed once the animation is over";
  EXPECT_TRUE(Small(2)->hidden);
  world.Step(0.5);  // 1.4 s after the buy
  EXPECT_EQ(tab->socketBeingAnimated, nullptr);
  EXPECT_TRUE(Small(1)->unlocked);
  EXPECT_TRUE(Shown(Small(1)->unlockedCheckmark));
  EXPECT_FALSE(Small(2)->hidden);
  EXPECT_EQ(Small(2)->upgradeCost, 80);
}

TEST_F(TalentsPageTest, ABuyIsShownAtOnceWhenThePageIsLeftDuringItsAnimation) {
  Build(1, 0, 100);
  // One small talent is bought and no big one, so small 1 is the next of its line but is held
  // back.
  EXPECT_TRUE(Small(1)->hidden);
  tab->ShowPopup(Big(0));
  tab->popupUpgradeButton->Press();
  EXPECT_EQ(talents->BigTalentsUnlocked(), 1);
  // No frame has passed since the press, so the delayed refresh cannot have run. Hiding the page
  // has to end the animation, refresh the sockets and close the popup itself.
  page->gameObject()->SetActive(false);
  EXPECT_EQ(tab->socketBeingAnimated, nullptr);
  EXPECT_TRUE(Big(0)->unlocked);
  EXPECT_FALSE(Small(1)->hidden) << "the first big talent opens the next small ones";
  EXPECT_FALSE(PopupShown());
}

// Makes an empty SVG picture in memory, so the castle test needs no image files. The width tells
// the pictures apart.
std::shared_ptr<platform::Sprite> Picture(const std::string& name, int width) {
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                          "\" height=\"70\" viewBox=\"0 0 " + std::to_string(width) + " 70\"></svg>";
  std::vector<std::byte> bytes;
  for (char ch : svg) bytes.push_back(static_cast<std::byte>(ch));
  return platform::Sprite::FromBytes(name, std::move(bytes), true);
}

TEST_F(TalentsPageTest, ABigTalentRefreshesTheBattlePagesCastle) {
  Build(0, 0, 100);
  records[4].talentEffect = TalentEffect::CastleSize;  // the first big entry
  records[4].valuePerLevel = 1;
  RectTransform* battlePage = wardkeep::AddRect("BattlePage", page->parent(), {540, 950}, {1080, 1500});
  BattleTab* battle = wardkeep::BuildBattlePage(battlePage, nullptr);
  world.StepFrame();
  // With no big talent bought the castle shows picture 1, and the CastleSize talent with its value
  // of 1 moves it on to picture 2.
  battle->castleSprites = {Picture("c0", 140), Picture("c1", 280), Picture("c2", 350)};
  battle->UpdateCastleImage();
  ASSERT_EQ(battle->castleImage->sprite, battle->castleSprites[1]);
  // While inactive, the battle page cannot catch up in a frame of its own, so the new castle has
  // to be set by the buy.
  battlePage->gameObject()->SetActive(false);  // another page is shown

  tab->ShowPopup(Small(0));
  tab->popupUpgradeButton->Press();
  EXPECT_EQ(battle->castleImage->sprite, battle->castleSprites[1]) << "a small talent leaves it";
  // Lets the first buy finish its animation and refresh before the second begins.
  world.Step(TalentsTab::kRefreshDelay + 0.1);
  tab->ShowPopup(Big(0));
  tab->popupUpgradeButton->Press();
  EXPECT_EQ(talents->BigTalentsUnlocked(), 1);
  EXPECT_EQ(battle->castleImage->sprite, battle->castleSprites[2]);
}

TEST_F(TalentsPageTest, AStaleSelectionNeverBuysAnotherSocket) {
  Build(2, 1, 1000);
  LogCapture log;
  tab->ShowPopup(Small(1));  // already bought
  // Called directly, because the popup of a bought socket does not offer the buy button. With 1000
  // gold, price cannot be what stops it; the check that the socket is its line's next one has to.
  tab->UpgradeTalent();
  EXPECT_EQ(talents->SmallTalentsUnlocked(), 2);
  EXPECT_EQ(Gold(), 1000);
  EXPECT_TRUE(log.ContainsError("TalentsTab: the selected socket is not its line's next talent"));
  // Clears the selection at once, without the closing tween, so the next call finds nothing
  // selected.
  tab->HidePopupInstant();
  tab->UpgradeTalent();  // nothing selected: nothing to do
  EXPECT_EQ(talents->SmallTalentsUnlocked(), 2);
}

struct NextCase {
  int s, b, gold;
  bool big;
  int n;
};

TEST_F(TalentsPageTest, TheNextSocketToUnlockWeighsPriceAndGold) {
  // With the next socket of both lines open, the big one wins as soon as the gold covers it, even
  // if the small one could be paid as well: at 230 gold big 1 is taken over small 4, at 200 it is
  // not. A hidden socket drops out, and then price and gold no longer matter.
  const NextCase cases[] = {
      {0, 0, 0, false, 0},     // big 0 is dearer and not affordable: the free small one
      {0, 0, 100, true, 0},    // big 0 affordable
      {1, 0, 0, true, 0},      // small 1 hidden: the big one even when it cannot be paid
      {3, 1, 1000, false, 3},  // big 1 hidden (needs four small ones)
      {4, 1, 200, false, 4},   // big 1 (230) dearer than small 4 (140) and not affordable
      {4, 1, 230, true, 1},    // affordable
      {12, 2, 0, true, 2},     // the small line is complete: the big line's next
      {8, 4, 0, false, 8},     // the big line is complete: the small line's next
      {12, 4, 0, true, 3},     // both complete: the last bought socket, the higher one
  };
  Build(0, 0, 0);
  for (const NextCase& c : cases) {
    talents->SetSmallTalentsUnlocked(c.s);
    talents->SetBigTalentsUnlocked(c.b);
    SetGold(c.gold);
    EXPECT_EQ(tab->GetNextSocketToUnlock(), Socket(c.big, c.n)) << "S=" << c.s << " B=" << c.b << " gold=" << c.gold;
  }
}

TEST_F(TalentsPageTest, ScrollToBottomBringsTheNextSocketLowOnTheScreenAndOffersIt) {
  Build(8, 2, 0);
  // Small 8 (260) and big 2 (360) stand level; big 2 is neither cheaper nor affordable.
  tab->ScrollToBottom();
  EXPECT_FALSE(tab->scrollRect->vertical) << "no dragging while it glides";
  world.Step(1.0);
  EXPECT_TRUE(tab->scrollRect->vertical);
  EXPECT_LE(LowerEdge(Small(8)), Line());
  // 1500 is the page height given in Build, so the socket may end up at most 75 units below the
  // line.
  EXPECT_GT(LowerEdge(Small(8)), Line() - 0.05f * 1500) << "not scrolled far past it";
  EXPECT_GT(tab->scrollRect->verticalNormalizedPosition(), 0.0f);
  EXPECT_FALSE(PopupShown()) << "no gold for it";

  // With the gold for the big one, it is the target and its popup opens at the end.
  SetGold(400);
  // 400 gold covers the 360 of big 2, which now wins over small 8 on the same level.
  tab->ScrollToBottom();
  world.Step(1.0);
  EXPECT_LE(LowerEdge(Big(2)), Line());
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(tab->selectedTalent, Big(2));
}

TEST_F(TalentsPageTest, ANearbySocketIsOfferedAFrameLaterOnceSomethingIsBought) {
  Build(1, 1, 100);
  tab->ScrollToBottom();
  EXPECT_NEAR(tab->scrollRect->verticalNormalizedPosition(), 0.0f, 1e-4f) << "small 1 is low enough already";
  EXPECT_FALSE(PopupShown());
  // Nothing has to glide here, so there is no end of a glide at which to open the popup; it comes
  // with the next frame instead.
  world.StepFrame();
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(tab->selectedTalent, Small(1));
}

TEST_F(TalentsPageTest, NothingIsOfferedBeforeTheFirstBuyOrWhenEverythingIsBought) {
  // With 1000 gold both first sockets could be bought, so a missing popup is due to the empty
  // counts and not to the price.
  Build(0, 0, 1000);
  tab->ScrollToBottom();
  world.Step(0.5);
  EXPECT_FALSE(PopupShown()) << "nothing bought yet";

  talents->SetSmallTalentsUnlocked(12);
  talents->SetBigTalentsUnlocked(4);
  tab->AssignSockets();
  tab->ScrollToBottom();
  world.Step(1.5);
  EXPECT_FALSE(PopupShown());
  EXPECT_FLOAT_EQ(tab->scrollRect->verticalNormalizedPosition(), 1.0f) << "the view goes to the top of the path";
  // The path climbs, so its last sockets are at the top. Big 3 has to lie wholly within the height
  // of the view.
  const platform::Rect view = tab->scrollRect->viewRect()->WorldRect();
  EXPECT_GE(LowerEdge(Big(3)), view.yMin());
  EXPECT_LE(static_cast<const RectTransform*>(Big(3)->transform())->WorldRect().yMax(), view.yMax());
}

TEST_F(TalentsPageTest, ShowingThePageAgainScrollsBackToTheNextSocket) {
  Build(8, 2, 0);
  // Lets the scroll that came with the first showing end, so that it cannot move the view after
  // the test has set it.
  world.Step(1.5);
  tab->scrollRect->SetVerticalNormalizedPosition(1);
  // Hiding and showing the page is all that happens here; the view was left at the top, so
  // reaching small 8 again takes a new scroll.
  page->gameObject()->SetActive(false);
  page->gameObject()->SetActive(true);
  world.Step(1.5);
  EXPECT_LE(LowerEdge(Small(8)), Line());
  EXPECT_LT(tab->scrollRect->verticalNormalizedPosition(), 1.0f);
}

}  // namespace
}  // namespace wktest
