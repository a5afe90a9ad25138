// The wardkeep program as a child process: exit codes and what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/test_world.h"

namespace {

struct Result {
  int exitCode;
  std::string output;
};

Result RunWardkeep(const std::string& args) {
  std::string cmd = std::string(WARDKEEP_EXE) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CliTest, VersionPrintsTheVersion) {
  Result r = RunWardkeep("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output.rfind("wardkeep ", 0), 0u) << r.output;
}

TEST(CliTest, HeadlessRunsTheGivenFramesAndExitsZero) {
  wktest::TempDir dir;
  Result r = RunWardkeep("--headless --frames 45 --seed 3 --data-dir " + dir.path().string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Ran 45 frames (0.50 s of game time)"), std::string::npos) << r.output;
}

TEST(CliTest, BadArgumentsFailWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {{"--frames -3", "--frames"}, {"--window 3x", "WIDTHxHEIGHT"}, {"--no-such-flag", "no-such-flag"}};
  for (const Case& c : cases) {
    Result r = RunWardkeep(c.args);
    EXPECT_NE(r.exitCode, 0) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
}

}  // namespace
