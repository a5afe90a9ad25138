// The order in which the inventory and the calendar reach the disk: what a process killed at a
// given moment leaves (a copy of the data folder taken right then) holds a payment only together
// with what it paid for, and the next start over that copy finishes the job without paying twice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/chest_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/storage_faults.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "progression/daily_reward.h"
#include "progression/daily_reward_element.h"
#include "progression/progression_fixture.h"
#include "progression/towers_manager.h"
#include "screens/menu/daily_reward_prefab.h"
#include "support/disk_snapshot.h"

namespace wktest {
namespace {

using namespace std::chrono_literals;
using platform::DataFolder;
using platform::Prefs;
using platform::StorageFaults;
using Names = std::vector<std::string>;

constexpr const char* kPendingKey = "PendingInventory";

class SaveOrderTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    ASSERT_TRUE(Prefs::OpenFile((world.dataDir() / DiskSnapshot::kStoreName).string()));
    for (const char* name : {"sword", "ring"}) itemTemplates.emplace_back().data.resourcesName = name;
  }
  void TearDown() override {
    StorageFaults::Clear();
    // The store and the folder may be a copy's, which goes with the fixture.
    Prefs::OpenInMemory();
    DataFolder::Set(world.dataDir().string());
    ProgressionTest::TearDown();
  }

  PlayerData* StartWallet() {
    return MakeManager<PlayerData>("PlayerData", [](PlayerData&) {});
  }
  std::unique_ptr<Item> Own(const std::string& name) {
    for (const Item& t : itemTemplates)
      if (t.data.resourcesName == name) return std::make_unique<Item>(t);
    ADD_FAILURE() << "no template " << name;
    return nullptr;
  }
  static Names Held(const PlayerData& wallet) {
    Names out;
    for (const auto& item : wallet.inventory()) out.push_back(item->data.resourcesName);
    return out;
  }
  // The data folder as a kill right now would leave it.
  const DiskSnapshot& Disk() { return disks.emplace_back(DataFolder::Path()); }
  // The next run of the game over `disk`: every object of this run gone, its store closed, and
  // the copy's store and folder in use.
  void RestartOver(const DiskSnapshot& disk) {
    LogCapture quiet;  // a write this run still kept is given up as lost, as at a real exit
    platform::Application::Initialize("TestScene");
    ASSERT_TRUE(Prefs::OpenFile(disk.StorePath()));
    DataFolder::Set(disk.folder().string());
  }

  std::deque<DiskSnapshot> disks;
};

// ---- the inventory travels in the store until its file holds it ----

TEST_F(SaveOrderTest, AnItemWhoseFileCannotBeWrittenIsInTheStoreWithThePricePaidBeforeIt) {
  PlayerData* wallet = StartWallet();
  wallet->AddCurrency(CurrencyType::Gold, 200);
  wallet->AddItem(Own("sword"), true);
  EXPECT_FALSE(Prefs::HasKey(kPendingKey)) << "the file took the inventory: nothing is left pending";
  ASSERT_TRUE(Prefs::Save());
  {
    const DiskSnapshot& disk = Disk();
    EXPECT_EQ(disk.FileItems(), Names{"sword"});
    EXPECT_FALSE(disk.Has(kPendingKey));
  }

  StorageFaults::FailFileWrites(ENOSPC, StorageFaults::Step::Write, "inventory.json");
  LogCapture log;
  ASSERT_TRUE(wallet->RemoveCurrency(CurrencyType::Gold, 50));
  wallet->AddItem(Own("ring"), true);
  ASSERT_TRUE(log.AnyErrorContains(PlayerData::InventoryPath(), "No space left on device"))
      << ::testing::PrintToString(log.Errors());

  const DiskSnapshot& disk = Disk();
  EXPECT_EQ(disk.FileItems(), Names{"sword"}) << "the file keeps its last content";
  EXPECT_EQ(disk.PendingItems(), (Names{"sword", "ring"}));
  EXPECT_EQ(disk.Int("gold"), 150) << "the price taken before the item is in the same save";
}

// With the store failing the file waits too: written alone it would hold an item whose price a
// kill would give back.
TEST_F(SaveOrderTest, WhileTheStoreCannotBeWrittenTheFileDoesNotTakeAnItemAhead) {
  StorageFaults::Install();
  ASSERT_TRUE(Prefs::OpenFile((world.dataDir() / DiskSnapshot::kStoreName).string()));  // through the seam
  PlayerData* wallet = StartWallet();
  wallet->AddCurrency(CurrencyType::Gold, 200);
  wallet->AddItem(Own("sword"), true);
  ASSERT_TRUE(Prefs::Save());

  StorageFaults::FailStoreWrites(SQLITE_FULL);
  {
    LogCapture log;
    ASSERT_TRUE(wallet->RemoveCurrency(CurrencyType::Gold, 50));
    wallet->AddItem(Own("ring"), true);
    EXPECT_TRUE(log.AnyErrorContains("Could not save preferences", "full")) << ::testing::PrintToString(log.Errors());
  }
  {
    const DiskSnapshot& disk = Disk();
    EXPECT_EQ(disk.Int("gold"), 200);
    EXPECT_EQ(disk.Items(), Names{"sword"}) << "neither the price nor the ring is on disk";
  }
  EXPECT_EQ(Held(*wallet), (Names{"sword", "ring"})) << "the game still holds the ring";

  StorageFaults::Clear();
  ASSERT_TRUE(Prefs::Save());
  const DiskSnapshot& disk = Disk();
  EXPECT_EQ(disk.Int("gold"), 150);
  EXPECT_EQ(disk.Items(), (Names{"sword", "ring"})) << "the store carries the ring with its price";
}

TEST_F(SaveOrderTest, TheNextStartTakesTheItemFromTheStoreAndFinishesTheFileOnceItCan) {
  PlayerData* wallet = StartWallet();
  wallet->AddCurrency(CurrencyType::Gold, 200);
  wallet->AddItem(Own("sword"), true);
  StorageFaults::FailFileWrites(ENOSPC, StorageFaults::Step::Write, "inventory.json");
  {
    LogCapture quiet;
    wallet->RemoveCurrency(CurrencyType::Gold, 50);
    wallet->AddItem(Own("ring"), true);
  }
  RestartOver(Disk());

  // The disk is still full at this start: the items come from the store, which keeps them.
  {
    LogCapture log;
    wallet = StartWallet();
    EXPECT_TRUE(log.AnyErrorContains("inventory.json", "No space left on device"))
        << ::testing::PrintToString(log.Errors());
  }
  EXPECT_EQ(Held(*wallet), (Names{"sword", "ring"}));
  EXPECT_EQ(wallet->Gold(), 150);
  {
    const DiskSnapshot& disk = Disk();
    EXPECT_EQ(disk.PendingItems(), (Names{"sword", "ring"})) << "not given up while the file lacks it";
    EXPECT_EQ(disk.FileItems(), Names{"sword"});
  }

  StorageFaults::Clear();
  RestartOver(disks.back());
  {
    LogCapture log;
    wallet = StartWallet();
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  }
  EXPECT_EQ(Held(*wallet), (Names{"sword", "ring"}));
  EXPECT_EQ(wallet->Gold(), 150);
  EXPECT_FALSE(Prefs::HasKey(kPendingKey));
  ASSERT_TRUE(Prefs::Save());
  const DiskSnapshot& disk = Disk();
  EXPECT_EQ(disk.FileItems(), (Names{"sword", "ring"})) << "the start wrote the file from the store";
  EXPECT_FALSE(disk.Has(kPendingKey));
  EXPECT_EQ(disk.Int("gold"), 150);
}

TEST_F(SaveOrderTest, APendingInventoryThatIsNoInventoryIsReportedAndTheFileIsReadInstead) {
  struct Case {
    const char* name;
    const char* pending;
  };
  const Case cases[] = {
      {"cut short", R"({"items":[{"resourcesName":"ring")"},
      {"empty", ""},
      {"a list", R"([{"resourcesName":"ring"}])"},
      {"items not a list", R"({"items":{"resourcesName":"ring"}})"},
      {"no items", R"({"inventory":[{"resourcesName":"ring"}]})"},
  };
  const std::string file = R"({"items":[{"resourcesName":"sword","equipped":false}]})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::Files::WriteAllText(PlayerData::InventoryPath(), file));
    Prefs::SetString(kPendingKey, c.pending);
    ASSERT_TRUE(Prefs::Save());
    RestartOver(Disk());

    LogCapture log;
    PlayerData* wallet = StartWallet();
    EXPECT_TRUE(log.AnyErrorContains("\"PendingInventory\") is not an inventory", PlayerData::InventoryPath()))
        << ::testing::PrintToString(log.Errors());
    EXPECT_EQ(Held(*wallet), Names{"sword"});
    ASSERT_TRUE(Prefs::Save());
    const DiskSnapshot& disk = Disk();
    EXPECT_FALSE(disk.Has(kPendingKey)) << "the bad value is gone: the next start does not report it again";
    EXPECT_EQ(disk.FileItems(), Names{"sword"}) << "the file is left as it was";
  }
}

// ---- the calendar marks a day in the save that pays it ----

class CalendarSaveOrderTest : public SaveOrderTest {
 protected:
  void SetUp() override {
    SaveOrderTest::SetUp();
    tower.skillName = "Bow";
    tower.unlockType = UnlockType::Start;
    gearChest.chestName = "Gear Chest";
    gearChest.rewardAmount = 1;
    gearChest.possibleRewards = {&itemTemplates.front()};  // the sword
    DailyRewardDrop chestDay;
    chestDay.rewardType = DailyRewardType::chest;
    chestDay.chestPrefab = &gearChest;
    DailyRewardDrop goldDay;
    goldDay.currencyType = CurrencyType::Gold;
    goldDay.rewardAmount = 10;
    ContentDatabase::Instance().week1Drops = {chestDay, goldDay, goldDay, goldDay, goldDay, goldDay, goldDay};
  }
  // The run-long managers and the menu's calendar, as a start builds them.
  void StartMenu() {
    MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) { m.allTowers = {&tower}; });
    wallet = StartWallet();
    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    calendar = wardkeep::BuildDailyRewardPanel(canvas->transform());
    calendar->Open();
  }
  std::vector<int> OpenDays() const {
    std::vector<int> open;
    for (DailyRewardElement* e : calendar->dailyRewardElements)
      if (e->claimeable && !e->blocked) open.push_back(e->index);
    return open;
  }

  TowerSkillCardData tower;
  ChestData gearChest;
  PlayerData* wallet = nullptr;
  DailyReward* calendar = nullptr;
};

TEST_F(CalendarSaveOrderTest, AChestDayIsClaimedOnDiskWheneverItsItemIsAndIsNeverPaidTwice) {
  StartMenu();
  ASSERT_EQ(OpenDays(), std::vector<int>{0});
  ASSERT_TRUE(Prefs::Save());

  // The disk at each moment of the claim a test can stop at: the item added (not yet saved), the
  // calendar reporting what the chest paid (the chest's own save is done, the calendar's is not),
  // and the claim finished.
  std::vector<const DiskSnapshot*> moments;
  const platform::EventToken added = PlayerData::OnInventoryItemAdded.Subscribe([&] { moments.push_back(&Disk()); });
  const int token = platform::Debug::AddListener([&](const platform::LogMessage& m) {
    if (m.message.find("the chest of day 1 paid the item") != std::string::npos) moments.push_back(&Disk());
  });
  calendar->claimButton->Press();
  platform::Debug::RemoveListener(token);
  PlayerData::OnInventoryItemAdded.Unsubscribe(added);
  ASSERT_EQ(moments.size(), 2u) << "both moments were reached";
  moments.push_back(&Disk());
  EXPECT_EQ(moments.back()->Items(), Names{"sword"});

  const auto start = now;
  for (size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE("stopped at moment " + std::to_string(i));
    const DiskSnapshot& disk = *moments[i];
    if (!disk.Items().empty()) {
      EXPECT_EQ(disk.Int(DailyReward::DropKey(0)), 1) << "the item is on disk: so is the claim";
    }

    // The next start the same day: a claim that reached the disk is not offered again; one that
    // did not is, and pays once.
    SetNow(start + 1h);
    RestartOver(disk);
    StartMenu();
    if (calendar->claimButton->interactable()) calendar->claimButton->Press();
    calendar->ClaimActiveReward();
    EXPECT_EQ(Held(*wallet), Names{"sword"});
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Disk().Int(DailyReward::DropKey(0)), 1);

    // The next day opens day 2, not the chest's again.
    SetNow(start + 25h);
    RestartOver(disks.back());
    StartMenu();
    EXPECT_EQ(OpenDays(), std::vector<int>{1});
    EXPECT_EQ(Held(*wallet), Names{"sword"});
  }
}

}  // namespace
}  // namespace wktest
