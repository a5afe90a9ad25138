/*
 * Drives the gear purchase pop-up from a shop slot: pressing the slot's button opens it with the
 * item's details, and the gems are spent only on Confirm. The fixture prepares a page with one
 * affordable sword, and both tests end by comparing visibility, wallet, inventory and the slot's
 * daily purchase count. World time is stepped past the fade because hiding finishes over time.
 */
#include "screens/chest/gear_buy_pop_up.h"

#include <gtest/gtest.h>

#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/menu/shop_page_fixture.h"

namespace {

class GearBuyPopUpTest : public wktest::ShopPageTest {
 protected:
  // Slot 3 sells the sword for 80 gems; the wallet holds 100.
  DailyOfferOption* SwordSlot() {
    DailyOfferOptionScriptable& offer = AddOffer("sword", OfferType::item, {Price(CurrencyType::Gems, 80)});
    offer.item = sword;
    Shop().offers = {&offer};
    AddGoldPack("filler_1");
    AddGoldPack("filler_2");
    // Slot i stores the offer index i - 3, so slots 3, 4 and 5 hold 0, 1 and 2, which puts the
    // sword in slot 3.
    for (int i = 3; i < 6; ++i) platform::Prefs::SetInt(ShopTab::TodayOfferKey(i), i - 3);
    platform::Files::WriteAllText(SaveFile(), "{\"day\":14,\"selectedOffers\":[]}");
    StartManagers();
    SetWallet(CurrencyType::Gems, 100);
    Build();
    return Slot(3);
  }
};

TEST_F(GearBuyPopUpTest, PressingAnItemOfferShowsTheItemAndBuysOnlyOnConfirmation) {
  DailyOfferOption* slot = SwordSlot();
  GearBuyPopUp* popup = slot->gearBuyPopUp;
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  slot->button->Press();
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->itemName->text, "Knight Sword");
  EXPECT_EQ(popup->itemDamage->text, "+12");
  EXPECT_EQ(popup->itemHealth->text, "+3");
  EXPECT_EQ(popup->itemDescription->text, "Well balanced and sharp.");
  EXPECT_EQ(popup->buyButtonTxt->text, "<sprite=1>80");
  EXPECT_EQ(popup->itemBackground->color(), popup->raritiesBackgrounds[1]);
  EXPECT_EQ(Held(CurrencyType::Gems), 100) << "nothing is bought before the confirmation";
  world.Step(GearBuyPopUp::kShowDuration + 0.05);
  EXPECT_NEAR(popup->panel->localScale().x, 1, 1e-3);

  popup->Confirm();
  popup->Confirm();  // a second press while it closes
  // One purchase leaves 100 - 80 = 20 gems; the inventory size and the daily count below would
  // expose a second one.
  EXPECT_EQ(Held(CurrencyType::Gems), 20);
  EXPECT_EQ(playerData->inventory().size(), 1u);
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 1);
  world.Step(GearBuyPopUp::kFadeDuration + 0.05);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(GearBuyPopUpTest, ClosingThePopUpBuysNothing) {
  DailyOfferOption* slot = SwordSlot();
  slot->button->Press();
  slot->gearBuyPopUp->Hide();
  // No time passes between Hide and Confirm, so the dismissal has to count from the call itself,
  // not from the end of the fade.
  slot->gearBuyPopUp->Confirm();  // too late: the pop-up has been dismissed
  world.Step(GearBuyPopUp::kFadeDuration + 0.05);
  EXPECT_FALSE(slot->gearBuyPopUp->gameObject()->activeSelf());
  EXPECT_EQ(Held(CurrencyType::Gems), 100);
  EXPECT_TRUE(playerData->inventory().empty());
  EXPECT_EQ(ShopTab::GetDailyPurchaseCount(3), 0);
}

}  // namespace
