/*
 * Checks which purchase event each rewarded-video placement produces, and what a reward does to
 * the player's gold, the screens and the log. SetUp adds two worlds and a sink that copies
 * purchase parameters and notes the arrival of every event; Start then brings up the managers and
 * a battle. The placement tests call MakePurchaseEvent directly, while the reward tests push a
 * placement through FakeVideoService and read the recordings afterwards. Each reward test installs
 * the fake service before it creates the managers.
 */
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/gold_handler.h"
#include "content/level_data_scriptable.h"
#include "platform/core/prefab.h"
#include "screens/end_game_canvas.h"
#include "screens/ui_manager.h"
#include "services/analytics.h"
#include "services/analytics_events.h"
#include "support/fake_video_service.h"

namespace wktest {
namespace {

// A battle on the second level of the first world (the first is completed) at its third wave,
// with every analytics event recorded.
class AdsManagerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The second world needs at least two hunts, because the hunt test selects hunts[1] of
    // worldRecords[1].
    content.AddWorld(3);
    content.AddWorld(2, 2);
    Analytics::SetSink([this](const Analytics::Event& ev) {
      if (ev.eventName == "purchase") purchases.push_back(ev.paramsDictionary);
      // Runs for every event, not only purchases, so a test that checks the order has to clear the
      // list after its own setup.
      order.push_back("event");
    });
  }
  void TearDown() override {
    // The sink's lambda captures this fixture, so it must be gone before the fixture is destroyed.
    Analytics::SetSink({});
    FakeVideoService::Uninstall();
    BattleTest::TearDown();
  }
  void Start() {
    CreateManagers();
    // Completed before the battle starts, so that the battle falls on the second level, index 1.
    // currentWave is an index too: 2 is reported as main_wave 3.
    content.worldRecords[0].levels[0]->SetCompleted(true);
    StartQuietBattle();
    battle.waveManager->currentWave = 2;
  }

  std::vector<std::string> Keys(const Analytics::Parameters& params) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    return keys;
  }
  // A missing key fails the test here. A value of another type gives T{} instead of letting
  // std::get throw, so the rest of the test still runs.
  template <class T>
  static T Param(const Analytics::Parameters& params, const char* key) {
    const Analytics::Value* v = params.Find(key);
    EXPECT_NE(v, nullptr) << key;
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : T{};
  }

  std::vector<Analytics::Parameters> purchases;
  std::vector<std::string> order;
};

// One expected event per row. The null and 0 sentinels mean that the key itself must be absent,
// not that it holds an empty value.
struct PlacementCase {
  const char* placement;
  const char* uiName;  // null: not set
  const char* offerName;
  bool context;
  int hc;              // 0: not set
  const char* softAV;  // null: not set
};

TEST_F(AdsManagerTest, EveryPlacementHasItsPurchaseEvent) {
  Start();
  const PlacementCase cases[] = {
      {"RV_Reroll", "CardSelection", "Reroll", true, 0, nullptr},
      {"RV_SpecialCard", "CardSelection", "SpecialCard", true, 0, nullptr},
      {"RV_Revive", "Revive", "Revive", true, 0, nullptr},
      {"RV_EndLevelEarning", "EndGameCanvas", "DoubleGoldEarning", true, 0, nullptr},
      {"RV_ActiveSkill", "Gameplay", "ActiveSkill", true, 0, nullptr},
      {"RV_ActiveSkill_meteorites", "Gameplay", "meteorites", true, 0, nullptr},
      {"RV_SpecialTowerUpgrade", "Gameplay", "SpecialTowerUpgrade", true, 0, nullptr},
      {"RV_RestoreHP", "Gameplay", "RestoreHP", false, 0, nullptr},
      {"RV_ShopFreeGems", "Shop", "FreeGems", false, 35, nullptr},
      {"RV_ShopFreeGold", "Shop", "FreeGold", false, 0, nullptr},
      {"RV_ShopFreeChest", "Shop", "FreeChest", false, 0, "100"},
      {"RV_SomethingElse", nullptr, "", false, 0, nullptr},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.placement);
    const PurchaseEvent ev = AdsManager::MakePurchaseEvent(c.placement);
    const Analytics::Parameters& p = ev.paramsDictionary;
    EXPECT_EQ(ev.eventName, "purchase");

    // Parameters keep the order in which they were set, so the expected list is built in that
    // order: the optional keys, the seven keys of the offer, then the battle context.
    std::vector<std::string> keys;
    if (c.uiName) keys.push_back("ui_name");
    if (c.hc) keys.push_back("hc");
    if (c.softAV) keys.push_back("soft_A_v");
    for (const char* k : {"offer_types", "offer_name", "offer_items", "price_usd", "price_game_currency_v",
                          "price_local_currency", "placement_id"})
      keys.push_back(k);
    if (c.context)
      for (const char* k : {"main_game_mode", "main_world", "main_battle", "main_wave"}) keys.push_back(k);
    EXPECT_EQ(Keys(p), keys);

    if (c.uiName) {
      EXPECT_EQ(Param<std::string>(p, "ui_name"), c.uiName);
    }
    if (c.hc) {
      EXPECT_EQ(Param<int32_t>(p, "hc"), c.hc);
    }
    if (c.softAV) {
      EXPECT_EQ(Param<std::string>(p, "soft_A_v"), c.softAV);
    }
    EXPECT_EQ(Param<std::string>(p, "offer_types"), "single");
    EXPECT_EQ(Param<std::string>(p, "offer_name"), c.offerName);
    // The offer is a map of one entry turned into indented text, so Reroll gives a brace, a line
    // with "Reroll": 1 indented by two spaces, and a closing brace.
    EXPECT_EQ(Param<std::string>(p, "offer_items"), std::string("{\n  \"") + c.offerName + "\": 1\n}");
    EXPECT_EQ(Param<std::string>(p, "price_usd"), "0");
    EXPECT_EQ(Param<std::string>(p, "price_game_currency_v"), "0");
    EXPECT_EQ(Param<std::string>(p, "price_local_currency"), "0");
    EXPECT_EQ(Param<std::string>(p, "placement_id"), c.placement);
    if (c.context) {
      EXPECT_EQ(Param<std::string>(p, "main_game_mode"), "Normal");
      // Start leaves the battle in world index 0, level index 1 and wave index 2. World and wave
      // are reported plus one, as 1 and 3, while the normal battle number stays at its index.
      EXPECT_EQ(Param<int32_t>(p, "main_world"), 1);
      EXPECT_EQ(Param<int32_t>(p, "main_battle"), 1);  // the second battle, counted from 0 here
      EXPECT_EQ(Param<int32_t>(p, "main_wave"), 3);
    }
  }
}

TEST_F(AdsManagerTest, AHuntCountsItsBattleFromOne) {
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  // The hunt is chosen before the battle starts. Index 1 in world index 1 is reported as battle 2
  // of world 2, unlike a normal battle, whose index is sent unchanged.
  levelManager->SetSelectedHunt(content.worldRecords[1].hunts[1]);
  StartQuietBattle();
  const PurchaseEvent ev = AdsManager::MakePurchaseEvent("RV_Revive");
  EXPECT_EQ(Param<std::string>(ev.paramsDictionary, "main_game_mode"), "Hunt");
  EXPECT_EQ(Param<int32_t>(ev.paramsDictionary, "main_world"), 2);
  EXPECT_EQ(Param<int32_t>(ev.paramsDictionary, "main_battle"), 2);
  EXPECT_EQ(Param<int32_t>(ev.paramsDictionary, "main_wave"), 1);
}

TEST_F(AdsManagerTest, ListenersHearTheRewardBeforeTheDoubleGoldIsPaidOncePerScreen) {
  FakeVideoService& videos = FakeVideoService::Install();
  Start();
  // The castle's 40 gold is the amount the reward pays out a second time, hence before + 40 below.
  battle.playerCastle->goldHandler->gold = 40;
  const int before = playerData->Gold();
  // The reward acts on a live end-of-battle screen; without one it only logs an error and grants
  // nothing.
  ASSERT_NE(platform::Instantiate<EndGameCanvas>(battle.uiManager->gameOverScreen), nullptr);

  int goldHeard = -1;
  // Drops the events recorded while the battle started, so that only what the reward causes is
  // compared.
  order.clear();
  const platform::EventToken token = AdsManager::OnRewardEvent.Subscribe([&](const std::string& placement) {
    order.push_back("listener " + placement);
    // Reads the balance inside the callback. Finding it still equal to before proves that
    // listeners run ahead of the payment.
    goldHeard = playerData->Gold();
  });
  videos.Reward("RV_EndLevelEarning");
  // The listener refers to locals of this test, so it must not stay subscribed after the test
  // ends.
  AdsManager::OnRewardEvent.Unsubscribe(token);
  EXPECT_EQ(goldHeard, before);
  EXPECT_EQ(playerData->Gold(), before + 40);
  EXPECT_EQ(order, (std::vector<std::string>{"listener RV_EndLevelEarning", "event"}));
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(Param<std::string>(purchases[0], "placement_id"), "RV_EndLevelEarning");

  // The same screen pays once: gold stays at before + 40, yet the second video is still reported,
  // which makes two purchases.
  videos.Reward("RV_EndLevelEarning");
  EXPECT_EQ(playerData->Gold(), before + 40);
  EXPECT_EQ(purchases.size(), 2u);
}

TEST_F(AdsManagerTest, ARewardWhoseScreenIsMissingGrantsNothingAndIsStillReported) {
  FakeVideoService& videos = FakeVideoService::Install();
  CreateManagers();
  AdsManager::Instance();
  const int before = playerData->Gold();
  LogCapture log;
  // No battle was started, so neither screen exists. Each of the three rewards must log its own
  // error, leave the gold alone and still send a purchase event.
  for (const char* placement : {"RV_EndLevelEarning", "RV_SpecialCard", "RV_Reroll"}) videos.Reward(placement);
  EXPECT_TRUE(log.AnyErrorContains("RV_EndLevelEarning", "no end-of-battle screen"));
  EXPECT_TRUE(log.AnyErrorContains("RV_SpecialCard", "no card selection screen"));
  EXPECT_TRUE(log.AnyErrorContains("RV_Reroll", "no card selection screen"));
  EXPECT_EQ(playerData->Gold(), before);
  EXPECT_EQ(purchases.size(), 3u);
}

// The card screen's two rewards reach the screen's own handlers (each refuses, logged, when no
// offer waits for a pick).
TEST_F(AdsManagerTest, TheCardScreenRewardsGoToTheirOwnHandlers) {
  FakeVideoService& videos = FakeVideoService::Install();
  Start();
  {
    LogCapture log;
    videos.Reward("RV_Reroll");
    EXPECT_TRUE(log.AnyErrorContains("CardSelectionUI", "reroll"));
    EXPECT_FALSE(log.AnyErrorContains("CardSelectionUI", "special card"));
  }
  {
    // A fresh capture for each reward keeps the reroll error of the first block out of the
    // negative check in this one.
    LogCapture log;
    videos.Reward("RV_SpecialCard");
    EXPECT_TRUE(log.AnyErrorContains("CardSelectionUI", "special card"));
    EXPECT_FALSE(log.AnyErrorContains("CardSelectionUI", "reroll"));
  }
}

}  // namespace
}  // namespace wktest
