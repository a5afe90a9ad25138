/*
 * Tests the menu card that sells a tower or a passive: its price tag, whether its button can be
 * pressed, and what a click does to the wallet, the unlock state and the opening presentations.
 * The fixture puts the card over a TowersManager whose lists point at the test's own card data.
 * Tests add their cards and set the wallet first, then call Start, assign a card and click. Two
 * parameterised suites cover price display and refused clicks, while the plain tests cover
 * purchases and the detour to the quick shop.
 */
#include "screens/menu/tower_shop_card.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "battle/battle_fixture.h"
#include "content/passive_skill_card_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/new_passive_anim.h"
#include "screens/menu/new_tower_anim.h"
#include "screens/menu/unlock_presentation_prefab.h"

namespace {

class TowerShopCardTest : public wktest::BattleTest {
 protected:
  // SetWallet and Start both come through here, so it can run several times in one test; the empty
  // check keeps that to a single world.
  void CreateManagers() {
    if (content.worlds.empty()) content.AddWorld(3);
    BattleTest::CreateManagers();
  }
  // The returned reference stays valid while further cards are added, so a test can go on
  // adjusting the card until Start. The name counts the new entry too, which makes the first one
  // "Tower 1".
  TowerSkillCardData& AddTower(UnlockType unlock, int cost = 0, CurrencyType currency = CurrencyType::Gold) {
    TowerSkillCardData& t = towers.emplace_back();
    t.skillName = "Tower " + std::to_string(towers.size());
    t.unlockType = unlock;
    t.unlockCost = cost;
    t.unlockCurrencyType = currency;
    t.levels.resize(5);
    return t;
  }
  PassiveSkillCardData& AddPassive(UnlockType unlock, int cost, CurrencyType currency) {
    PassiveSkillCardData& p = passives.emplace_back();
    p.skillName = "Passive " + std::to_string(passives.size());
    p.unlockType = unlock;
    p.unlockCost = cost;
    p.unlockCurrencyType = currency;
    p.levels.resize(5);
    return p;
  }
  // Cards have to be added before this call, because the manager's lists are filled once, here,
  // with pointers into the two deques.
  void Start() {
    CreateManagers();
    manager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
      for (const auto& p : passives) m.allPassives.push_back(&p);
      // The real presentations: they stay until tapped through, so the test can see them.
      m.towerOpeningPresentation = wardkeep::NewTowerAnimPrefab();
      m.passiveUnlockPresentation = wardkeep::NewPassiveAnimPrefab();
    });
    platform::Canvas* canvas = platform::Canvas::Create("Shop", 0);
    card = wardkeep::BuildTowerShopCard(canvas->transform());
  }
  // Sets the balance to exactly the given amount by first taking out whatever is held; other
  // currencies keep theirs. The managers are created first because playerData is needed.
  void SetWallet(CurrencyType type, int amount) {
    CreateManagers();
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  // A quick shop for one currency; its openCount lets a test see whether a click opened it.
  InstaShop* AddShop(CurrencyType type) {
    auto* shop = platform::GameObject::Create("QuickShop")->AddComponent<InstaShop>();
    shop->currencyType = type;
    return shop;
  }
  static size_t TowerPresentations() { return platform::SceneManager::FindObjectsOfType<NewTowerAnim>(true).size(); }
  static size_t PassivePresentations() {
    return platform::SceneManager::FindObjectsOfType<NewPassiveAnim>(true).size();
  }

  // Deques, because adding at the end leaves earlier elements where they are. The manager, the
  // card and the tests all keep pointers or references to them, which a growing vector would
  // break.
  std::deque<TowerSkillCardData> towers;
  std::deque<PassiveSkillCardData> passives;
  TowersManager* manager = nullptr;
  TowerShopCard* card = nullptr;
};

// One assigned card with the wallet it meets, and the tag and button state expected from the pair.
struct PriceCase {
  const char* name;
  UnlockType unlock;
  int cost;
  CurrencyType currency;
  int held;  // of that currency
  const char* priceTag;
  bool interactable;
};

// Uses WithParamInterface rather than TestWithParam because the fixture already has the gtest Test
// base through BattleTest, and a second one would be ambiguous.
class TowerShopCardPriceTest : public TowerShopCardTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(TowerShopCardPriceTest, TagAndPressability) {
  const PriceCase& c = GetParam();
  TowerSkillCardData& t = AddTower(c.unlock, c.cost, c.currency);
  t.skillName = "Void Obelisk";
  SetWallet(c.currency, c.held);
  Start();
  card->Assign(t);
  EXPECT_EQ(card->skill, &t);
  EXPECT_EQ(card->skillNameText->text, "Void Obelisk");
  EXPECT_EQ(card->priceTag->text, c.priceTag);
  EXPECT_EQ(card->button->interactable(), c.interactable);
  EXPECT_EQ(card->button->onClick.listenerCount(), 1);
  // Assigning again keeps one listener.
  card->Assign(t);
  EXPECT_EQ(card->button->onClick.listenerCount(), 1);
}

// Gold and gem prices carry a sprite and stay pressable when the player is short, since that click
// leads on to the quick shop. Another currency shows the bare number and needs the full price: 5
// held against 5 is enough, 5 against 6 is not. In the Hunt case 500 gold would cover the cost of
// 100, yet the tag is "Unknown", so the unlock type decides before the price does.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerShopCardPriceTest,
    ::testing::Values(
        PriceCase{"RealMoney", UnlockType::IAP, 0, CurrencyType::Gold, 0, "$3.99", true},
        PriceCase{"GoldEvenWhenShort", UnlockType::Currency, 1500, CurrencyType::Gold, 10, "<sprite=0>1500", true},
        PriceCase{"GemsEvenWhenShort", UnlockType::Currency, 300, CurrencyType::Gems, 0, "<sprite=1>300", true},
        PriceCase{"OtherCurrencyHeld", UnlockType::Currency, 5, CurrencyType::SilverKey, 5, "5", true},
        PriceCase{"OtherCurrencyShort", UnlockType::Currency, 6, CurrencyType::SilverKey, 5, "6", false},
        PriceCase{"ProgressionIsNotSold", UnlockType::Progression, 0, CurrencyType::Gold, 0, "Unknown", false},
        PriceCase{"HuntIsNotSold", UnlockType::Hunt, 100, CurrencyType::Gold, 500, "Unknown", false}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST_F(TowerShopCardTest, BuyingForCurrencyPaysAndStartsThePresentation) {
  TowerSkillCardData& t = AddTower(UnlockType::Currency, 300, CurrencyType::Gems);
  PassiveSkillCardData& p = AddPassive(UnlockType::Currency, 1500, CurrencyType::Gold);
  SetWallet(CurrencyType::Gems, 350);
  SetWallet(CurrencyType::Gold, 2000);
  Start();
  card->Assign(t);
  card->button->Press();
  // 350 gems less the price of 300.
  EXPECT_EQ(playerData->Gems(), 50);
  EXPECT_EQ(TowerPresentations(), 1u);
  // Paid is owned: a presentation closed before it shows the card (a scene load, the game shut)
  // loses nothing, since nothing offers a bought card again.
  EXPECT_TRUE(manager->IsTowerUnlocked(t));
  EXPECT_FALSE(platform::Prefs::IsDirty()) << "the unlock is on disk with the payment";
  // Removes the presentation before it has been tapped through, then runs a frame; the unlock must
  // not depend on it finishing.
  for (NewTowerAnim* anim : platform::SceneManager::FindObjectsOfType<NewTowerAnim>(true))
    platform::Destroy(anim->gameObject());
  world.StepFrame();
  EXPECT_TRUE(manager->IsTowerUnlocked(t));

  // The same card object is reused for a passive, so the second purchase also shows that nothing
  // of the tower is left over: 2000 gold less 1500 leaves 500.
  card->Assign(p);
  card->OnClick();
  EXPECT_EQ(playerData->Gold(), 500);
  EXPECT_EQ(PassivePresentations(), 1u);
  EXPECT_TRUE(TowersManager::IsPassiveUnlocked(p));
}

// With 20 gems against a price of 300, the click must open the shop once and leave both the wallet
// and the presentations alone.
TEST_F(TowerShopCardTest, ShortOfGemsOpensTheGemQuickShopAndBuysNothing) {
  TowerSkillCardData& t = AddTower(UnlockType::Currency, 300, CurrencyType::Gems);
  InstaShop* shop = AddShop(CurrencyType::Gems);
  SetWallet(CurrencyType::Gems, 20);
  Start();
  card->Assign(t);
  card->OnClick();
  EXPECT_EQ(shop->openCount, 1);
  EXPECT_EQ(playerData->Gems(), 20);
  EXPECT_EQ(TowerPresentations(), 0u);
}

// The setup value picks which card, if any, is assigned before the click; type and message are the
// log entry that the click must produce.
struct ClickErrorCase {
  const char* name;
  enum Setup { NoCard, NotSold, ShortOfOtherCurrency, RealMoney, AlreadyOwned } setup;
  platform::LogType type;
  const char* message;
};

class TowerShopCardClickTest : public TowerShopCardTest, public ::testing::WithParamInterface<ClickErrorCase> {};

TEST_P(TowerShopCardClickTest, ReportsAndBuysNothing) {
  const ClickErrorCase& c = GetParam();
  // All four cards exist in every case, so the cases differ only in which one is assigned.
  TowerSkillCardData& progression = AddTower(UnlockType::Progression);
  TowerSkillCardData& keys = AddTower(UnlockType::Currency, 6, CurrencyType::SilverKey);
  TowerSkillCardData& iap = AddTower(UnlockType::IAP);
  iap.unlockIAPID = "tower_pack";
  // Costs 100 with 1000 gold held, so only the ownership set below can stop the purchase.
  TowerSkillCardData& owned = AddTower(UnlockType::Currency, 100, CurrencyType::Gold);
  SetWallet(CurrencyType::SilverKey, 5);
  SetWallet(CurrencyType::Gold, 1000);
  Start();
  manager->UnlockTower(owned.skillID);
  switch (c.setup) {
    case ClickErrorCase::NoCard:
      break;
    case ClickErrorCase::NotSold:
      card->Assign(progression);
      break;
    case ClickErrorCase::ShortOfOtherCurrency:
      card->Assign(keys);
      break;
    case ClickErrorCase::RealMoney:
      card->Assign(iap);
      break;
    case ClickErrorCase::AlreadyOwned:
      card->Assign(owned);
      break;
  }
  // Created after the assignment so that the expected message has to come from the click itself.
  wktest::LogCapture log;
  // Calls the handler directly, so its own checks run even where the button is not interactable.
  card->OnClick();
  EXPECT_TRUE(log.Contains(c.message, c.type)) << c.message;
  EXPECT_EQ(playerData->Gold(), 1000);
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::SilverKey), 5);
  EXPECT_EQ(TowerPresentations(), 0u);
}

// The two NotSold and ShortOfOtherCurrency cases share a message: the first has no price to pay,
// the second is one key short, with 5 of 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, TowerShopCardClickTest,
    ::testing::Values(
        ClickErrorCase{"NoCard", ClickErrorCase::NoCard, platform::LogType::Error, "SkillCardData is null"},
        ClickErrorCase{"NotSold", ClickErrorCase::NotSold, platform::LogType::Warning, "Button is not interactable"},
        ClickErrorCase{"ShortOfOtherCurrency", ClickErrorCase::ShortOfOtherCurrency, platform::LogType::Warning,
                       "Button is not interactable"},
        ClickErrorCase{"RealMoney", ClickErrorCase::RealMoney, platform::LogType::Error,
                       "IAP unlocks are not implemented yet."},
        ClickErrorCase{"AlreadyOwned", ClickErrorCase::AlreadyOwned, platform::LogType::Warning, "already unlocked"}),
    [](const ::testing::TestParamInfo<ClickErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
