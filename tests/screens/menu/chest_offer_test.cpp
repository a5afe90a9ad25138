/*
 * Exercises a shop tile that sells a chest for the first of several prices the wallet can pay. The
 * fixture prepares the offer data, then a test starts the managers where it needs them, fills the
 * wallet and builds the page, in that order, because the tile is built from the data and balances.
 * Pressing the tile charges the price and creates a chest, or turns to a quick shop when no price
 * can be paid. The results are read from the wallet, the chests in the scene, the stored
 * preferences and the log.
 */
#include "screens/menu/chest_offer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/chest/chest.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/shop_page_fixture.h"

using platform::Prefs;

namespace {

class ChestOfferTest : public wktest::ShopPageTest {
 protected:
  // The shop's only chest offer: one golden key, else 300 gems.
  void SetUp() override {
    ShopPageTest::SetUp();
    AddDefaultOffers();
    ChestOfferData royal;
    royal.chest = &AddChest("Royal Chest", false);
    BuyOption key = Price(CurrencyType::GoldenKey, 1);
    key.showsNotification = true;
    // The order is the priority: the key is tried first, and the gem price, being last, is also
    // the one shown when neither can be paid.
    royal.buyOptions = {key, Price(CurrencyType::Gems, 300)};
    Shop().chestOffers = {royal};
  }
  static size_t Chests() { return platform::SceneManager::FindObjectsOfType<Chest>(true).size(); }
  InstaShop* AddGemShop() {
    platform::GameObject* go = platform::GameObject::Create("GemsQuickShop");
    // The object is switched off before the shop is added, so it starts hidden, and searches for
    // it must include inactive objects.
    go->SetActive(false);
    auto* shop = go->AddComponent<InstaShop>();
    shop->currencyType = CurrencyType::Gems;
    return shop;
  }
};

TEST_F(ChestOfferTest, TheFirstPriceTheWalletCanPayIsShownAndCharged) {
  struct Case {
    const char* name;
    int keys, gems;
    bool quickShop;
    std::string price;
    bool badge;
    int keysAfter, gemsAfter;
    size_t chests;
    int shopOpens;
  };
  // With one key and 500 gems the key goes from 1 to 0 and the gems stay at 500. With no key and
  // 10 gems the label still reads 300, but the press charges nothing.
  const Case cases[] = {
      {"a key", 1, 500, false, "<sprite=3>1", true, 0, 500, 1, 0},
      {"gems, no key", 0, 500, false, "<sprite=1>300", false, 0, 200, 1, 0},
      {"neither, quick shop", 0, 10, true, "<sprite=1>300", false, 0, 10, 0, 1},
      {"neither, no quick shop", 0, 10, false, "<sprite=1>300", false, 0, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Chests and quick shops left from the previous case would spoil this one's counts, and an old
    // shop could answer where none is expected.
    if (canvas) platform::Destroy(canvas->gameObject());
    for (Chest* chest : platform::SceneManager::FindObjectsOfType<Chest>(true)) platform::Destroy(chest->gameObject());
    for (InstaShop* s : platform::SceneManager::FindObjectsOfType<InstaShop>(true)) platform::Destroy(s->gameObject());
    world.StepFrame();
    InstaShop* quick = c.quickShop ? AddGemShop() : nullptr;
    StartManagers();
    SetWallet(CurrencyType::GoldenKey, c.keys);
    SetWallet(CurrencyType::Gems, c.gems);
    Build();
    ASSERT_EQ(tab->chestOptions.size(), 1u);
    ChestOffer* offer = tab->chestOptions[0];
    EXPECT_EQ(offer->priceTxt->text, c.price);
    EXPECT_EQ(offer->notification->activeNotification, c.badge);
    // The button stays live even when no price can be paid, since the press must still lead to the
    // quick shop or the error.
    EXPECT_TRUE(offer->button->interactable());

    wktest::LogCapture log;
    offer->button->Press();
    EXPECT_EQ(Held(CurrencyType::GoldenKey), c.keysAfter);
    EXPECT_EQ(Held(CurrencyType::Gems), c.gemsAfter);
    EXPECT_EQ(Chests(), c.chests);
    EXPECT_FALSE(Prefs::IsDirty()) << "the price is on disk before the chest shows";
    if (quick) {
      EXPECT_EQ(quick->openCount, c.shopOpens);
    }
    if (!c.quickShop && c.chests == 0) {
      EXPECT_TRUE(log.ContainsError("No shop available for currency type Gems"));
    }
  }
}

TEST_F(ChestOfferTest, ThePriceFollowsTheWallet) {
  StartManagers();
  SetWallet(CurrencyType::Gems, 500);
  Build();
  ChestOffer* offer = tab->chestOptions[0];
  EXPECT_EQ(offer->priceTxt->text, "<sprite=1>300");
  // No rebuild follows: one key is enough to move the tile from its second price back to its
  // first.
  playerData->AddCurrency(CurrencyType::GoldenKey, 1);
  EXPECT_EQ(offer->priceTxt->text, "<sprite=3>1");
  EXPECT_EQ(offer->CurrentBuyOption()->currencyType, CurrencyType::GoldenKey);
}

TEST_F(ChestOfferTest, AnOfferMadeInertIsGreyedAndLosesItsBadge) {
  StartManagers();
  SetWallet(CurrencyType::GoldenKey, 1);
  Build();
  ChestOffer* offer = tab->chestOptions[0];
  // The badge must be up beforehand, or finding it down after the tile is made inert would prove
  // nothing.
  ASSERT_TRUE(offer->notification->activeNotification);
  offer->SetInteractable(false);
  EXPECT_FALSE(offer->button->interactable());
  EXPECT_FALSE(offer->notification->activeNotification);
  for (platform::Image* image : offer->effect) EXPECT_TRUE(image->greyscale);
  offer->SetInteractable(true);
  for (platform::Image* image : offer->effect) EXPECT_FALSE(image->greyscale);
}

}  // namespace

TEST_F(ChestOfferTest, AChestThatWouldPayNothingIsNeitherPaidForNorShown) {
  // The royal chest's template loses its items (a broken content entry).
  const_cast<ChestData*>(Shop().chestOffers[0].chest)->possibleRewards.clear();
  SetWallet(CurrencyType::Gems, 500);
  Build();
  wktest::LogCapture log;
  tab->chestOptions[0]->button->Press();
  // The gems could cover the price of 300, so an untouched 500 shows that the chest's contents are
  // checked before any charge.
  EXPECT_EQ(Held(CurrencyType::Gems), 500);
  EXPECT_EQ(Chests(), 0u);
  EXPECT_TRUE(log.ContainsError("chest \"Royal Chest\" has no possible rewards; nothing is bought"));
}
