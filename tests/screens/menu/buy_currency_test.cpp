/*
 * Runs a shop tile that trades gems for gold against a live wallet. The fixture builds the
 * managers, a canvas and one particle effect, and a test sets the gems, builds a tile priced at 50
 * and then presses it or changes the wallet. A purchase should move both balances and launch the
 * reward icons, while button, overlay and grey tint follow whether the price is held. The wallet
 * needs the managers, so they are created before any balance is set.
 */
#include "screens/menu/buy_currency.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "content/daily_offer_option_scriptable.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/effects/currency_particle.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/insta_shop.h"

namespace {

class BuyCurrencyTest : public wktest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    CreateManagers();
    canvas = platform::Canvas::Create("Shop", 0);
    particles = wardkeep::BuildParticleRewardCurrency(canvas->transform());
    SetWallet(CurrencyType::Gold, 0);
  }
  BuyCurrency* Make(int price, int reward) {
    BuyCurrency* buy = wardkeep::BuildBuyCurrency(canvas->transform(),
                                                  {CurrencyType::Gems, price, CurrencyType::Gold, reward}, {270, 390});
    buy->particles = particles;
    return buy;
  }
  void SetWallet(CurrencyType type, int amount) {
    // Emptying the balance first makes the amount absolute: with 70 held, a call with 10 removes
    // 70 and adds 10.
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  static bool Greyed(const BuyCurrency* buy) {
    bool all = true;
    // Inactive children are searched too. A tile with no images would count as greyed.
    for (platform::Image* image : buy->contentImageEffect->GetComponentsInChildren<platform::Image>(true))
      all &= image->greyscale && image->color().r == 0.5f && image->color().g == 0.5f && image->color().b == 0.5f;
    return all;
  }

  platform::Canvas* canvas = nullptr;
  ParticleRewardCurrency* particles = nullptr;
};

TEST_F(BuyCurrencyTest, InteractableExactlyWhenThePriceIsHeld) {
  struct Case {
    int gems;
    bool affordable;
  };
  // The values sit on both sides of the price, so 49 against 50 catches a comparison that is off
  // by one.
  for (Case c : {Case{0, false}, Case{49, false}, Case{50, true}, Case{51, true}}) {
    SetWallet(CurrencyType::Gems, c.gems);
    BuyCurrency* buy = Make(50, 550);
    EXPECT_EQ(buy->button->interactable(), c.affordable) << c.gems;
    EXPECT_EQ(buy->disabledOverlay->activeSelf(), !c.affordable) << c.gems;
    EXPECT_EQ(Greyed(buy), !c.affordable) << c.gems;
    EXPECT_EQ(buy->priceLabel->text, "<sprite=1>50");
    EXPECT_EQ(buy->rewardLabel->text, "550");
  }
}

TEST_F(BuyCurrencyTest, PurchaseExchangesAndTheButtonFollowsTheWallet) {
  SetWallet(CurrencyType::Gems, 70);
  BuyCurrency* buy = Make(50, 550);
  buy->button->Press();
  EXPECT_EQ(playerData->Gems(), 20);
  EXPECT_EQ(playerData->Gold(), 550);
  EXPECT_EQ(particles->GetComponentsInChildren<CurrencyParticle>().size(),
            static_cast<size_t>(ParticleRewardCurrency::IconCount(550)));
  // 20 gems left: the button turns inert, and a press does nothing.
  EXPECT_FALSE(buy->button->interactable());
  EXPECT_TRUE(buy->disabledOverlay->activeSelf());
  buy->button->Press();
  // The direct call bypasses the inert button, so the purchase itself has to refuse 20 gems for a
  // price of 50.
  buy->Purchase();
  EXPECT_EQ(playerData->Gems(), 20);
  EXPECT_EQ(playerData->Gold(), 550);
  // 20 + 30 gives exactly the price, and the tile must recover without being rebuilt.
  playerData->AddCurrency(CurrencyType::Gems, 30);
  EXPECT_TRUE(buy->button->interactable());
  EXPECT_FALSE(Greyed(buy));
}

TEST_F(BuyCurrencyTest, TooFewGemsNeverOpenAnotherShop) {
  SetWallet(CurrencyType::Gems, 10);
  // A gem shop has to exist here, or an open count of zero would prove nothing.
  InstaShop* gemShop =
      wktest::MakeManager<InstaShop>("GemShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gems; });
  BuyCurrency* buy = Make(50, 550);
  buy->Purchase();
  EXPECT_EQ(gemShop->openCount, 0);
  EXPECT_EQ(playerData->Gems(), 10);
  EXPECT_EQ(playerData->Gold(), 0);
}

TEST_F(BuyCurrencyTest, WhileHiddenItIgnoresTheWalletAndCatchesUpWhenShown) {
  SetWallet(CurrencyType::Gems, 0);
  BuyCurrency* buy = Make(50, 550);
  buy->gameObject()->SetActive(false);
  playerData->AddCurrency(CurrencyType::Gems, 60);
  // 60 gems would cover the price, so an inert button shows that the hidden tile has not reacted
  // yet.
  EXPECT_FALSE(buy->button->interactable());
  buy->gameObject()->SetActive(true);
  EXPECT_TRUE(buy->button->interactable());
}

}  // namespace
