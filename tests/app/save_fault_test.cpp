// The game's save files when the disk refuses a write or the data folder vanishes: the message
// names the file and the cause, the game goes on, the file keeps what it held, and what the game
// holds in memory is written once the disk takes it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/storage_faults.h"
#include "platform/storage/storage_test_support.h"
#include "progression/progression_fixture.h"
#include "screens/menu/shop_page_fixture.h"

namespace wktest {
namespace {

namespace fs = std::filesystem;
using platform::Files;
using platform::Prefs;
using platform::StorageFaults;

// The item names the inventory file holds, read from the disk.
std::vector<std::string> ItemsOnDisk() {
  std::vector<std::string> names;
  const std::string text = storage_test::ReadBytes(PlayerData::InventoryPath());
  const nlohmann::json doc = nlohmann::json::parse(text);
  for (const auto& item : doc.at("items")) names.push_back(item.at("resourcesName"));
  return names;
}

class InventoryFaultTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    for (const char* name : {"sword", "ring"}) itemTemplates.emplace_back().data.resourcesName = name;
  }
  void TearDown() override {
    StorageFaults::Clear();
    ProgressionTest::TearDown();
  }
  PlayerData* MakeWallet() {
    return MakeManager<PlayerData>("PlayerData", [](PlayerData&) {});
  }
  std::unique_ptr<Item> Own(int index) { return std::make_unique<Item>(itemTemplates[static_cast<size_t>(index)]); }
};

TEST_F(InventoryFaultTest, AFullDiskKeepsTheFileAndTheItemAndWritesItOnceThereIsRoom) {
  PlayerData* wallet = MakeWallet();
  wallet->AddItem(Own(0), true);
  ASSERT_EQ(ItemsOnDisk(), std::vector<std::string>{"sword"});

  StorageFaults::FailFileWrites(ENOSPC, StorageFaults::Step::Write, "inventory.json");
  {
    LogCapture log;
    wallet->AddItem(Own(1), true);
    EXPECT_TRUE(log.AnyErrorContains(PlayerData::InventoryPath(), "No space left on device"))
        << ::testing::PrintToString(log.Errors());
    world.Step(3);  // the game goes on, retrying quietly
    wallet->AddCurrency(CurrencyType::Gold, 10);
    EXPECT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
  }
  EXPECT_EQ(wallet->inventory().size(), 2u);
  EXPECT_EQ(ItemsOnDisk(), std::vector<std::string>{"sword"}) << "the file keeps its last content, whole";

  StorageFaults::Clear();
  world.Step(1.1);
  EXPECT_EQ(ItemsOnDisk(), (std::vector<std::string>{"sword", "ring"})) << "written with no further change";
  wallet->LoadInventory();
  EXPECT_EQ(wallet->inventory().size(), 2u);
}

TEST_F(InventoryFaultTest, ADataFolderRemovedWhileRunningGetsBackEveryValueAndItem) {
  Prefs::OpenFile(PlayerData::InventoryPath() + ".prefs");
  PlayerData* wallet = MakeWallet();
  wallet->AddCurrency(CurrencyType::Gold, 120);
  wallet->AddItem(Own(0), true);
  ASSERT_TRUE(Prefs::Save());

  fs::remove_all(world.dataDir());
  LogCapture log;
  wallet->AddCurrency(CurrencyType::Gems, 3);
  wallet->AddItem(Own(1), true);
  world.Step(1.5);  // the store's own save a second after the change
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(log.Contains("was removed", platform::LogType::Warning));

  EXPECT_EQ(ItemsOnDisk(), (std::vector<std::string>{"sword", "ring"}));
  const std::string store = Prefs::StorePath();
  Prefs::OpenInMemory();
  ASSERT_TRUE(Prefs::OpenFile(store));
  EXPECT_EQ(Prefs::GetInt("gold"), 120) << "saved before the folder went";
  EXPECT_EQ(Prefs::GetInt("gems"), 3);
  Prefs::OpenInMemory();
}

class ShopFileFaultTest : public ShopPageTest {
 protected:
  void SetUp() override {
    ShopPageTest::SetUp();
    AddDefaultOffers();
  }
  void TearDown() override {
    StorageFaults::Clear();
    ShopPageTest::TearDown();
  }
};

TEST_F(ShopFileFaultTest, AnUnwritableDayFileKeepsTheDaysSelectionAndItsOneTicket) {
  const std::string yesterday = R"({"day":13,"selectedOffers":[]})";
  ASSERT_TRUE(Files::WriteAllText(SaveFile(), yesterday));
  StorageFaults::FailFileWrites(EACCES, StorageFaults::Step::Open, "todayShop.json");
  {
    LogCapture log;
    Build();
    EXPECT_TRUE(log.AnyErrorContains(SaveFile(), "Permission denied")) << ::testing::PrintToString(log.Errors());
  }
  const auto drawn = Selection();
  const int tickets = Held(CurrencyType::BossModeTicket);
  EXPECT_EQ(storage_test::ReadBytes(SaveFile()), yesterday) << "the file keeps its last content";

  // The menu left and entered again while the file still cannot be written: no second draw.
  Reload();
  EXPECT_EQ(Selection(), drawn);
  EXPECT_EQ(Held(CurrencyType::BossModeTicket), tickets);

  StorageFaults::Clear();
  world.Step(1.1);
  EXPECT_EQ(nlohmann::json::parse(storage_test::ReadBytes(SaveFile())).at("day"), 14);
  Reload();
  EXPECT_EQ(Selection(), drawn);
  EXPECT_EQ(Held(CurrencyType::BossModeTicket), tickets);
}

}  // namespace
}  // namespace wktest
