#include "app/battle_log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace wktest {
namespace {

ChildResult RunWardkeep(const std::vector<std::string>& args) { return RunChild(WARDKEEP_EXE, args, true); }

// A first start on a fresh data folder: the loading bar, the menu, three battles the bot starts
// from the menu, each reported as it ends, and the run back in the menu.
TEST(BattleLogTest, ThreeBattlesFromTheMenuGiveALineEachAndEndBackInTheMenu) {
  TempDir dir;
  auto r = RunWardkeep(
      {"--offline", "--headless", "--autoplay", "--battles", "3", "--seed", "1", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::regex line(R"(Battle 1-\d+: (Victory|Defeat) at wave \d+/\d+ after \d+\.\d s)");
  int lines = 0;
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), line); it != std::sregex_iterator(); ++it)
    ++lines;
  EXPECT_EQ(lines, 3) << r.output;
  EXPECT_NE(r.output.find("Played 3 of 3 battles"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Offline mode"), std::string::npos) << "the device clock is said to be untrusted";

  // The progress stays in the data folder: a second run goes on from the battle after them.
  auto again = RunWardkeep(
      {"--offline", "--headless", "--autoplay", "--battles", "1", "--seed", "1", "--data-dir", dir.path().string()});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("Battle 1-1:"), std::string::npos) << again.output;
}

TEST(BattleLogTest, BattlesNeedsTheBotAndAMenu) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {{{"--headless", "--battles", "2"}, "add --autoplay"},
                        {{"--headless", "--autoplay", "--battles", "2", "--battle", "1-1"}, "--battle or --hunt"},
                        {{"--headless", "--autoplay", "--battles", "0"}, "--battles"}};
  for (const Case& c : cases) {
    auto r = RunWardkeep(c.args);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace wktest
