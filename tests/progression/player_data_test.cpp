/*
 * Checks the player's wallet: currency amounts kept in prefs, lives that come back with time, and
 * an inventory kept in a JSON file. A test usually writes prefs or the file first and then creates
 * the wallet, which stands for the next start of the game; a log capture is opened before that
 * when startup messages matter. Time comes from the fixture's clock, so countdowns can be compared
 * exactly. Listeners are subscribed on events of the class, not of one wallet, so tests
 * unsubscribe them before their local variables go away.
 */
#include "progression/player_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "progression/progression_fixture.h"
#include "screens/menu/insta_shop.h"

using namespace std::chrono_literals;
using platform::Files;
using platform::Prefs;

namespace {

class PlayerDataTest : public wktest::ProgressionTest {
 protected:
  // The setup callback is empty because the wallet takes its state from the store. Whatever a test
  // wants it to find must be written before this call.
  PlayerData* MakeWallet() {
    return wktest::MakeManager<PlayerData>("PlayerData", [](PlayerData&) {});
  }
  // Stores lives and a timer start `ago` before now, as a previous run would have left them.
  void StoreLives(int lives, std::chrono::minutes ago) {
    Prefs::SetInt("lives", lives);
    PlayerData::SetLivesTimer(now - ago);
  }
  // Apart from the damage, the values are fixed or derived from the name, which lets the
  // round-trip test spell out the saved text. The reference is kept while further templates are
  // added, so the container must not move its elements.
  Item& AddTemplate(const std::string& name, int damage) {
    Item& item = itemTemplates.emplace_back();
    item.data.resourcesName = name;
    item.data.itemName = "The " + name;
    item.data.itemType = ItemType::Gloves;
    item.data.icon.name = "items/" + name;
    item.data.rarity = 2;
    item.data.damage = damage;
    item.data.health = 7;
    item.data.description = name + " text";
    return item;
  }
  // Works on a copy, so setting the equipped flag leaves the template as it was.
  std::unique_ptr<Item> Own(const Item& itemTemplate, bool equipped) {
    auto owned = std::make_unique<Item>(itemTemplate);
    owned->data.equipped = equipped;
    return owned;
  }
  // Asks the wallet class for the path, so both use the same file. It returns void because
  // ASSERT_TRUE can only be used in such a function.
  void WriteInventory(const std::string& text) { ASSERT_TRUE(Files::WriteAllText(PlayerData::InventoryPath(), text)); }
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> out;
    // find(...) == 0 means "starts with", so whatever follows this prefix in the file name does
    // not matter.
    for (const auto& e : std::filesystem::directory_iterator(world.dataDir()))
      if (e.path().filename().string().find("inventory.json.corrupt") == 0) out.push_back(e.path());
    return out;
  }
};

TEST_F(PlayerDataTest, FreshStoreGivesTheStartingAmountsAndReportsTheMissingInventoryOnce) {
  wktest::LogCapture log;
  PlayerData* wallet = MakeWallet();
  struct Case {
    CurrencyType currency;
    int amount;
  };
  const Case cases[] = {
      {CurrencyType::Lives, 5},         {CurrencyType::BossModeTicket, 1}, {CurrencyType::NukeTickets, 1},
      {CurrencyType::Gold, 0},          {CurrencyType::Gems, 0},           {CurrencyType::FortuneTicket, 0},
      {CurrencyType::ReviveTickets, 0}, {CurrencyType::TalentPoints, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wallet->GetCurrencyAmount(c.currency), c.amount) << PlayerData::CurrencyName(c.currency);
  int notFound = 0;
  // The comparison adds 0 or 1. Counting the messages, rather than looking for one, would reveal a
  // second load during startup.
  for (const auto& m : log.messages) notFound += m.message == "Save file not found!";
  EXPECT_EQ(notFound, 1);
  EXPECT_TRUE(wallet->inventory().empty());
  // A missing inventory file is normal on a first run, so it is logged below error level.
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << ::testing::PrintToString(log.Errors());
}

TEST_F(PlayerDataTest, PrefsKeysAreTheLowerCaseMemberNames) {
  const std::pair<CurrencyType, const char*> keys[] = {
      {CurrencyType::Gold, "gold"},
      {CurrencyType::SilverKey, "silverkey"},
      {CurrencyType::BossModeTicket, "bossmodeticket"},
      {CurrencyType::RewardedVideo, "rewardedvideo"},
      {CurrencyType::RealIAPCurrency, "realiapcurrency"},
      {CurrencyType::NukeTickets, "nuketickets"},
      {CurrencyType::ReviveTickets, "revivetickets"},
  };
  for (auto [currency, key] : keys) EXPECT_EQ(PlayerData::CurrencyKey(currency), key);
  // Written under literal names rather than through CurrencyKey, so a change to the key scheme,
  // which would orphan stored amounts, makes this test fail.
  Prefs::SetInt("gems", 33);
  Prefs::SetInt("revivetickets", 2);
  PlayerData* wallet = MakeWallet();
  EXPECT_EQ(wallet->Gems(), 33);
  EXPECT_EQ(wallet->GetCurrencyAmount(CurrencyType::ReviveTickets), 2);
}

TEST_F(PlayerDataTest, AddCurrencyDoesNotEnforceCapsAndAnnouncesTheNewAmount) {
  PlayerData* wallet = MakeWallet();
  std::vector<std::pair<CurrencyType, int>> heard;
  auto token = PlayerData::OnCurrencyUpdated.Subscribe([&](CurrencyType c, int v) { heard.emplace_back(c, v); });
  wallet->AddCurrency(CurrencyType::BossModeTicket, 5);
  PlayerData::OnCurrencyUpdated.Unsubscribe(token);
  // One ticket to start with plus five makes 6, well over the maximum of 2. Code that wants the
  // cap has to apply it before adding.
  EXPECT_EQ(wallet->GetCurrencyAmount(CurrencyType::BossModeTicket), 6);
  EXPECT_EQ(PlayerData::GetMaxAmount(CurrencyType::BossModeTicket), 2);
  EXPECT_EQ(Prefs::GetInt("bossmodeticket"), 6);
  ASSERT_EQ(heard.size(), 1u);
  // Listeners receive the new total, 6, not the 5 that was added.
  EXPECT_EQ(heard[0], std::make_pair(CurrencyType::BossModeTicket, 6));
}

TEST_F(PlayerDataTest, TheStoreIsTheAuthorityAndAListenerCannotUndoAChange) {
  PlayerData* wallet = MakeWallet();
  Prefs::SetInt("gold", 40);  // changed behind the wallet's back
  // A listener that pays out another currency in reaction must not roll back the first change.
  auto token = PlayerData::OnCurrencyUpdated.Subscribe([&](CurrencyType c, int) {
    // The check on Gold also ends the recursion: adding gems calls this listener again, and that
    // inner call does nothing.
    if (c == CurrencyType::Gold) wallet->AddCurrency(CurrencyType::Gems, 1);
  });
  wallet->AddCurrency(CurrencyType::Gold, 2);
  PlayerData::OnCurrencyUpdated.Unsubscribe(token);
  // 40 from the store plus 2. Had the wallet added to the amount it saw at startup, the result
  // would be 2 and the 40 would be lost.
  EXPECT_EQ(wallet->Gold(), 42);
  EXPECT_EQ(Prefs::GetInt("gold"), 42);
  EXPECT_EQ(Prefs::GetInt("gems"), 1);
}

TEST_F(PlayerDataTest, RemoveCurrencyRefusesWhenShort) {
  Prefs::SetInt("gold", 10);
  PlayerData* wallet = MakeWallet();
  int events = 0;
  auto token = PlayerData::OnCurrencyUpdated.Subscribe([&](CurrencyType, int) { ++events; });
  // One short is refused as a whole: no partial payment, no event.
  EXPECT_FALSE(wallet->RemoveCurrency(CurrencyType::Gold, 11));
  EXPECT_EQ(wallet->Gold(), 10);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(wallet->RemoveCurrency(CurrencyType::Gold, 10));
  EXPECT_EQ(wallet->Gold(), 0);
  EXPECT_EQ(events, 1);
  // This currency has no balance to draw on: removal reports success, yet the amount stays 0 and
  // no event is raised.
  EXPECT_TRUE(wallet->RemoveCurrency(CurrencyType::RewardedVideo, 3));
  EXPECT_EQ(wallet->GetCurrencyAmount(CurrencyType::RewardedVideo), 0);
  EXPECT_EQ(events, 1);
  PlayerData::OnCurrencyUpdated.Unsubscribe(token);
}

TEST_F(PlayerDataTest, SpendingShortOpensTheQuickShopOrSaysThereIsNone) {
  Prefs::SetInt("gems", 5);
  Prefs::SetInt("gold", 100);
  PlayerData* wallet = MakeWallet();
  InstaShop* gemsShop =
      wktest::MakeManager<InstaShop>("GemsShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gems; });
  int ran = 0;
  // One gem short, so the action is not run and the shop for that currency opens instead. Opening
  // it does not queue the action for later.
  wallet->SpendGems(6, [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(wallet->Gems(), 5);
  EXPECT_EQ(gemsShop->openCount, 1);
  // Enough gold: 60 leaves the wallet and the action runs once, with no shop involved.
  wallet->SpendGold(60, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(wallet->Gold(), 40);

  wktest::LogCapture log;
  // No video is ever available in this build and no quick shop sells videos.
  wallet->SpendCurrency(CurrencyType::RewardedVideo, 1, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.ContainsError("No shop found for currency type RewardedVideo"));
  EXPECT_TRUE(log.ContainsError("No shop available for currency type RewardedVideo"));
  // Nothing is sold for real money: the request is only logged.
  wallet->SpendCurrency(CurrencyType::RealIAPCurrency, 999, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains("Real-money purchase requested", platform::LogType::Log));
  EXPECT_EQ(wallet->GetCurrencyAmount(CurrencyType::RealIAPCurrency), 0);
  // The action may be left out. Being 45 gems short still opens the shop, a second time.
  wallet->SpendCurrency(CurrencyType::Gems, 50);
  EXPECT_EQ(gemsShop->openCount, 2);
}

TEST_F(PlayerDataTest, AQuickShopOnAnObjectNeverActiveIsFoundAndOpened) {
  PlayerData* wallet = MakeWallet();
  platform::GameObject* go = platform::GameObject::Create("GoldShop");
  // Has to happen before the component is added, since a component on an active object would be
  // awoken and register itself.
  go->SetActive(false);
  InstaShop* goldShop = go->AddComponent<InstaShop>();  // not awoken: not registered by itself
  wktest::LogCapture log;
  // Finds the shop by searching, because nothing has registered it. No currency is set on it, so
  // the test relies on Gold being what a new shop stands for.
  EXPECT_TRUE(InstaShop::HasShop(CurrencyType::Gold));
  int ran = 0;
  wallet->SpendGold(10, [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(goldShop->openCount, 1);
  EXPECT_TRUE(goldShop->IsOpen());
  // Opening the shop also activates its object, and closing it below deactivates the object again.
  // The lookup therefore has to work for inactive shops each time.
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << ::testing::PrintToString(log.Errors());
  goldShop->ClosePanel();
  EXPECT_FALSE(go->activeSelf());
  wallet->SpendCurrency(CurrencyType::Gold, 10);
  EXPECT_EQ(goldShop->openCount, 2) << "a closed shop opens again";
}

struct OfflineLivesCase {
  int lives;
  // Age of the stored timer start when the game opens; a life takes 30 minutes.
  int minutesAgo;
  int livesAfter;
  int minutesToNextLife;  // counted from the start
};

class OfflineLivesTest : public PlayerDataTest, public ::testing::WithParamInterface<OfflineLivesCase> {};

TEST_P(OfflineLivesTest, LivesEarnedWhileClosedArePaidAndTheCountdownRestartsNow) {
  const OfflineLivesCase& c = GetParam();
  StoreLives(c.lives, std::chrono::minutes(c.minutesAgo));
  PlayerData* wallet = MakeWallet();
  EXPECT_EQ(wallet->Lives(), c.livesAfter);
  // The wallet answers in seconds, the table holds minutes.
  EXPECT_DOUBLE_EQ(wallet->TimeToNextLife().count(), c.minutesToNextLife * 60.0);
}

// In the last two cases, 300 minutes would give ten lives but the cap stops at 5, and 60 minutes
// is exactly two periods, so 1 becomes 3: a period that has just ended counts in full.
INSTANTIATE_TEST_SUITE_P(Cases, OfflineLivesTest,
                         ::testing::Values(
                             // +3 would pass the cap of 5: lives fill and the timer restarts now.
                             OfflineLivesCase{3, 95, 5, 30},
                             // +1, and the 15 minutes left over are dropped.
                             OfflineLivesCase{2, 45, 3, 30},
                             // Not yet a whole period: nothing changes.
                             OfflineLivesCase{4, 20, 4, 10}, OfflineLivesCase{0, 300, 5, 30},
                             OfflineLivesCase{1, 60, 3, 30}));

TEST_F(PlayerDataTest, LosingALifeFromFullStartsTheTimerAndALaterLossDoesNotRestartIt) {
  StoreLives(5, 600min);  // stale start from long ago: idle while full
  PlayerData* wallet = MakeWallet();
  EXPECT_EQ(wallet->Lives(), 5);
  // Dropping below the cap has to restart the timer. With the old start from 600 minutes ago, the
  // lost life would be paid back at once.
  wallet->LoseLife();
  EXPECT_EQ(wallet->Lives(), 4);
  EXPECT_DOUBLE_EQ(wallet->TimeToNextLife().count(), 30 * 60.0);
  Advance(10min);
  wallet->LoseLife();
  EXPECT_EQ(wallet->Lives(), 3);
  // The second loss keeps the running countdown, so 10 of the 30 minutes are already served.
  // Restarting it would take that waiting time from the player.
  EXPECT_DOUBLE_EQ(wallet->TimeToNextLife().count(), 20 * 60.0);
}

TEST_F(PlayerDataTest, LivesComeBackOneAtATimeWhileTheGameRuns) {
  PlayerData* wallet = MakeWallet();
  wallet->LoseLife();
  wallet->LoseLife();
  // Frames alone give nothing while the clock stands still.
  world.StepFrames(3);
  EXPECT_EQ(wallet->Lives(), 3);
  Advance(30min);
  world.StepFrames(3);
  // Three frames pass but one life is paid: the first frame pays it and restarts the timer, and
  // the next two find no time elapsed.
  EXPECT_EQ(wallet->Lives(), 4) << "one life per frame check, and the timer restarts";
  EXPECT_DOUBLE_EQ(wallet->TimeToNextLife().count(), 30 * 60.0);
  Advance(30min);
  world.StepFrame();
  EXPECT_EQ(wallet->Lives(), 5);
  // Two whole periods at full lives must not be saved up or pushed past 5.
  Advance(60min);
  world.StepFrames(2);
  EXPECT_EQ(wallet->Lives(), 5) << "never past the cap";
}

TEST_F(PlayerDataTest, LoseLifeAtZeroLeavesZeroAndClearsTheFlag) {
  Prefs::SetInt("lives", 0);
  PlayerData* wallet = MakeWallet();
  // Set after the wallet exists; set earlier, startup would already have used it up.
  PlayerData::SetLoseLifeOnLoad(true);
  wallet->LoseLife();
  EXPECT_EQ(wallet->Lives(), 0);
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  // The default of -1 tells a stored 0 from a missing key: the flag is written back, not deleted.
  EXPECT_EQ(Prefs::GetInt("LoseLifeOnLoad", -1), 0);
}

TEST_F(PlayerDataTest, AWorldBattleAbandonedByClosingTheGameCostsItsLifeAtTheNextStart) {
  Prefs::SetInt("LoseLifeOnLoad", 1);
  PlayerData* wallet = MakeWallet();
  // Startup finds the flag and charges the life: 5 becomes 4. It also clears the flag, so the same
  // battle is not charged twice, and starts the countdown.
  EXPECT_EQ(wallet->Lives(), 4);
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad());
  EXPECT_DOUBLE_EQ(wallet->TimeToNextLife().count(), 30 * 60.0);
  Prefs::SetInt("LoseLifeOnLoad", 2);
  EXPECT_FALSE(PlayerData::LoseLifeOnLoad()) << "only 1 reads as true";
}

TEST_F(PlayerDataTest, AnUnreadableLivesTimerIsReportedAndRestartsTheCountdown) {
  Prefs::SetInt("lives", 2);
  Prefs::SetString("lives_timer", "yesterday-ish");
  wktest::LogCapture log;
  PlayerData* wallet = MakeWallet();
  // The report names both the key and the bad text, so the broken entry can be found from the log.
  EXPECT_TRUE(log.AnyErrorContains("lives_timer", "yesterday-ish"));
  EXPECT_EQ(wallet->Lives(), 2);
  // With no usable start time, no lives are paid for the time away: the 2 lives stay and a full
  // period begins.
  EXPECT_DOUBLE_EQ(wallet->TimeToNextLife().count(), 30 * 60.0);
}

TEST_F(PlayerDataTest, ALaterDuplicateDestroysItselfAndTheFirstStaysLive) {
  PlayerData* first = MakeWallet();
  PlayerData* second = MakeWallet();
  EXPECT_EQ(PlayerData::Instance(), first);
  // Destruction is only pending at this point and is carried out by the frame step. `second` must
  // not be used after that.
  EXPECT_TRUE(second->gameObject()->IsDestroyPending());
  world.StepFrame();
  // Checked again after the step, because the duplicate's teardown must not clear the instance
  // that belongs to the first wallet.
  EXPECT_EQ(PlayerData::Instance(), first);
}

TEST_F(PlayerDataTest, InventoryRoundTripKeepsOrderAndEquippedAndTakesValuesFromTheTemplates) {
  Item& sword = AddTemplate("sword", 10);
  Item& ring = AddTemplate("ring", 2);
  PlayerData* wallet = MakeWallet();
  int updated = 0, added = 0;
  auto t1 = PlayerData::OnInventoryUpdated.Subscribe([&] { ++updated; });
  auto t2 = PlayerData::OnInventoryItemAdded.Subscribe([&] { ++added; });
  // The second argument is true and no SaveInventory call follows, yet the file read below holds
  // the items: the addition itself has written them.
  wallet->AddItem(Own(ring, false), true);
  wallet->AddItem(Own(sword, true), true);
  wallet->AddItem(Own(ring, true), true);
  // Unsubscribed here so the reloads and removals further down cannot change the counts or reach
  // these local counters.
  PlayerData::OnInventoryUpdated.Unsubscribe(t1);
  PlayerData::OnInventoryItemAdded.Unsubscribe(t2);
  EXPECT_EQ(updated, 3);
  EXPECT_EQ(added, 3);

  std::string text = *Files::ReadAllText(PlayerData::InventoryPath());
  EXPECT_EQ(text.find('\n'), std::string::npos) << "written compactly";
  // rfind from position 0 tests whether the text begins with this record. The field order is
  // therefore part of what is checked, as is the item type being stored as a number.
  EXPECT_EQ(text.rfind(R"({"items":[{"resourcesName":"ring","itemName":"The ring","resourceUpgradeName":"",)"
                       R"("itemType":2,"icon":{"name":"items/ring"},"rarity":2,"damage":2,"health":7,)"
                       R"("description":"ring text","equipped":false},)",
                       0),
            0u)
      << text;

  // Content changes between runs: owned items take the template's values, not the file's.
  sword.data.damage = 99;
  // Reads the file back into the same wallet, which replaces the three entries instead of adding
  // to them.
  wallet->LoadInventory();
  ASSERT_EQ(wallet->inventory().size(), 3u);
  const char* names[] = {"ring", "sword", "ring"};
  const bool equipped[] = {false, true, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(wallet->inventory()[i]->data.resourcesName, names[i]);
    EXPECT_EQ(wallet->inventory()[i]->data.equipped, equipped[i]);
  }
  // The file still says 10, so 99 can only come from the template. The equipped flag checked above
  // is the player's own state and does come from the file.
  EXPECT_EQ(wallet->inventory()[1]->data.damage, 99);
  EXPECT_NE(&wallet->inventory()[1]->data, &sword.data) << "an owned copy, not the template";

  // Removal matches the very entry, not an equal one.
  const Item& secondRing = *wallet->inventory()[2];
  // Entries 0 and 2 are both rings and differ in the equipped flag. Removal by name would take
  // entry 0 and leave the equipped one. The reference must not be used after this line, as its
  // item is gone.
  wallet->RemoveItem(secondRing, true);
  ASSERT_EQ(wallet->inventory().size(), 2u);
  EXPECT_FALSE(wallet->inventory()[0]->data.equipped);
  wallet->RemoveItem(0);
  // Loading again shows that both removals reached the file, including the one by index that
  // passed no save argument; otherwise a ring would be back.
  wallet->LoadInventory();
  ASSERT_EQ(wallet->inventory().size(), 1u);
  EXPECT_EQ(wallet->inventory()[0]->data.resourcesName, "sword");
}

TEST_F(PlayerDataTest, ARecordWhoseTemplateIsGoneIsLeftOutInPlayButKeptInTheFile) {
  AddTemplate("sword", 10);
  WriteInventory(R"({"items":[{"resourcesName":"gone","equipped":true},{"resourcesName":"sword","equipped":true}]})");
  wktest::LogCapture log;
  PlayerData* wallet = MakeWallet();
  EXPECT_TRUE(log.ContainsError("Item not found: gone"));
  ASSERT_EQ(wallet->inventory().size(), 1u);
  EXPECT_EQ(wallet->inventory()[0]->data.resourcesName, "sword");
  EXPECT_TRUE(wallet->inventory()[0]->data.equipped);
  // Its template may be back next run (a content file that failed to load): the record stays.
  ASSERT_TRUE(wallet->SaveInventory());
  // The unknown record is written back as the JSON it was read from. The JSON library sorts object
  // keys by name, so "equipped" comes before "resourcesName" here, unlike in records of known
  // items.
  EXPECT_NE(Files::ReadAllText(PlayerData::InventoryPath())->find(R"({"equipped":true,"resourcesName":"gone"})"),
            std::string::npos);
}

class CorruptInventoryTest : public PlayerDataTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CorruptInventoryTest, IsReportedByNameKeptAsideAndTheGameStartsWithNoItems) {
  AddTemplate("sword", 10);
  Prefs::SetInt("gold", 77);
  const std::string original = GetParam();
  WriteInventory(original);
  wktest::LogCapture log;
  PlayerData* wallet = MakeWallet();
  EXPECT_TRUE(log.AnyErrorContains("inventory.json"));
  EXPECT_TRUE(wallet->inventory().empty());
  auto aside = AsideFiles();
  // Exactly one copy, equal to the original text, so the player's data can still be recovered by
  // hand.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*Files::ReadAllText(aside[0].string()), original);
  EXPECT_EQ(wallet->Gold(), 77) << "the prefs keep their values";
  EXPECT_EQ(wallet->Lives(), 5);
  // The game carries on: the next save writes a fresh, readable file.
  wallet->AddItem(std::make_unique<Item>(itemTemplates[0]), true);
  // Loading back proves that the new file is readable and holds just the new item, with nothing
  // left of the broken text.
  wallet->LoadInventory();
  EXPECT_EQ(wallet->inventory().size(), 1u);
}

// The first two texts are not valid JSON: one is cut off, one is plain words. The other three
// parse but have the wrong shape: an array at the top, items that are not a list, and no items at
// all. Both sorts must end the same way.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptInventoryTest,
                         ::testing::Values("{\"items\":[{\"resourcesName\":\"sword\"", "not json at all", "[1,2,3]",
                                           "{\"items\":5}", "{\"things\":[]}"));

TEST_F(PlayerDataTest, UnreadableRecordsAreReportedAndTheOriginalKeptWhileTheRestLoads) {
  AddTemplate("sword", 10);
  const std::string original = R"({"items":[{"resourcesName":"sword","equipped":true},7,{"equipped":"yes"}]})";
  WriteInventory(original);
  wktest::LogCapture log;
  PlayerData* wallet = MakeWallet();
  // Records are reported by position, since a broken one may have no name. The number 7 is not an
  // object, and the next has text where a flag belongs.
  EXPECT_TRUE(log.AnyErrorContains("inventory.json", "items[1]"));
  EXPECT_TRUE(log.AnyErrorContains("inventory.json", "items[2]"));
  ASSERT_EQ(wallet->inventory().size(), 1u);
  auto aside = AsideFiles();
  // Losing even a few records is reason enough to keep the original aside, although the first item
  // loads normally.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*Files::ReadAllText(aside[0].string()), original);
  // The file now holds what was readable, so the next start has the same inventory.
  wallet->LoadInventory();
  ASSERT_EQ(wallet->inventory().size(), 1u);
  EXPECT_TRUE(wallet->inventory()[0]->data.equipped);
}

TEST_F(PlayerDataTest, DeleteAllPlayerDataZeroesAmountsEmptiesTheInventoryAndKeepsOtherKeys) {
  AddTemplate("sword", 10);
  Prefs::SetInt("gold", 9);
  Prefs::SetInt("TowerLevel_x", 3);
  PlayerData* wallet = MakeWallet();
  wallet->AddItem(std::make_unique<Item>(itemTemplates[0]), true);
  wallet->DeleteAllPlayerData();
  EXPECT_EQ(wallet->Gold(), 0);
  // Zero, not the 5 lives of a fresh store: the wallet in memory is emptied and does not go back
  // to starting amounts.
  EXPECT_EQ(wallet->Lives(), 0);
  // The key is removed rather than stored as 0, so the next start treats the currency as new.
  EXPECT_FALSE(Prefs::HasKey("gold"));
  EXPECT_EQ(Prefs::GetInt("TowerLevel_x"), 3);
  // The inventory file stays and holds an empty list, so the next load finds a valid file.
  EXPECT_EQ(*Files::ReadAllText(PlayerData::InventoryPath()), R"({"items":[]})");
}

}  // namespace
