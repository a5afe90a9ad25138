/*
 * Covers a tile that trades one currency for another, where the cost currency decides how the
 * trade runs. Gems are exchanged through the wallet at once, too few gems open a quick shop, real
 * money produces a log entry, and a video pays when its reward arrives. The tests build a tile on
 * a shared canvas, run its offer and compare balances, labels, flying icons and log lines. Video
 * trades also need the ads manager, which carries the service's notices to the tile.
 */
#include "screens/menu/currency_offer.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.h"
#include "content/daily_offer_option_scriptable.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/effects/currency_particle.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/insta_shop.h"
#include "services/ads_manager.h"
#include "support/fake_video_service.h"

namespace {

using wktest::LogCapture;

class CurrencyOfferTest : public wktest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    CreateManagers();
    canvas = platform::Canvas::Create("Shop", 0);
    particles = wardkeep::BuildParticleRewardCurrency(canvas->transform());
  }
  void TearDown() override {
    // The fake service is removed before the base teardown, so it can't carry over into the next
    // test. This also runs after tests that installed none.
    wktest::FakeVideoService::Uninstall();
    BattleTest::TearDown();
  }
  CurrencyOffer* Make(CurrencyType cost, int costAmount, CurrencyType received, int receivedAmount) {
    CurrencyOffer* offer =
        wardkeep::BuildCurrencyOffer(canvas->transform(), {cost, costAmount, received, receivedAmount}, {270, 390});
    offer->particles = particles;
    return offer;
  }
  void SetWallet(CurrencyType type, int amount) {
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  size_t Flying() const { return particles->GetComponentsInChildren<CurrencyParticle>().size(); }

  platform::Canvas* canvas = nullptr;
  ParticleRewardCurrency* particles = nullptr;
};

TEST_F(CurrencyOfferTest, TheCostLabelFollowsTheCostCurrency) {
  struct Case {
    CurrencyType cost;
    int amount;
    const char* label;
  };
  // Gold and gems are drawn as a glyph with the amount, while keys and tickets fall back to the
  // amount and the currency's name. Video and real money ignore the amount of 0 passed here; the
  // $1.99 is the tile's initial real-money price.
  const Case cases[] = {
      {CurrencyType::Gold, 250, "<sprite=0>250"},
      {CurrencyType::Gems, 30, "<sprite=1>30"},
      // The video marker of the glyph sheet.
      {CurrencyType::RewardedVideo, 0, "<sprite=10>"},
      {CurrencyType::RealIAPCurrency, 0, "$1.99"},
      {CurrencyType::SilverKey, 3, "3 SilverKey"},
      {CurrencyType::BossModeTicket, 2, "2 BossModeTicket"},
  };
  for (const Case& c : cases) {
    CurrencyOffer* offer = Make(c.cost, c.amount, CurrencyType::Gold, 500);
    EXPECT_EQ(offer->costLabel->text, c.label) << PlayerData::CurrencyName(c.cost);
    EXPECT_EQ(offer->receivedLabel->text, "500");
  }
  CurrencyOffer* pack = Make(CurrencyType::RealIAPCurrency, 0, CurrencyType::Gems, 700);
  pack->iapCostAmount = 9.99f;
  // Setting the field doesn't redraw the label, so the refresh is asked for explicitly.
  pack->UpdateUI();
  EXPECT_EQ(pack->costLabel->text, "$9.99");
}

TEST_F(CurrencyOfferTest, AGemPriceExchangesThroughTheWalletAndFliesTheReward) {
  SetWallet(CurrencyType::Gems, 40);
  SetWallet(CurrencyType::Gold, 0);
  CurrencyOffer* offer = Make(CurrencyType::Gems, 30, CurrencyType::Gold, 500);
  LogCapture log;
  offer->offerButton->Press();
  EXPECT_TRUE(log.Contains("Executing offer: Gems -> Gold", platform::LogType::Log));
  // 40 gems less the price of 30 leave 10.
  EXPECT_EQ(playerData->Gems(), 10);
  EXPECT_EQ(playerData->Gold(), 500);
  EXPECT_EQ(Flying(), static_cast<size_t>(ParticleRewardCurrency::IconCount(500)));
}

TEST_F(CurrencyOfferTest, TooFewGemsOpenTheGemQuickShopAndPayNothing) {
  SetWallet(CurrencyType::Gems, 10);
  InstaShop* gemShop =
      wktest::MakeManager<InstaShop>("GemShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gems; });
  CurrencyOffer* offer = Make(CurrencyType::Gems, 30, CurrencyType::BossModeTicket, 1);
  // The ticket balance is read rather than assumed to be zero, so the later check holds whatever
  // the wallet starts with.
  const int tickets = playerData->GetCurrencyAmount(CurrencyType::BossModeTicket);
  offer->ExecuteOffer();
  EXPECT_EQ(gemShop->openCount, 1);
  EXPECT_EQ(playerData->Gems(), 10);
  EXPECT_EQ(playerData->GetCurrencyAmount(CurrencyType::BossModeTicket), tickets);
  EXPECT_EQ(Flying(), 0u);
}

TEST_F(CurrencyOfferTest, RealMoneyOnlyLogsTheRequest) {
  SetWallet(CurrencyType::Gems, 0);
  CurrencyOffer* offer = Make(CurrencyType::RealIAPCurrency, 0, CurrencyType::Gems, 100);
  offer->IAPName = "gems_handful";
  LogCapture log;
  offer->ExecuteOffer();
  EXPECT_TRUE(log.Contains("Executing offer: RealIAPCurrency -> Gems", platform::LogType::Log));
  EXPECT_TRUE(log.Contains("Initiating IAP for gems_handful costing 1.99", platform::LogType::Log));
  EXPECT_EQ(playerData->Gems(), 0) << "nothing is sold";
  EXPECT_EQ(Flying(), 0u);
  // An unsold real-money offer is an expected outcome here, so it must not be reported as an
  // error.
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
}

TEST_F(CurrencyOfferTest, AVideoPriceIsUnavailableWithoutAVideoAndPaysWhenTheVideoRewards) {
  CurrencyOffer* offer = Make(CurrencyType::RewardedVideo, 0, CurrencyType::Gems, 5);
  // The same name is used twice: it is sent with the video request and matched against the reward
  // that comes back.
  offer->rvPlacementName = "RV_QuickShopGems";
  EXPECT_FALSE(offer->isOfferAvailable) << "this build has no videos";
  EXPECT_FALSE(offer->offerButton->interactable());
  EXPECT_TRUE(offer->unavailableObject->activeSelf());
  for (platform::Image* image : offer->contentObject->GetComponentsInChildren<platform::Image>(true))
    EXPECT_TRUE(image->greyscale);
  {
    LogCapture log;
    offer->ExecuteOffer();
    EXPECT_TRUE(log.Contains("Offer is not available.", platform::LogType::Warning));
  }

  AdsManager::Instance();  // passes the service's notices on
  wktest::FakeVideoService& videos = wktest::FakeVideoService::Install();
  // Going to unavailable first makes the next call a real change of state, whatever the service
  // started with.
  videos.SetAvailable(false);
  videos.SetAvailable(true);  // the notice makes the tile available
  EXPECT_TRUE(offer->isOfferAvailable);
  EXPECT_TRUE(offer->offerButton->interactable());
  EXPECT_FALSE(offer->unavailableObject->activeSelf());
  for (platform::Image* image : offer->contentObject->GetComponentsInChildren<platform::Image>(true))
    EXPECT_FALSE(image->greyscale);

  SetWallet(CurrencyType::Gems, 0);
  offer->ExecuteOffer();
  ASSERT_EQ(videos.requests, std::vector<std::string>{"RV_QuickShopGems"});
  EXPECT_EQ(playerData->Gems(), 0) << "paid only once the video rewards";
  // A reward for another placement must not complete this tile's pending trade.
  videos.Reward("RV_OtherPlacement");
  EXPECT_EQ(playerData->Gems(), 0);
  videos.Reward("RV_QuickShopGems");
  EXPECT_EQ(playerData->Gems(), 5);
  // The first reward used up the pending request, so a repeat without a new request pays nothing.
  videos.Reward("RV_QuickShopGems");
  EXPECT_EQ(playerData->Gems(), 5) << "one video, one reward";
}

TEST_F(CurrencyOfferTest, AWalletChangeOfItsCurrenciesRefreshesTheTile) {
  CurrencyOffer* offer = Make(CurrencyType::Gems, 30, CurrencyType::Gold, 500);
  // The label is left stale on purpose: it can turn from 30 to 45 only if the tile redraws itself.
  offer->costAmount = 45;  // a changed trade shows on the next change of either currency
  // Silver keys are neither the cost nor the reward of this trade, so the change must pass without
  // a redraw.
  playerData->AddCurrency(CurrencyType::SilverKey, 1);
  EXPECT_EQ(offer->costLabel->text, "<sprite=1>30");
  // Gold is the received currency, which shows that the tile listens to both sides of the trade
  // and not just the cost.
  playerData->AddCurrency(CurrencyType::Gold, 1);
  EXPECT_EQ(offer->costLabel->text, "<sprite=1>45");
}

}  // namespace
