/*
 * Checks the analytics layer from single values up to the delivered event: the text form of a map,
 * the keys and types that each event class writes, and the delivery to a sink and a log file. An
 * event is filled through its setters, which write both paramsDictionary and the parameters sent
 * to the service, and both keep the order of the calls. LogEvent then passes the finished event to
 * whichever outputs are set. The sink and the log file are static, so the tests that set them use
 * a fixture that resets both, while tests of plain maps and events need no fixture.
 */
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "services/analytics_events.h"
#include "support/test_world.h"

using namespace platform;

namespace {

class AnalyticsTest : public wktest::WorldTest {
 protected:
  // The sink and the log file outlive a single test. A sink left behind could hold references to
  // locals that no longer exist.
  void TearDown() override {
    Analytics::SetSink({});
    Analytics::SetLogFile("");
  }
  // Opens the file afresh on every call, independently of the logger's own handle, so it sees just
  // what has reached the file by then. A file that cannot be opened gives an empty list.
  static std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST(AnalyticsMapTest, IsIndentedJsonTextInInsertionOrder) {
  struct Case {
    // A vector of pairs rather than a std::map, which would sort the keys and hide a loss of
    // insertion order. The three-tower case is deliberately not alphabetical.
    std::vector<std::pair<std::string, int>> entries;
    const char* text;
  };
  const Case cases[] = {
      {{}, "{}"},
      {{{"tower", 1}}, "{\n  \"tower\": 1\n}"},
      {{{"Crossbow", 3}, {"Arcane Orb", 1}, {"Cannon", 2}},
       "{\n  \"Crossbow\": 3,\n  \"Arcane Orb\": 1,\n  \"Cannon\": 2\n}"},
      {{{"say \"hi\"", -4}}, "{\n  \"say \\\"hi\\\"\": -4\n}"},
      {{{"B\xC3\xA9lier", 2}}, "{\n  \"B\xC3\xA9lier\": 2\n}"},
      // Invalid UTF-8 must not throw out of the sender.
      {{{"Bad\xFF", 1}}, "{\n  \"Bad\xEF\xBF\xBD\": 1\n}"},
  };
  for (const Case& c : cases) {
    Analytics::Map map;
    for (const auto& [key, value] : c.entries) EXPECT_TRUE(map.Add(key, value));
    // Covers the empty map, which has no line breaks, as well as escaped quotes, a negative count
    // and valid UTF-8 passed through unescaped. The stray byte FF becomes the replacement
    // character, bytes EF BF BD.
    EXPECT_EQ(map.ToText(), c.text);
  }
}

TEST(AnalyticsMapTest, RefusesASecondEntryWithTheSameKey) {
  wktest::LogCapture log;
  Analytics::Map map;
  EXPECT_TRUE(map.Add("Cannon", 1));
  // The second Add returns false and changes nothing: Cannon stays at 1, not 5, and the error
  // names the key.
  EXPECT_FALSE(map.Add("Cannon", 5));
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.ToText(), "{\n  \"Cannon\": 1\n}");
  EXPECT_TRUE(log.AnyErrorContains("Cannon", "already"));
}

TEST(AnalyticsEventTest, EveryEventClassCarriesItsName) {
  struct Case {
    // Holds a copy of the name, since the events in the table are temporaries that are gone once
    // it is built.
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {BattleProgressionEvent().eventName, "Battle_progression"},
      {FeatureBattleLevelUpEvent().eventName, "feature_battle_level_up"},
      {FeatureBattleRerollEvent().eventName, "feature_battle_reroll"},
      {FeatureBoosterUsageEvent().eventName, "feature_booster_usage"},
      {FeatureStepCompleteEvent().eventName, "feature_step_complete"},
      {UpgradesTowerProgressionEvent().eventName, "Upgrades_tower_progression"},
      {UpgradesTalentProgressionEvent().eventName, "Upgrades_talent_progression"},
      {PurchaseEvent().eventName, "purchase"},
  };
  // The comparison is case-sensitive, and the names do mix both styles: Battle_progression starts
  // with a capital, feature_battle_reroll does not.
  for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

// Lists the keys in stored order, so comparing the result checks the sequence as well as the set
// of keys.
std::vector<std::string> Keys(const Analytics::Parameters& params) {
  std::vector<std::string> keys;
  for (const auto& entry : params) keys.push_back(entry.first);
  return keys;
}

TEST(AnalyticsEventTest, BattleProgressionSetsEveryKeyWithItsType) {
  BattleProgressionEvent ev;
  // One call writes four keys, in the order mode, world, battle, wave. The numbers are stored as
  // given, so battle 5 is read back as 5.
  ev.SetGameContext({"Normal", 2, 5, 3});
  ev.SetAttempt(0);
  ev.SetReplay(false);
  ev.SetCurrencyBalance(1250);
  ev.SetGemsBalance(40);
  ev.SetDuration(61.5f);
  ev.SetEventType("Failed");
  const std::vector<std::string> expected = {"main_game_mode", "main_world", "main_battle",      "main_wave",
                                             "attempt",        "replay",     "currency_balance", "gems_balance",
                                             "duration",       "event_type"};
  EXPECT_EQ(Keys(ev.paramsDictionary), expected);
  // For this event both sets of parameters have the same keys; the level-up event is the one
  // tested for a difference.
  EXPECT_EQ(Keys(ev.ServiceParameters()), expected);
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("main_game_mode")), "Normal");
  EXPECT_EQ(std::get<int32_t>(*ev.paramsDictionary.Find("main_battle")), 5);
  EXPECT_EQ(std::get<bool>(*ev.paramsDictionary.Find("replay")), false);
  // 61.5 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(std::get<float>(*ev.paramsDictionary.Find("duration")), 61.5f);
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("event_type")), "Failed");
}

// Every setter of every event class, in declaration order: the service key it writes and the
// value type the service receives.
TEST(AnalyticsEventTest, EverySetterWritesItsKeyWithItsType) {
  enum Type { Str, Int, Bool, Float };
  using Expected = std::vector<std::pair<std::string, Type>>;
  const Analytics::Map map;
  const std::string s = "x";
  // The size is asserted first because expected is indexed by position below. A failed ASSERT
  // leaves only this lambda, so the remaining event classes are still checked.
  auto check = [](const Analytics::Event& ev, const Expected& expected) {
    ASSERT_EQ(ev.ServiceParameters().size(), expected.size()) << ev.eventName;
    size_t i = 0;
    // Keys are compared by position, so each block below must call the setters in the same order
    // as its expected list.
    for (const auto& [key, value] : ev.ServiceParameters()) {
      EXPECT_EQ(key, expected[i].first) << ev.eventName;
      // Asks which alternative the variant really holds, so a bool stored as an int, or a float
      // stored as text, is caught.
      const Type type = std::holds_alternative<std::string>(value) ? Str
                        : std::holds_alternative<int32_t>(value)   ? Int
                        : std::holds_alternative<bool>(value)      ? Bool
                        : std::holds_alternative<float>(value)     ? Float
                                                                   : Type(-1);
      EXPECT_EQ(type, expected[i].second) << ev.eventName << " " << key;
      ++i;
    }
  };
  const Expected context = {{"main_game_mode", Str}, {"main_world", Int}, {"main_battle", Int}, {"main_wave", Int}};
  // Puts the four context keys in front, which fits only events whose SetGameContext is called
  // first.
  auto withContext = [&](Expected rest) {
    Expected all = context;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  {
    BattleProgressionEvent ev;
    ev.SetGameContext({"Hunt", 1, 1, 1});
    ev.SetAttempt(0), ev.SetReplay(true), ev.SetCurrencyBalance(0), ev.SetGemsBalance(0), ev.SetDuration(1);
    ev.SetEventType(s);
    check(ev, withContext({{"attempt", Int},
                           {"replay", Bool},
                           {"currency_balance", Int},
                           {"gems_balance", Int},
                           {"duration", Float},
                           {"event_type", Str}}));
  }
  {
    FeatureBattleLevelUpEvent ev;
    ev.SetGameContext({"Normal", 1, 1, 1});
    // Both offer maps are expected as Str, because a map is sent as its text and not as a nested
    // object.
    ev.SetPlayerLevel(2), ev.SetItemName(s), ev.SetItemType(s), ev.SetItemLevel(1), ev.SetOfferItems(map);
    // The count set by SetRerolls is expected under reroll_number, the service's name for it.
    ev.SetOfferTypes(map), ev.SetRerolls(0);
    check(ev, withContext({{"player_level", Int},
                           {"item_name", Str},
                           {"item_type", Str},
                           {"item_level", Int},
                           {"offer_items", Str},
                           {"offer_types", Str},
                           {"reroll_number", Int}}));
  }
  {
    FeatureBattleRerollEvent ev;
    ev.SetGameContext({"Normal", 1, 1, 1});
    ev.SetPlayerLevel(2), ev.SetRerollType(s), ev.SetOfferItems(map), ev.SetOfferTypes(map);
    check(ev, withContext({{"player_level", Int}, {"reroll_type", Str}, {"offer_items", Str}, {"offer_types", Str}}));
  }
  {
    FeatureBoosterUsageEvent ev;
    ev.SetGameContext({"Normal", 1, 1, 1});
    ev.SetItemName(s), ev.SetUsageNumber(1);
    check(ev, withContext({{"item_name", Str}, {"usage_number", Int}}));
  }
  {
    FeatureStepCompleteEvent ev;
    // This event sets world, battle and wave one by one, so no main_game_mode key appears.
    ev.SetFeatureID(s), ev.SetTutorialStep(1), ev.SetMainWorld(1), ev.SetMainBattle(1), ev.SetMainWave(1);
    check(ev,
          {{"feature_id", Str}, {"tutorial_step", Int}, {"main_world", Int}, {"main_battle", Int}, {"main_wave", Int}});
  }
  {
    UpgradesTowerProgressionEvent ev;
    // Battle is set before world here, the reverse of SetGameContext, and the expected list
    // follows suit.
    ev.SetMainBattle(1), ev.SetMainWorld(1), ev.SetItemName(s), ev.SetItemPrice(1), ev.SetCurrencyType(s);
    ev.SetItemLevel(1), ev.SetRewardedID(s);
    check(ev, {{"main_battle", Int},
               {"main_world", Int},
               {"item_name", Str},
               {"item_price", Int},
               {"currency_type", Str},
               {"item_level", Int},
               {"rewarded_id", Str}});
  }
  {
    UpgradesTalentProgressionEvent ev;
    ev.SetItemName(s), ev.SetMainBattle(1), ev.SetMainWorld(1), ev.SetTalentType(s), ev.SetCurrencyType(s);
    ev.SetItemLevel(1), ev.SetItemPrice(1);
    check(ev, {{"item_name", Str},
               {"main_battle", Int},
               {"main_world", Int},
               {"talent_type", Str},
               {"currency_type", Str},
               {"item_level", Int},
               {"item_price", Int}});
  }
  {
    PurchaseEvent ev;
    ev.SetUiName(s), ev.SetHc(1), ev.SetSoftAV(s), ev.SetOfferTypes(s), ev.SetOfferName(s), ev.SetOfferItems(map);
    ev.SetPriceUSD(s), ev.SetPriceGameCurrencyV(s), ev.SetPriceLocalCurrency(s), ev.SetPlacementID(s);
    // The context is set in the middle of this event, so withContext does not fit. The expected
    // list is joined from three parts instead: ten offer keys, the four context keys, then the
    // remaining ones.
    ev.SetGameContext({"Normal", 1, 1, 1});
    ev.SetQxTriggeredBy(s), ev.SetSource(s), ev.SetItemType(s), ev.SetMissionID(s), ev.SetStoreSKU(s);
    ev.SetPaymentCurrency(s), ev.SetLocalCurrencyType(s), ev.SetSoftB(1), ev.SetSoftC(1);
    Expected expected = {{"ui_name", Str},
                         {"hc", Int},
                         {"soft_A_v", Str},
                         {"offer_types", Str},
                         {"offer_name", Str},
                         {"offer_items", Str},
                         {"price_usd", Str},
                         {"price_game_currency_v", Str},
                         {"price_local_currency", Str},
                         {"placement_id", Str}};
    expected.insert(expected.end(), context.begin(), context.end());
    for (const char* key : {"qx_triggered_by", "source", "item_type", "mission_id", "store_SKU", "payment_currency",
                            "local_currency_type"})
      expected.push_back({key, Str});
    expected.push_back({"soft_B", Int});
    expected.push_back({"soft_C", Int});
    check(ev, expected);
  }
}

TEST(AnalyticsEventTest, LevelUpMirrorsTheRerollCountUnderItsOwnKey) {
  FeatureBattleLevelUpEvent ev;
  Analytics::Map offer;
  offer.Add("Crossbow", 2);
  ev.SetOfferItems(offer);
  // One setter writes two names: rerolls in paramsDictionary and reroll_number for the service.
  // Each name must be missing from the other set, or the service would receive an unknown or
  // doubled key.
  ev.SetRerolls(2);
  EXPECT_TRUE(ev.paramsDictionary.Contains("rerolls"));
  EXPECT_FALSE(ev.paramsDictionary.Contains("reroll_number"));
  EXPECT_TRUE(ev.ServiceParameters().Contains("reroll_number"));
  EXPECT_FALSE(ev.ServiceParameters().Contains("rerolls"));
  EXPECT_EQ(std::get<int32_t>(*ev.ServiceParameters().Find("reroll_number")), 2);
  EXPECT_EQ(std::get<std::string>(*ev.ServiceParameters().Find("offer_items")), "{\n  \"Crossbow\": 2\n}");
}

TEST(AnalyticsEventTest, AKeySetTwiceKeepsTheFirstValueAndLogsTheEventAndKey) {
  wktest::LogCapture log;
  UpgradesTowerProgressionEvent ev;
  ev.SetMainWorld(1);
  // The later value 7 is dropped from both sets of parameters, so they cannot drift apart, and the
  // error names the event and the key.
  ev.SetMainWorld(7);
  EXPECT_EQ(ev.paramsDictionary.size(), 1u);
  EXPECT_EQ(ev.ServiceParameters().size(), 1u);
  EXPECT_EQ(std::get<int32_t>(*ev.paramsDictionary.Find("main_world")), 1);
  EXPECT_TRUE(log.AnyErrorContains("Upgrades_tower_progression", "main_world"));
}

TEST(AnalyticsEventTest, TutorialStepIsFoundInTheMainChainFirst) {
  struct Case {
    int mainIndex, independentIndex;
    const char* feature;
    int step;
  };
  // An index of -1 means that the chain has no current step. With 4 and 1 the main chain wins and
  // gives FTUE step 5; with -1 and 2 the independent one gives ADV_TUTORIAL step 3. When both are
  // -1 it falls through to ADV_TUTORIAL, and -1 + 1 makes step 0.
  const Case cases[] = {{0, -1, "FTUE", 1}, {4, 1, "FTUE", 5}, {-1, 2, "ADV_TUTORIAL", 3}, {-1, -1, "ADV_TUTORIAL", 0}};
  for (const Case& c : cases) {
    FeatureStepCompleteEvent ev = FeatureStepCompleteEvent::TutorialStep(c.mainIndex, c.independentIndex);
    EXPECT_EQ(Keys(ev.paramsDictionary), (std::vector<std::string>{"feature_id", "tutorial_step"}));
    EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("feature_id")), c.feature);
    EXPECT_EQ(std::get<int32_t>(*ev.paramsDictionary.Find("tutorial_step")), c.step);
  }
  // A wave step has its own feature id and carries world, battle and wave in place of
  // tutorial_step.
  FeatureStepCompleteEvent wave = FeatureStepCompleteEvent::WaveStep(1, 4, 2);
  EXPECT_EQ(Keys(wave.paramsDictionary),
            (std::vector<std::string>{"feature_id", "main_world", "main_battle", "main_wave"}));
  EXPECT_EQ(std::get<std::string>(*wave.paramsDictionary.Find("feature_id")), "wave");
}

TEST(AnalyticsEventTest, RewardedVideoPurchaseHasTheFixedFreeOffer) {
  PurchaseEvent ev;
  ev.SetUiName("Shop");
  ev.SetHc(35);
  // Writes all seven offer keys in one call. ui_name and hc are set beforehand because the key
  // order follows the calls.
  ev.SetRewardedVideoOffer("FreeGems", "RV_ShopFreeGems");
  EXPECT_EQ(Keys(ev.paramsDictionary),
            (std::vector<std::string>{"ui_name", "hc", "offer_types", "offer_name", "offer_items", "price_usd",
                                      "price_game_currency_v", "price_local_currency", "placement_id"}));
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("offer_types")), "single");
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("offer_items")), "{\n  \"FreeGems\": 1\n}");
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("price_usd")), "0");
  EXPECT_EQ(std::get<std::string>(*ev.paramsDictionary.Find("placement_id")), "RV_ShopFreeGems");
}

TEST_F(AnalyticsTest, LogEventReachesTheSinkOnlyWhileOneIsSet) {
  std::vector<std::string> seen;
  BattleProgressionEvent ev;
  ev.SetEventType("Started");
  Analytics::LogEvent(ev);  // no sink: nothing to observe, and nothing breaks
  Analytics::SetSink([&](const Analytics::Event& e) { seen.push_back(e.eventName); });
  Analytics::LogEvent(ev);
  Analytics::LogEvent(FeatureStepCompleteEvent::TutorialStep(0, -1));
  // Cleared while the vector it refers to still exists. The event logged after this must not show
  // up, which leaves two names from four calls.
  Analytics::SetSink({});
  Analytics::LogEvent(ev);
  EXPECT_EQ(seen, (std::vector<std::string>{"Battle_progression", "feature_step_complete"}));
}

TEST_F(AnalyticsTest, LogFileHasOneFlushedJsonObjectPerEvent) {
  const std::string path = (world.dataDir() / "events.jsonl").string();
  // Asserted, since everything below depends on the file being open.
  ASSERT_TRUE(Analytics::SetLogFile(path));
  EXPECT_EQ(Analytics::LogFilePath(), path);

  FeatureBattleLevelUpEvent levelUp;
  levelUp.SetGameContext({"Hunt", 1, 0, 4});
  levelUp.SetItemName("Crossbow");
  Analytics::Map offer;
  // Crossbow before Cannon is not alphabetical, so the logged text also shows that insertion order
  // is kept.
  offer.Add("Crossbow", 2);
  offer.Add("Cannon", 1);
  levelUp.SetOfferItems(offer);
  levelUp.SetRerolls(1);
  Analytics::LogEvent(levelUp);
  BattleProgressionEvent progression;
  progression.SetReplay(true);
  progression.SetDuration(0.1f);
  Analytics::LogEvent(progression);

  // Read while the log is still open: every line is already on disk.
  std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 2u);
  // ordered_json keeps the keys as they stand in the file, which the order check needs; plain json
  // would sort them. The second line is only looked up by key, so plain json is enough there.
  auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["name"], "feature_battle_level_up");
  std::vector<std::string> keys;
  for (const auto& item : first["params"].items()) keys.push_back(item.key());
  // The log uses the service's names: the count set through SetRerolls appears as reroll_number.
  EXPECT_EQ(keys, (std::vector<std::string>{"main_game_mode", "main_world", "main_battle", "main_wave", "item_name",
                                            "offer_items", "reroll_number"}));
  EXPECT_EQ(first["params"]["main_battle"], 0);
  // The offer is one JSON string that holds the map's text, so a reader of the log has to parse it
  // a second time.
  EXPECT_EQ(first["params"]["offer_items"], offer.ToText());
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["name"], "Battle_progression");
  EXPECT_EQ(second["params"]["replay"], true);
  // Compares the raw line to fix the compact layout and the number format. 0.1f widened to double
  // would print as 0.10000000149011612, while the log must show 0.1.
  EXPECT_EQ(lines[1], R"({"name":"Battle_progression","params":{"replay":true,"duration":0.1}})");

  // Reopening appends: nothing written before is lost.
  ASSERT_TRUE(Analytics::SetLogFile(path));
  Analytics::LogEvent(FeatureStepCompleteEvent::WaveStep(1, 2, 3));
  EXPECT_EQ(ReadLines(path).size(), 3u);
  ASSERT_TRUE(Analytics::SetLogFile(""));
  // Logging is off by now, so this event must leave the file at three lines.
  Analytics::LogEvent(progression);
  EXPECT_EQ(ReadLines(path).size(), 3u);
}

TEST_F(AnalyticsTest, ALogFileThatCannotBeOpenedIsNamedInTheError) {
  wktest::LogCapture log;
  // The parent folder does not exist and opening a file does not create it, so the open fails.
  const std::string path = (world.dataDir() / "no-such-folder" / "events.jsonl").string();
  EXPECT_FALSE(Analytics::SetLogFile(path));
  EXPECT_EQ(Analytics::LogFilePath(), "");
  EXPECT_TRUE(log.AnyErrorContains(path));
  Analytics::LogEvent(BattleProgressionEvent());  // no log: nothing breaks
}

TEST_F(AnalyticsTest, InstanceIsCreatedOnceSurvivesSceneLoadsAndADuplicateRemovesItself) {
  // Nothing exists before the first request: Instance() itself creates the object, named Analytics
  // and already initialized.
  EXPECT_TRUE(SceneManager::FindObjectsOfType<Analytics>(true).empty());
  Analytics* first = Analytics::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name, "Analytics");
  EXPECT_TRUE(first->initialized);
  EXPECT_EQ(Analytics::Instance(), first);
  // The new scene brings a second Analytics of its own, which has to give way to the one created
  // earlier.
  SceneManager::RegisterScene("Next", [](Scene&) { GameObject::Create("Dup")->AddComponent<Analytics>(); });
  SceneManager::LoadScene("Next");
  // Lets the scene load and the removal of the duplicate take effect before the instances are
  // counted.
  world.StepFrames(2);
  EXPECT_EQ(Analytics::Instance(), first);
  auto all = SceneManager::FindObjectsOfType<Analytics>(true);
  ASSERT_EQ(all.size(), 1u);
  // A count of one is not enough, since the newcomer could have replaced the original; the
  // survivor must be the first object.
  EXPECT_EQ(all[0], first);
}

}  // namespace
