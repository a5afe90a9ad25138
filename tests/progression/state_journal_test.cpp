#include "progression/state_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The amounts are journaled as changes against the last ones written: a missed or doubled line
// would make the kill test see money appear or vanish.
TEST(StateJournalAmounts, OnlyChangedAmountsWithTheirDeltaAndNewValue) {
  StateJournal::AmountTracker tracker;
  tracker.Reset({{"gems", 10}, {"gold", 100}});
  EXPECT_TRUE(tracker.Changes({{"gems", 10}, {"gold", 100}}).empty());
  EXPECT_EQ(tracker.Changes({{"gems", 4}, {"gold", 125}}),
            (std::vector<std::string>{"amount gems -6 = 4", "amount gold +25 = 125"}));
  // Measured against what was last journaled, not against the start.
  EXPECT_EQ(tracker.Changes({{"gems", 4}, {"gold", 126}}), (std::vector<std::string>{"amount gold +1 = 126"}));
  // A key never seen counts from 0.
  EXPECT_EQ(tracker.Changes({{"gems", 4}, {"gold", 126}, {"lives", 5}}),
            (std::vector<std::string>{"amount lives +5 = 5"}));
}

TEST(StateJournalFile, AppendsWholeLinesAndIsSilentWhenClosed) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "state_journal_test.txt";
  std::filesystem::remove(path);
  StateJournal::Close();
  StateJournal::Write("dropped: no journal is open");
  ASSERT_TRUE(StateJournal::Open(path.string()));
  StateJournal::Write("battle start 1-1");
  StateJournal::Close();
  ASSERT_TRUE(StateJournal::Open(path.string()));  // a second run appends
  StateJournal::Write("battle end 1-1 won");
  StateJournal::Close();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "battle start 1-1\nbattle end 1-1 won\n");
  std::string error;
  EXPECT_FALSE(StateJournal::Open((path / "no-such-folder" / "j.txt").string(), &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  std::filesystem::remove(path);
}

// The kill hooks stop a child that writes four lines: the file must hold exactly the lines before
// the kill (KILL_AT N: not the Nth; KILL_AFTER: up to and including the matching line).
TEST(StateJournalFile, KillHooksStopTheProcessAtTheLineAsked) {
  const std::vector<std::string> lines = {"battle start 1-1", "confirm endscreen", "battle start 1-2", "end"};
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> env;
    size_t kept;  // lines in the file
    bool killed;
  } cases[] = {
      {"no hook", {}, 4, false},
      {"at line 2", {{"WARDKEEP_JOURNAL_KILL_AT", "2"}}, 1, true},
      {"after the first battle start", {{"WARDKEEP_JOURNAL_KILL_AFTER", "battle start "}}, 1, true},
      {"after the second battle start",
       {{"WARDKEEP_JOURNAL_KILL_AFTER", "battle start "}, {"WARDKEEP_JOURNAL_KILL_AFTER_NTH", "2"}},
       3,
       true},
      {"after a confirm", {{"WARDKEEP_JOURNAL_KILL_AFTER", "confirm"}}, 2, true},
      {"after a line matching a pattern", {{"WARDKEEP_JOURNAL_KILL_AFTER", "battle * 1-2"}}, 3, true},
      {"a pattern whose tail no line has", {{"WARDKEEP_JOURNAL_KILL_AFTER", "battle * 1-9"}}, 4, false},
      {"a prefix no line has", {{"WARDKEEP_JOURNAL_KILL_AFTER", "key "}}, 4, false},
  };
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "state_journal_kill_test.txt";
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (const char* name :
           {"WARDKEEP_JOURNAL_KILL_AT", "WARDKEEP_JOURNAL_KILL_AFTER", "WARDKEEP_JOURNAL_KILL_AFTER_NTH"})
        unsetenv(name);
      for (const auto& [name, value] : c.env) setenv(name, value, 1);
      if (!StateJournal::Open(path.string())) _exit(2);
      for (const std::string& line : lines) StateJournal::Write(line);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, c.killed) << c.what;
    if (!c.killed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string expected;
    for (size_t i = 0; i < c.kept; ++i) expected += lines[i] + "\n";
    EXPECT_EQ(text.str(), expected) << c.what;
  }
  std::filesystem::remove(path);
}

}  // namespace
