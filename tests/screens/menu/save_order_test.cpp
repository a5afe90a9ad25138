// What the shop's chest offers and the battle chest leave on disk while they pay: at every moment
// a test can stop them at (each wallet, inventory or tower change they raise) a copy of the data
// folder holds the state before the purchase or the one after it, never the price without the
// goods or a claim without its reward.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "platform/storage/prefs.h"
#include "platform/storage/storage_faults.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "progression/towers_manager.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu/battle_chest_reward.h"
#include "screens/menu/chest_offer.h"
#include "screens/menu/daily_offer_option.h"
#include "screens/menu/shop_page_fixture.h"
#include "screens/menu/shop_tab.h"
#include "support/disk_snapshot.h"

namespace wktest {
namespace {

using platform::Prefs;
using platform::StorageFaults;
using Names = std::vector<std::string>;

std::string StorePath(const TestWorld& world) { return (world.dataDir() / DiskSnapshot::kStoreName).string(); }

// ---- a chest bought in the shop ----

struct ChestPurchase {
  const char* name;
  bool towerChest;  // else a gear chest of one sword
  CurrencyType currency;
  int price;
  bool inventoryFileFails;
};
void PrintTo(const ChestPurchase& c, std::ostream* os) { *os << c.name; }

// The price's currency, the items the next start owns and the towers' experience, on disk.
struct Bought {
  int held;
  Names items;
  long long towerExp;
  bool operator==(const Bought&) const = default;
};
void PrintTo(const Bought& b, std::ostream* os) {
  *os << "{held " << b.held << ", items " << ::testing::PrintToString(b.items) << ", tower exp " << b.towerExp << "}";
}

class ChestOfferSaveOrderTest : public ShopPageTest, public ::testing::WithParamInterface<ChestPurchase> {
 protected:
  void SetUp() override {
    ShopPageTest::SetUp();
    AddDefaultOffers();
    ASSERT_TRUE(Prefs::OpenFile(StorePath(world)));
  }
  void TearDown() override {
    StorageFaults::Clear();
    Prefs::OpenInMemory();
    ShopPageTest::TearDown();
  }
  Bought OnDisk() {
    const DiskSnapshot& disk = disks.emplace_back(world.dataDir());
    return {disk.Int(PlayerData::CurrencyKey(GetParam().currency)).value_or(0), disk.Items(),
            disk.SumInts("TowerExp_")};
  }
  std::deque<DiskSnapshot> disks;
};

TEST_P(ChestOfferSaveOrderTest, ThePriceAndTheChestsContentsReachTheDiskTogether) {
  const ChestPurchase& c = GetParam();
  ChestOfferData offer;
  offer.chest = c.towerChest ? freeChest : &AddChest("Royal Chest", false);
  offer.buyOptions = {Price(CurrencyType::GoldenKey, 1), Price(CurrencyType::Gems, 300)};
  Shop().chestOffers = {offer};
  StartManagers();
  SetWallet(CurrencyType::GoldenKey, c.currency == CurrencyType::GoldenKey ? 1 : 0);
  SetWallet(CurrencyType::Gems, 500);
  Build();
  ASSERT_TRUE(Prefs::Save());
  const Bought before = OnDisk();
  const Bought after{before.held - c.price, c.towerChest ? Names{} : Names{"KnightSword"},
                     before.towerExp + (c.towerChest ? 10 : 0)};
  ChestOffer* seller = tab->chestOptions.at(0);
  ASSERT_EQ(seller->CurrentBuyOption()->currencyType, c.currency);

  if (c.inventoryFileFails) StorageFaults::FailFileWrites(ENOSPC, StorageFaults::Step::Write, "inventory.json");
  std::vector<Bought> moments;
  const platform::EventToken paid =
      PlayerData::OnCurrencyUpdated.Subscribe([&](CurrencyType, int) { moments.push_back(OnDisk()); });
  const platform::EventToken granted = PlayerData::OnInventoryItemAdded.Subscribe([&] { moments.push_back(OnDisk()); });
  const platform::EventToken trained =
      TowersManager::TowersModified.Subscribe([&](TowersManager&) { moments.push_back(OnDisk()); });
  {
    LogCapture quiet;
    seller->button->Press();
  }
  PlayerData::OnCurrencyUpdated.Unsubscribe(paid);
  PlayerData::OnInventoryItemAdded.Unsubscribe(granted);
  TowersManager::TowersModified.Unsubscribe(trained);

  EXPECT_EQ(OnDisk(), after) << "kept once the chest shows";
  ASSERT_GE(moments.size(), 2u) << "the price and the goods were both seen on their way";
  for (size_t i = 0; i < moments.size(); ++i)
    EXPECT_TRUE(moments[i] == before || moments[i] == after)
        << "moment " << i << " leaves " << ::testing::PrintToString(moments[i]) << " on disk";

  const DiskSnapshot& disk = disks.back();
  if (c.inventoryFileFails) {
    EXPECT_EQ(disk.PendingItems(), Names{"KnightSword"}) << "the store carries the item with its price";
    EXPECT_NE(disk.FileItems(), std::optional<Names>(Names{"KnightSword"})) << "the file never took it";
  } else {
    EXPECT_FALSE(disk.Has("PendingInventory"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, ChestOfferSaveOrderTest,
    ::testing::Values(ChestPurchase{"gear chest for gems", false, CurrencyType::Gems, 300, false},
                      ChestPurchase{"gear chest for a key", false, CurrencyType::GoldenKey, 1, false},
                      ChestPurchase{"tower chest for gems", true, CurrencyType::Gems, 300, false},
                      ChestPurchase{"gear chest, inventory file unwritable", false, CurrencyType::Gems, 300, true}),
    [](const ::testing::TestParamInfo<ChestPurchase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// ---- a chest among the daily offers ----

class DailyChestSaveOrderTest : public ShopPageTest {
 protected:
  void SetUp() override {
    ShopPageTest::SetUp();
    ASSERT_TRUE(Prefs::OpenFile(StorePath(world)));
  }
  void TearDown() override {
    Prefs::OpenInMemory();
    ShopPageTest::TearDown();
  }
  // The gems, the slot's purchase count and the items the next start owns, on disk.
  struct State {
    int gems, bought;
    Names items;
    bool operator==(const State&) const = default;
  };
  State OnDisk() {
    const DiskSnapshot& disk = disks.emplace_back(world.dataDir());
    return {disk.Int("gems").value_or(0), disk.Int(ShopTab::GetPurchaseAmountKey(3)).value_or(0), disk.Items()};
  }
  std::deque<DiskSnapshot> disks;
};

TEST_F(DailyChestSaveOrderTest, ThePriceTheCountAndTheChestsContentsReachTheDiskTogether) {
  DailyOfferOptionScriptable& offer = AddOffer("gear_chest", OfferType::chest, {Price(CurrencyType::Gems, 60)});
  offer.chestPrefab = &AddChest("Gear Chest", false);
  DailyOfferOption* slot = SlotWith(offer);
  ASSERT_EQ(slot->offer, &offer);
  ASSERT_TRUE(Prefs::Save());
  const State before = OnDisk();
  const State after{before.gems - 60, before.bought + 1, Names{"KnightSword"}};

  std::vector<State> moments;
  const platform::EventToken paid =
      PlayerData::OnCurrencyUpdated.Subscribe([&](CurrencyType, int) { moments.push_back(OnDisk()); });
  const platform::EventToken granted = PlayerData::OnInventoryItemAdded.Subscribe([&] { moments.push_back(OnDisk()); });
  const platform::EventToken shown =
      DailyOfferOption::OnRewardShown.Subscribe([&](DailyOfferOption&) { moments.push_back(OnDisk()); });
  {
    LogCapture quiet;
    slot->ProcessPurchase();
  }
  PlayerData::OnCurrencyUpdated.Unsubscribe(paid);
  PlayerData::OnInventoryItemAdded.Unsubscribe(granted);
  DailyOfferOption::OnRewardShown.Unsubscribe(shown);

  EXPECT_EQ(OnDisk(), after);
  ASSERT_GE(moments.size(), 3u) << "the price, the goods and the reward's showing were all seen";
  EXPECT_EQ(moments.back(), after) << "all of it is on disk when the reward shows";
  for (size_t i = 0; i < moments.size(); ++i)
    EXPECT_TRUE(moments[i] == before || moments[i] == after)
        << "moment " << i << " leaves {gems " << moments[i].gems << ", bought " << moments[i].bought << ", items "
        << ::testing::PrintToString(moments[i].items) << "} on disk";
}

// ---- the battle chest ----

struct ChestClaim {
  const char* name;
  int claimedBefore;
  int gold, gems;  // what the claim pays
};
void PrintTo(const ChestClaim& c, std::ostream* os) { *os << c.name; }

struct Claimed {
  int claimed, gold, gems;
  bool operator==(const Claimed&) const = default;
};
void PrintTo(const Claimed& c, std::ostream* os) {
  *os << "{claimed " << c.claimed << ", gold " << c.gold << ", gems " << c.gems << "}";
}

class BattleChestSaveOrderTest : public BattleTest, public ::testing::WithParamInterface<ChestClaim> {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ASSERT_TRUE(Prefs::OpenFile(StorePath(world)));
  }
  void TearDown() override {
    Prefs::OpenInMemory();
    BattleTest::TearDown();
  }
  Claimed OnDisk() {
    const DiskSnapshot& disk = disks.emplace_back(world.dataDir());
    return {disk.Int(BattleChestReward::kClaimedKey).value_or(0), disk.Int("gold").value_or(0),
            disk.Int("gems").value_or(0)};
  }
  std::deque<DiskSnapshot> disks;
};

TEST_P(BattleChestSaveOrderTest, TheClaimAndItsRewardReachTheDiskTogether) {
  const ChestClaim& c = GetParam();
  content.AddWorld(30);
  for (int i = 0; i < 25; ++i) content.worlds[0]->levels[i]->SetCompleted(true);  // five rewards
  CreateManagers();
  Prefs::SetInt(BattleChestReward::kClaimedKey, c.claimedBefore);
  platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
  BattleChestReward* chest = wardkeep::BuildBattleChestReward(canvas->transform(), {0, 0}, {170, 220});
  chest->particles = wardkeep::BuildParticleRewardCurrency(canvas->transform());
  world.StepFrame();
  ASSERT_GT(chest->RewardsAvailable(), 0);
  ASSERT_TRUE(Prefs::Save());
  const Claimed before = OnDisk();
  const Claimed after{c.claimedBefore + 1, before.gold + c.gold, before.gems + c.gems};

  std::vector<Claimed> moments;
  const platform::EventToken paid =
      PlayerData::OnCurrencyUpdated.Subscribe([&](CurrencyType, int) { moments.push_back(OnDisk()); });
  chest->button->Press();
  PlayerData::OnCurrencyUpdated.Unsubscribe(paid);

  EXPECT_EQ(OnDisk(), after);
  ASSERT_FALSE(moments.empty());
  for (size_t i = 0; i < moments.size(); ++i)
    EXPECT_TRUE(moments[i] == before || moments[i] == after)
        << "moment " << i << " leaves " << ::testing::PrintToString(moments[i]) << " on disk";
}

INSTANTIATE_TEST_SUITE_P(Claims, BattleChestSaveOrderTest,
                         ::testing::Values(ChestClaim{"first claim, gold", 0, 100, 0},
                                           ChestClaim{"fifth claim, gems then gold", 4, 250, 100}),
                         [](const ::testing::TestParamInfo<ChestClaim>& info) {
                           return info.param.claimedBefore == 0 ? std::string("Gold") : std::string("GemsAndGold");
                         });

}  // namespace
}  // namespace wktest
