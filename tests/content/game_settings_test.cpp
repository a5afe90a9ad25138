/*
 * Checks how the time server list and the device clock switch are read from settings.json. One
 * test writes a file of good and bad values to a temporary folder, loads it and compares both the
 * kept settings and the reported mistakes; the other loads the shipped content and expects no
 * mistakes in its settings.
 */
#include "content/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

// The mistakes reported against settings.json, as "path: message".
std::vector<std::string> SettingsErrors(const ContentDatabase::LoadResult& result) {
  std::vector<std::string> out;
  for (const ContentError& e : result.errors)
    if (e.file == "settings.json") out.push_back(e.path + ": " + e.message);
  return out;
}

TEST(GameSettingsTimeServers, KeepsTheGoodAddressesInOrderAndNamesEachBadOne) {
  wktest::TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before Load reads it.
  std::ofstream(dir.File("settings.json")) << R"({
    "timeServers": ["https://own.example/", "1.1.1.1", "clock.example:8080/now", "HTTP://Upper.example",
                    5, "ftp://files.example", "two words.example", "host.example:99999", "", ":80",
                    "host.example/a b"],
    "useDeviceClock": "yes"})";
  const ContentDatabase::LoadResult result = ContentDatabase::Load(dir.path());
  const GameSettings& s = result.content->settings;
  EXPECT_EQ(s.timeServers, (std::vector<std::string>{"https://own.example/", "1.1.1.1", "clock.example:8080/now",
                                                     "HTTP://Upper.example"}));
  // The text "yes" is not a boolean, so it is reported and the switch stays off.
  EXPECT_FALSE(s.useDeviceClock);
  const std::vector<std::string> errors = SettingsErrors(result);
  // Eight mistakes: entry 4 is a number, entries 5 to 10 are unusable addresses, and the last is
  // useDeviceClock.
  ASSERT_EQ(errors.size(), 8u) << testing::PrintToString(errors);
  EXPECT_EQ(errors[0].rfind("/timeServers/4: expected a web address text", 0), 0u) << errors[0];
  for (int i = 5; i <= 10; ++i) {
    // Entries 0 to 3 are good, so entry 5 is reported in errors[1] and entry 10 in errors[6].
    const std::string& e = errors[static_cast<size_t>(i - 4)];
    EXPECT_EQ(e.rfind("/timeServers/" + std::to_string(i) + ": expected an http(s) address", 0), 0u) << e;
  }
  EXPECT_EQ(errors[7].rfind("/useDeviceClock: expected true or false", 0), 0u) << errors[7];
}

TEST(GameSettingsTimeServers, TheShippedListStartsWithTheGamesOwnSite) {
  const ContentDatabase::LoadResult result = ContentDatabase::Load(platform::Assets::Path("content"));
  EXPECT_TRUE(SettingsErrors(result).empty()) << testing::PrintToString(SettingsErrors(result));
  const GameSettings& s = result.content->settings;
  ASSERT_EQ(s.timeServers.size(), 15u);
  EXPECT_EQ(s.timeServers[0], "https://wardkeep.example/");
  EXPECT_EQ(s.timeServers[1], "1.1.1.1");
  EXPECT_EQ(s.timeServers[2], "8.8.8.8");
  for (size_t i = 3; i < s.timeServers.size(); ++i) EXPECT_EQ(s.timeServers[i].rfind("https://", 0), 0u) << i;
  EXPECT_FALSE(s.useDeviceClock);
}

}  // namespace
