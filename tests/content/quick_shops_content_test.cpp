// The quick shops' wares as read from content/quick_shops.json.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/content_fixture.h"
#include "support/test_world.h"

namespace {

// Takes raw text and not a built object, so that a test can also pass JSON that does not parse.
ContentDatabase::LoadResult LoadQuickShops(const std::string& text) {
  wktest::TempDir dir;
  std::ofstream(dir.path() / "quick_shops.json") << text;
  return ContentDatabase::Load(dir.path());
}

// The mistakes reported in quick_shops.json (the other files are absent here).
std::vector<ContentError> QuickShopErrors(const ContentDatabase::LoadResult& result) {
  std::vector<ContentError> out;
  for (const ContentError& e : result.errors)
    if (e.file == "quick_shops.json") out.push_back(e);
  return out;
}

// Both arguments are pasted in unescaped: the currency goes between quotes, while items must
// already be JSON objects joined by commas.
std::string Shop(const std::string& currency, const std::string& items) {
  return R"({"currency": ")" + currency + R"(", "title": "T", "items": [)" + items + "]}";
}
// Shops are joined by the caller too, and their order decides the index seen in reported paths
// such as /shops/1/currency.
std::string File(const std::string& shops) { return R"({"shops": [)" + shops + "]}"; }

// A sound ware shared by the tests. Its 200 gold also serves to recognise it among the loaded
// items.
const std::string kExchange =
    R"({"kind": "exchange", "costCurrency": "Gems", "costAmount": 20, "receivedCurrency": "Gold", "receivedAmount": 200})";

// Covers an exchange and offers paid with real money or a video. The exchange gives Gold inside a
// Gems shop without a mistake being reported, so the loader does not tie a ware's received
// currency to its shop.
TEST(QuickShopsContent, EveryKindOfWareIsRead) {
  const std::string wares =
      kExchange +
      R"(, {"kind": "offer", "label": "Hoard", "icon": "menu/quickshop/gems_large", "tag": "Best value",
            "costCurrency": "RealIAPCurrency", "iapName": "gems_hoard", "iapCost": 9.99,
            "receivedCurrency": "Gems", "receivedAmount": 700},
          {"kind": "offer", "costCurrency": "RealIAPCurrency", "iapName": "gems_handful",
           "receivedCurrency": "Gems", "receivedAmount": 100},
          {"kind": "offer", "costCurrency": "RewardedVideo", "rvPlacementName": "RV_Gems",
           "receivedCurrency": "Gems", "receivedAmount": 5})";
  auto result = LoadQuickShops(File(Shop("Gems", wares)));
  // The streamed text is evaluated only when the assertion fails, so [0] is read only when there
  // is at least one error.
  ASSERT_TRUE(QuickShopErrors(result).empty()) << QuickShopErrors(result)[0].ToString();
  ASSERT_EQ(result.content->quickShops.size(), 1u);
  const QuickShopData& shop = result.content->quickShops[0];
  EXPECT_EQ(shop.currency, CurrencyType::Gems);
  EXPECT_EQ(shop.title, "T");
  // Stops the test here if a ware was dropped, since the checks below index up to items[3].
  ASSERT_EQ(shop.items.size(), 4u);
  const QuickShopItemData& exchange = shop.items[0];
  EXPECT_EQ(exchange.kind, QuickShopItemData::Kind::exchange);
  EXPECT_EQ(exchange.trade.costCurrency, CurrencyType::Gems);
  EXPECT_EQ(exchange.trade.costAmount, 20);
  EXPECT_EQ(exchange.trade.receivedCurrency, CurrencyType::Gold);
  EXPECT_EQ(exchange.trade.receivedAmount, 200);
  const QuickShopItemData& hoard = shop.items[1];
  EXPECT_EQ(hoard.kind, QuickShopItemData::Kind::offer);
  EXPECT_EQ(hoard.label, "Hoard");
  EXPECT_EQ(hoard.icon.name, "menu/quickshop/gems_large");
  EXPECT_EQ(hoard.tag, "Best value");
  EXPECT_EQ(hoard.iapName, "gems_hoard");
  EXPECT_FLOAT_EQ(hoard.iapCost, 9.99f);
  // This offer gives no iapCost, unlike the one before it, so the value can only come from the
  // default.
  EXPECT_FLOAT_EQ(shop.items[2].iapCost, 1.99f) << "the default price of a pack";
  EXPECT_EQ(shop.items[3].rvPlacementName, "RV_Gems");
}

// One case of the parameterised test: a ware as JSON text, together with the single mistake it
// should cause.
struct BrokenWare {
  const char* ware;
  const char* path;     // where the mistake is reported
  const char* message;  // a part of the message naming the bad value or what is wanted
};

class QuickShopsBrokenWare : public ::testing::TestWithParam<BrokenWare> {};

TEST_P(QuickShopsBrokenWare, IsReportedAtItsPlaceAndLeftOutWhileTheRestLoads) {
  const BrokenWare& c = GetParam();
  // The broken ware comes first, so its path has items/0 and the loader has to carry on past it to
  // reach the sound one.
  auto result = LoadQuickShops(File(Shop("Gold", std::string(c.ware) + ", " + kExchange)));
  std::vector<ContentError> errors = QuickShopErrors(result);
  // The message is built only when the count is not 1. A list that is not empty then holds at
  // least two errors, and errors[1] is the first one too many.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].ToString());
  EXPECT_EQ(errors[0].path, c.path);
  EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  ASSERT_EQ(result.content->quickShops.size(), 1u);
  ASSERT_EQ(result.content->quickShops[0].items.size(), 1u) << "only the sound ware is sold";
  // None of the broken wares gives 200, so this proves that the survivor is the exchange.
  EXPECT_EQ(result.content->quickShops[0].items[0].trade.receivedAmount, 200);
}

// Each ware must cause exactly one error, so a new case should break one rule only. The exchange
// priced in RealIAPCurrency also has no costAmount, yet just its currency is reported. A missing
// field is reported at the path where it would have stood, as with iapName for a real money offer
// and rvPlacementName for a video.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, QuickShopsBrokenWare,
    ::testing::Values(
        BrokenWare{R"({"kind": "swap", "costCurrency": "Gems", "costAmount": 1, "receivedCurrency": "Gold",
                       "receivedAmount": 1})",
                   "/shops/0/items/0/kind", "\"swap\""},
        BrokenWare{R"({"kind": "exchange", "costCurrency": "Diamonds", "costAmount": 1, "receivedCurrency": "Gold",
                       "receivedAmount": 1})",
                   "/shops/0/items/0/costCurrency", "\"Diamonds\""},
        BrokenWare{R"({"kind": "exchange", "costCurrency": "RealIAPCurrency", "receivedCurrency": "Gold",
                       "receivedAmount": 1})",
                   "/shops/0/items/0/costCurrency", "an exchange is paid from the wallet"},
        BrokenWare{R"({"kind": "offer", "costCurrency": "Gems", "costAmount": 1, "receivedCurrency": "RewardedVideo",
                       "receivedAmount": 1})",
                   "/shops/0/items/0/receivedCurrency", "a currency the wallet holds"},
        BrokenWare{R"({"kind": "offer", "costCurrency": "Gems", "costAmount": 1, "receivedCurrency": "Gold",
                       "receivedAmount": 0})",
                   "/shops/0/items/0/receivedAmount", "at least 1"},
        BrokenWare{R"({"kind": "offer", "costCurrency": "Gems", "costAmount": "ten", "receivedCurrency": "Gold",
                       "receivedAmount": 5})",
                   "/shops/0/items/0/costAmount", "\"ten\""},
        BrokenWare{R"({"kind": "offer", "costCurrency": "RealIAPCurrency", "receivedCurrency": "Gems",
                       "receivedAmount": 5})",
                   "/shops/0/items/0/iapName", "missing"},
        BrokenWare{R"({"kind": "offer", "costCurrency": "RewardedVideo", "receivedCurrency": "Gems",
                       "receivedAmount": 5})",
                   "/shops/0/items/0/rvPlacementName", "missing"}));

TEST(QuickShopsContent, AShopForAVideoOrASecondShopForACurrencyIsReportedAndLeftOut) {
  // Shop 0 is sound, shop 1 names a currency that cannot have a shop, and shop 2 repeats the
  // currency of shop 0.
  auto result = LoadQuickShops(
      File(Shop("Gold", kExchange) + ", " + Shop("RewardedVideo", kExchange) + ", " + Shop("Gold", kExchange)));
  std::vector<ContentError> errors = QuickShopErrors(result);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].path, "/shops/1/currency");
  EXPECT_NE(errors[0].message.find("\"RewardedVideo\""), std::string::npos) << errors[0].message;
  EXPECT_EQ(errors[1].path, "/shops/2/currency");
  // The message for the repeat points back to the shop that took the currency first, and that
  // earlier one is kept.
  EXPECT_NE(errors[1].message.find("/shops/0"), std::string::npos) << errors[1].message;
  ASSERT_EQ(result.content->quickShops.size(), 1u);
}

TEST(QuickShopsContent, AFileThatIsNotJsonIsReportedAndLeavesNoShops) {
  // The text ends inside the array, so parsing fails as a whole: one error is reported and no shop
  // is half loaded. The content object still exists and can be read.
  auto result = LoadQuickShops("{\"shops\": [");
  std::vector<ContentError> errors = QuickShopErrors(result);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].path, "");
  EXPECT_TRUE(result.content->quickShops.empty());
}

// Gives these tests their own suite name, with the shipped content loaded once before the first of
// them and freed after the last.
class ShippedQuickShops : public wktest::ShippedContentTest {};

TEST_F(ShippedQuickShops, GoldGemsAndTicketsEachHaveAShop) {
  ASSERT_TRUE(QuickShopErrors(*result).empty()) << QuickShopErrors(*result)[0].ToString();
  for (CurrencyType c : {CurrencyType::Gold, CurrencyType::Gems, CurrencyType::BossModeTicket}) {
    // Without this flag a currency that has no shop would pass unnoticed, because the checks
    // inside the loop would never run.
    bool found = false;
    for (const QuickShopData& shop : db().quickShops)
      if (shop.currency == c) {
        found = true;
        EXPECT_FALSE(shop.items.empty());
        // Stricter than the loader: in the shipped shops every ware must give the currency its
        // shop is for.
        for (const QuickShopItemData& item : shop.items) EXPECT_EQ(item.trade.receivedCurrency, c);
      }
    EXPECT_TRUE(found) << static_cast<int>(c);
  }
}

}  // namespace
