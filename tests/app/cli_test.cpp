// The wardkeep program as a child process: exit codes and what it prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

wktest::ChildResult RunWardkeep(const std::vector<std::string>& args) {
  return wktest::RunChild(WARDKEEP_EXE, args, true);
}

TEST(CliTest, VersionPrintsTheVersion) {
  auto r = RunWardkeep({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output.rfind("wardkeep ", 0), 0u) << r.output;
}

TEST(CliTest, HeadlessRunsTheGivenFramesAndExitsZero) {
  wktest::TempDir dir;
  auto r = RunWardkeep({"--headless", "--frames", "45", "--seed", "3", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Ran 45 frames (0.50 s of game time)"), std::string::npos) << r.output;
}

TEST(CliTest, BadArgumentsFailWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {{{"--frames", "-3"}, "--frames"},
                        {{"--window", "3x"}, "WIDTHxHEIGHT"},
                        {{"--no-such-flag"}, "no-such-flag"}};
  for (const Case& c : cases) {
    auto r = RunWardkeep(c.args);
    EXPECT_NE(r.exitCode, 0) << c.args[0];
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args[0] << ": " << r.output;
  }
}

}  // namespace
