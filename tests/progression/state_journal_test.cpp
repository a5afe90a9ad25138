#include "progression/state_journal.h"

#include <gtest/gtest.h>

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

}  // namespace
