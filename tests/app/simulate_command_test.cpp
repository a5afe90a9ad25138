// `wardkeep simulate`: the battle lists, the seeds, the worker pool (a worker that dies), the table,
// and the command itself as a child process (determinism across --jobs and --runs, faithfulness to
// `wardkeep --battle`, the committed balance slice).
#include "app/simulate_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/battle_runner.h"
#include "content/content_database.h"
#include "content/world_data_scriptable.h"
#include "platform/core/assets.h"
#include "support/test_world.h"

namespace {

using namespace wardkeep;

// Turns parsed battles into their text form through BattleName, keeping order and duplicates, so a
// parsed list can be compared with plain strings such as "hunt 1-1".
std::vector<std::string> Names(const std::vector<BattleChoice>& battles) {
  std::vector<std::string> names;
  for (const BattleChoice& b : battles) names.push_back(BattleName(b));
  return names;
}

// Splits at newlines. A final newline adds no empty last element and empty text gives no lines, so
// the line counts checked below are counts of printed lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Binary mode keeps the bytes as they are on disk, so comparing two results compares the files
// byte for byte. A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The child's output without the closing "simulate: N runs in T s" line (its time varies).
std::string WithoutTiming(const std::string& output) {
  // A line is dropped only when it has both the prefix and the run count wording. Crash reports
  // also start with "simulate: ", so testing the prefix alone would remove them too. The second
  // wording covers a single run.
  std::string out;
  for (const std::string& line : Lines(output))
    if (!(line.starts_with("simulate: ") &&
          (line.find(" runs in ") != std::string::npos || line.find(" run in ") != std::string::npos)))
      out += line + "\n";
  return out;
}

// Runs the command as a child process. With crashAt set, the child is started through env, so the
// variable exists for that child alone and does not leak into this process or into later calls.
wktest::ChildResult Simulate(std::vector<std::string> args, const std::string& crashAt = "") {
  args.insert(args.begin(), "simulate");
  if (crashAt.empty()) return wktest::RunChild(WARDKEEP_EXE, args, true);
  // This goes in front of "simulate", which was inserted first, so env sees the assignment, then
  // the program, then "simulate" and its flags. Swapping the two inserts would break that order.
  args.insert(args.begin(), {"WARDKEEP_SIMULATE_CRASH=" + crashAt, WARDKEEP_EXE});
  return wktest::RunChild("/usr/bin/env", args, true);
}

TEST(SimulateCommandTest, BattleListsReadItemsAndRangesInPlayOrder) {
  const auto& worlds = ContentDatabase::Instance().worlds;
  ASSERT_GE(worlds.size(), 2u);
  // The level count comes from the loaded content, so the case that crosses from world 1 into
  // world 2 stays right when levels are added. At least three levels are needed because the cases
  // name 1-3.
  const int n = static_cast<int>(worlds[0]->levels.size());
  ASSERT_GE(n, 3);
  struct Case {
    std::string text;
    bool hunts;
    std::vector<std::string> names;
  };
  const std::string last = "1-" + std::to_string(n);
  // The fifth case runs over the end of a world: with 25 levels in world 1, "1-24..2-2" must give
  // 1-24, 1-25, 2-1 and 2-2.
  const std::vector<Case> cases = {
      {"1-1", false, {"1-1"}},
      {"1-1..1-3", false, {"1-1", "1-2", "1-3"}},
      {"1-3, 1-1,01-2", false, {"1-3", "1-1", "1-2"}},  // in the order given, however written
      {"1-2..1-2", false, {"1-2"}},
      {"1-" + std::to_string(n - 1) + "..2-2", false, {"1-" + std::to_string(n - 1), last, "2-1", "2-2"}},
      {"1-1", true, {"hunt 1-1"}},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<std::vector<BattleChoice>> battles = ParseBattleList(c.text, c.hunts, error);
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(battles) << c.text << ": " << error;
    EXPECT_EQ(Names(*battles), c.names) << c.text;
  }
}

TEST(SimulateCommandTest, BadBattleListsNameTheItemAndTheValidRanges) {
  struct Case {
    std::string text;
    bool hunts;
    // A fragment that must occur in the error, not the whole text. Messages that go on to name the
    // last level are cut before that number, so they hold when the content grows.
    std::string message;
  };
  // A range end is reported as an item of its own: "1-1..1-999" blames only 1-999, and "1-1.."
  // blames the empty text after the dots. A backwards range is reported whole.
  const std::vector<Case> cases = {
      {"", false, "--battles : an empty item"},
      {"1-1,", false, "--battles 1-1,: an empty item"},
      {"1-3..1-1", false, "--battles 1-3..1-1: the range runs backwards"},
      {"99-1", false, "--battles 99-1: no such battle (world 1 has levels 1 to"},
      {"1-1..1-999", false, "--battles 1-999: no such battle"},
      {"1-x", false, "--battles 1-x: expected WORLD-LEVEL"},
      {"1-1..", false, "--battles : expected WORLD-LEVEL"},
      {"1-99", true, "--hunts 1-99: no such hunt (world 1 has hunt"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseBattleList(c.text, c.hunts, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n gave: " << error;
  }
}

TEST(SimulateCommandTest, ARunsSeedDependsOnTheSeedTheBattleAndTheRunOnly) {
  EXPECT_EQ(RunSeed(1, "1-7", 3), RunSeed(1, "1-7", 3));
  // The set drops duplicates, so a single collision among the 2 x 3 x 50 = 300 combinations would
  // leave 299 and fail the check. Battle 1-1 and hunt 1-1 are both included, so the two must not
  // share seeds.
  std::set<uint32_t> seeds;
  for (uint32_t seed : {1u, 2u})
    for (const char* battle : {"1-1", "1-2", "hunt 1-1"})
      for (int run = 0; run < 50; ++run) seeds.insert(RunSeed(seed, battle, run));
  EXPECT_EQ(seeds.size(), 2u * 3u * 50u) << "every run of every battle plays its own game";
}

TEST(SimulateCommandTest, AResultLineReadsBackAndAnythingElseIsRefused) {
  RunResult r;
  r.outcome = RunResult::Outcome::Defeat;
  // A value with no short decimal form: an encoding that kept only six digits would bring back
  // 84.3333 and fail the exact comparison below.
  r.seconds = 84.33333333333333;
  r.wave = 3;
  r.waves = 5;
  r.level = 7;
  r.gold = 123;
  const auto decoded = DecodeResult(EncodeResult(42, r));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->first, 42u);
  EXPECT_EQ(decoded->second.outcome, r.outcome);
  EXPECT_EQ(decoded->second.seconds, r.seconds) << "exactly: the table must not depend on the transport";
  EXPECT_EQ(decoded->second.wave, 3);
  EXPECT_EQ(decoded->second.waves, 5);
  EXPECT_EQ(decoded->second.level, 7);
  EXPECT_EQ(decoded->second.gold, 123);
  // Each text breaks one thing: nothing at all, too few fields, a second field of 7, a word after
  // the last field, and a first field that is not a number.
  for (const char* bad : {"", "1 2 3", "1 7 1.0 1 1 1 1", "1 0 1.0 1 1 1 1 extra", "x 0 1 1 1 1 1"})
    EXPECT_FALSE(DecodeResult(bad)) << bad;
}

TEST(SimulateCommandTest, TheTableAveragesInRunOrderAndLinesUpItsColumns) {
  auto run = [](RunResult::Outcome o, double seconds, int wave, int level, int gold) {
    RunResult r;
    r.outcome = o;
    r.seconds = seconds;
    r.wave = wave;
    r.waves = 3;
    r.level = level;
    r.gold = gold;
    return r;
  };
  using O = RunResult::Outcome;
  // The figures separate sample from population deviation. Times 10, 20, 30, 40 have mean 25 and
  // squared deviations summing to 500; 500 / 3 gives 12.9, while 500 / 4 would give 11.2. Gold
  // sums to 101, and the mean 25.25 prints as 25.2.
  BattleSummary a{"1-1",
                  17.5f,
                  3,
                  {run(O::Victory, 10, 3, 2, 10), run(O::Defeat, 20, 2, 3, 20), run(O::Victory, 30, 3, 4, 31),
                   run(O::Unfinished, 40, 1, 5, 40)}};
  // With no results there is nothing to average, so the rate and the means print as "-" instead of
  // dividing by zero. The wave count 4 still prints because it belongs to the summary, not to a
  // run.
  BattleSummary b{"hunt 1-1", 120.25f, 4, {}};  // every run crashed
  // The crash count is passed in separately and is not part of the run total: four finished plays
  // give "4 runs", and two wins of those four give 50.0%. The unfinished run stays in the divisor.
  const std::string table = FormatTable({a, b}, 2);
  const std::vector<std::string> lines = Lines(table);
  ASSERT_EQ(lines.size(), 4u) << table;
  // The second row has a longer name and a wider rating than the first, so equal line lengths show
  // that the columns are padded to the widest cell.
  EXPECT_EQ(lines[0].size(), lines[1].size()) << table;
  EXPECT_EQ(lines[1].size(), lines[2].size()) << table;
  EXPECT_EQ(lines[3], "all: 2 battles, 4 runs, 2 won (50.0%), 1 unfinished, 2 crashed");
  EXPECT_EQ(
      FormatCsv({a, b}),
      "battle,rating,runs,wins,win_rate,unfinished,time_mean,time_sd,wave_mean,wave_sd,waves,level_mean,gold_mean\n"
      "1-1,17.50,4,2,50.0,1,25.0,12.9,2.25,0.96,3,3.50,25.2\n"
      "hunt 1-1,120.25,0,0,-,0,-,-,-,-,4,-,-\n");
}

// A worker's play that dies on two jobs: one by a signal, one by an exit.
RunResult FakePlay(size_t job) {
  // SIGKILL cannot be caught, so the worker gets no chance to report anything itself.
  if (job == 3) std::raise(SIGKILL);
  // _exit ends the process at once, without the exit handlers or stream flushing that a normal
  // exit would run in this worker.
  if (job == 6) _exit(3);
  RunResult r;
  r.outcome = RunResult::Outcome::Victory;
  // The gold encodes the job number, so a result stored under the wrong job shows up in the test.
  r.gold = static_cast<int>(job) * 10;
  return r;
}

TEST(SimulateCommandTest, AWorkerThatDiesIsReportedWithItsJobAndTheRestStillCount) {
  std::vector<size_t> progress;
  // Ten jobs go to three workers and two of the jobs kill their worker, so the remaining eight
  // results arrive only if the pool carries on after each death.
  const PoolResult pool = RunWorkerPool(10, 3, FakePlay, [&progress](size_t done) { progress.push_back(done); });
  ASSERT_EQ(pool.results.size(), 10u);
  for (size_t job = 0; job < 10; ++job) {
    if (job == 3 || job == 6) {
      EXPECT_FALSE(pool.results[job]) << job;
    } else {
      ASSERT_TRUE(pool.results[job]) << job;
      EXPECT_EQ(pool.results[job]->gold, static_cast<int>(job) * 10) << "each result lands on its own job";
    }
  }
  ASSERT_EQ(pool.crashes.size(), 2u);
  // The order in which workers die depends on timing, so the crashes are sorted by job before they
  // are compared by position.
  std::vector<std::pair<size_t, std::string>> crashes;
  for (const WorkerCrash& c : pool.crashes) crashes.emplace_back(c.job, c.how);
  std::sort(crashes.begin(), crashes.end());
  EXPECT_EQ(crashes[0], std::make_pair(size_t{3}, std::string("signal 9")));
  EXPECT_EQ(crashes[1], std::make_pair(size_t{6}, std::string("exit code 3")));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 10u) << "the crashed runs count as done for the progress";
}

TEST(SimulateCommandTest, TheTableDoesNotDependOnJobsAndTheFirstRunsAreThoseOfAShorterTable) {
  wktest::TempDir dir;
  const std::vector<std::string> common = {"--battles", "1-1,1-2", "--hunts",   "1-1",
                                           "--seed",    "7",       "--profile", "none"};
  // Plays the common battles with the given run and job counts, writes the CSV and the run log
  // under the given name, and returns the screen output without its varying time line.
  auto run = [&](const std::string& name, const std::string& runs, const std::string& jobs) {
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--runs", runs, "--jobs", jobs, "--csv", dir.File(name + ".csv"), "--run-log",
                             dir.File(name + ".log")});
    wktest::ChildResult r = Simulate(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return WithoutTiming(r.output);
  };
  const std::string one = run("one", "3", "1");
  const std::string three = run("three", "3", "3");
  // Only the job count differs between these two calls, so the screen table, the CSV and the run
  // log must all match exactly.
  EXPECT_EQ(one, three);
  EXPECT_EQ(ReadFile(dir.File("one.csv")), ReadFile(dir.File("three.csv")));
  EXPECT_EQ(ReadFile(dir.File("one.log")), ReadFile(dir.File("three.log")));
  EXPECT_EQ(Lines(one).size(), 5u) << one;  // the header, three battles, the summary

  // Only the log file of this call is used, so its returned table is ignored. The job count
  // differs from the longer table's as well.
  run("two", "2", "2");
  const std::vector<std::string> longer = Lines(ReadFile(dir.File("one.log")));
  std::vector<std::string> prefix;
  for (const std::string& line : longer) {
    const size_t comma = line.find(',');
    // Takes the text between the first and second comma, which is the run number: for a line
    // starting "1-1,2," the first comma is at 3 and the cell is "2". The header has no "2" there
    // and stays, so ten lines shrink to seven.
    if (line.substr(comma + 1, line.find(',', comma + 1) - comma - 1) != "2") prefix.push_back(line);  // run 2
  }
  EXPECT_EQ(Lines(ReadFile(dir.File("two.log"))), prefix) << "runs 0 and 1 of a 3-run table are a 2-run table";
}

TEST(SimulateCommandTest, ARunPlaysWhatTheBattleCommandPlaysWithItsSeed) {
  // Without a profile a run is the plain developer run: the cards the progress brings and nothing
  // more. 1-1 is won; 1-25 without the strength of the worlds before it is lost, so the wave
  // reached is not the clamped last one.
  wktest::TempDir dir;
  // Collects how each run ended, so the last check can tell whether the comparison met a defeat
  // with waves still to come.
  std::set<std::string> outcomes;
  for (const std::string battleName : {"1-1", "1-25"}) {
    SCOPED_TRACE(battleName);
    wktest::ChildResult sim = Simulate(
        {"--battles", battleName, "--runs", "2", "--profile", "none", "--run-log", dir.File(battleName + ".log")});
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const std::vector<std::string> log = Lines(ReadFile(dir.File(battleName + ".log")));
    // The header and one line per run; the loop below starts at 1 to skip the header.
    ASSERT_EQ(log.size(), 3u);
    for (size_t i = 1; i < log.size(); ++i) {
      std::vector<std::string> f;
      std::stringstream line(log[i]);
      for (std::string cell; std::getline(line, cell, ',');) f.push_back(cell);
      ASSERT_EQ(f.size(), 9u) << log[i];
      // Replays the single run with the seed from its log line. Cells used here are 2 for the
      // seed, 3 for the outcome, 4 for the seconds, 5 for the wave reached and 6 for the wave
      // total.
      const wktest::ChildResult battle = wktest::RunChild(
          WARDKEEP_EXE, {"--battle", battleName, "--headless", "--autoplay", "--seed", f[2], "--offline"});
      const std::string word = f[3] == "victory" ? "Victory" : f[3] == "defeat" ? "Defeat" : "unfinished";
      // The seconds are pasted in as logged text, so both commands must print the time in the same
      // format as well as agree on its value. A logged defeat in wave 3 of 5 becomes "Defeat at
      // wave 3/5 after ...".
      const std::string expected = word + " at wave " + f[5] + "/" + f[6] + " after " + f[4] + " s";
      EXPECT_NE(battle.output.find(expected), std::string::npos) << "seed " << f[2] << ": " << battle.output;
      outcomes.insert(f[3] + (f[5] == f[6] ? " at the last wave" : " before the last wave"));
    }
  }
  EXPECT_TRUE(outcomes.contains("defeat before the last wave")) << "the check needs a lost run to compare the wave";
}

TEST(SimulateCommandTest, ACrashedRunIsReportedWithItsReplayAndTheCommandFails) {
  // The command below gets no --seed, so this relies on its default being 1. Runs count from 0, so
  // run 1 is the middle one of the three.
  const uint32_t seed = RunSeed(1, "1-1", 1);
  wktest::ChildResult r =
      Simulate({"--battles", "1-1", "--runs", "3", "--jobs", "2", "--profile", "none"}, std::to_string(seed));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("simulate: the run of 1-1 with seed " + std::to_string(seed) +
                          " crashed (signal 9); replay it with: wardkeep --battle 1-1 --headless --autoplay --seed " +
                          std::to_string(seed) + " --offline"),
            std::string::npos)
      << r.output;
  // Three runs were asked for and one died, so the total names two.
  EXPECT_NE(r.output.find("all: 1 battle, 2 runs,"), std::string::npos) << "the other runs still count:\n" << r.output;
  EXPECT_NE(r.output.find(", 1 crashed"), std::string::npos) << r.output;

  // The "exit:" prefix makes the chosen run end by an exit code instead of a signal. The seed can
  // be reused because it depends only on the base seed, the battle and the run number.
  wktest::ChildResult exited = Simulate({"--battles", "1-1", "--runs", "2"}, "exit:" + std::to_string(seed));
  EXPECT_EQ(exited.exitCode, 1) << exited.output;
  EXPECT_NE(exited.output.find("crashed (exit code 3)"), std::string::npos) << exited.output;
}

TEST(SimulateCommandTest, WithoutAProfileTheRunsPlayTheShippedOnceProfileAndNoneMeansNone) {
  const std::vector<std::string> battle = {"--battles", "1-12", "--runs", "2"};
  auto table = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = battle;
    args.insert(args.end(), extra.begin(), extra.end());
    wktest::ChildResult r = Simulate(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
  };
  const std::string implicit = table({});
  EXPECT_NE(implicit.find("no profile given; the runs play content/balance/once-profile.json"), std::string::npos)
      << implicit;
  const std::string shipped = table({"--profile", platform::Assets::Path(kShippedProfile).string()});
  const std::string none = table({"--profile", "none"});
  // Keeps only the table rows of battle 1-12. The notice about the profile and the time line
  // differ between calls and would spoil the comparison.
  auto rows = [](const std::string& output) {
    std::string out;
    for (const std::string& line : Lines(output))
      if (line.starts_with("1-12")) out += line + "\n";
    return out;
  };
  // Without this check, two outputs with no matching row would compare as equal empty texts.
  ASSERT_FALSE(rows(implicit).empty()) << implicit;
  EXPECT_EQ(rows(implicit), rows(shipped));
  EXPECT_NE(rows(implicit), rows(none)) << "the talents and tower levels of the profile change battle 1-12";
  EXPECT_EQ(none.find("no profile given"), std::string::npos) << none;
  // Profile flags alone start from no profile, not from the shipped one.
  const std::string flagsOnly = table({"--talents", "0"});
  EXPECT_EQ(flagsOnly.find("no profile given"), std::string::npos) << flagsOnly;
  // Spelling out "none" beside the same flag must give the same rows, which shows what the flags
  // start from.
  EXPECT_EQ(rows(flagsOnly), rows(table({"--profile", "none", "--talents", "0"})));
}

TEST(SimulateCommandTest, BadArgumentsExitTwoWithAMessageAndPlayNothing) {
  wktest::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    // A fragment of the output. The same bad argument can appear twice to check different parts of
    // its message, as --talents 9999 does.
    std::string message;
  };
  // The cases cover bad numbers, unknown names, unreadable profiles and flags that exclude each
  // other. In "1-3,1-1..1-4" the repeat shows only once the range is expanded, since it contains
  // 1-3.
  const std::vector<Case> cases = {
      {{}, "nothing to play: give --battles LIST"},
      {{"--battles", "1-1", "--runs", "0"}, "--runs 0: expected a number from 1"},
      {{"--battles", "1-1", "--jobs", "x"}, "--jobs x: expected a number from 1"},
      {{"--battles", "1-1", "--seed", "-4"}, "--seed -4: expected a number from 0"},
      {{"--battles", "42-1"}, "--battles 42-1: no such battle (world 1 has levels 1 to"},
      {{"--battles", "1-1", "--profile", dir.File("absent.json")}, dir.File("absent.json") + ": cannot read"},
      {{"--battles", "1-1", "--tower-level", "Nope=2"}, "--tower-level Nope=2: no tower 'Nope'"},
      {{"--battles", "1-1", "--talents", "9999"}, "smallTalents: 9999 is more than the small line's"},
      {{"--battles", "1-1", "--talents", "3"}, "the flags: smallTalents: 3 small talents need at least 1 big"},
      {{"--battles", "1-1,1-2", "--replay", "5"}, "--replay plays one run of one battle"},
      {{"--battles", "1-1", "--replay", "5", "--runs", "3"}, "--runs does not go with it"},
      {{"--battles", "1-3,1-1..1-4"}, "--battles 1-3,1-1..1-4: 1-3 is named more than once"},
      {{"--battles", "1-1", "--profile", dir.path().string()}, ": a folder, not a profile file"},
      {{"--battles", "1-1", "--talents", "9999"}, "simulate: the flags: smallTalents: 9999"},
      {{"--battles", "1-1", "--write-once-profile", dir.File("p.json")}, "--write-once-profile writes a profile"},
  };
  for (const Case& c : cases) {
    wktest::ChildResult r = Simulate(c.args);
    // Exit code 2 marks bad arguments and is distinct from 1, which the command returns when a run
    // crashed.
    EXPECT_EQ(r.exitCode, 2) << c.message << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // The summary line starts with "all: ", so its absence shows that no table was printed.
    EXPECT_EQ(r.output.find("all: "), std::string::npos) << "nothing may run: " << r.output;
  }
}

TEST(SimulateCommandTest, TheWrittenOnceProfileDrivesARun) {
  wktest::TempDir dir;
  wktest::ChildResult write = Simulate({"--write-once-profile", dir.File("once.json")});
  ASSERT_EQ(write.exitCode, 0) << write.output;
  // Feeds the file written by the first child back in through --profile, so the writer's format
  // must be one the reader accepts.
  wktest::ChildResult run = Simulate({"--battles", "1-2", "--runs", "1", "--profile", dir.File("once.json")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("all: 1 battle, 1 run,"), std::string::npos) << run.output;
}

// content/balance/slice.csv is made by exactly this command; after a content change it is made
// again with it (the balancing notes in the README).
TEST(SimulateCommandTest, TheCommittedOnceProfileIsWhatTheContentDerivesNow) {
  wktest::TempDir dir;
  const std::string committed = platform::Assets::Path(kShippedProfile).string();
  // Writes to the temporary folder, so the committed file is only read and a failing test leaves
  // it untouched.
  wktest::ChildResult write = Simulate({"--write-once-profile", dir.File("once.json")});
  ASSERT_EQ(write.exitCode, 0) << write.output;
  // The comparison is byte for byte, so a change in how the profile is formatted fails here just
  // as a change in its values does.
  EXPECT_EQ(ReadFile(dir.File("once.json")), ReadFile(committed))
      << "the content no longer derives the committed profile; if the change is meant, make it again from the "
         "repository's root with:\n  wardkeep simulate --write-once-profile "
      << kShippedProfile << "\nand then the tables (content/balance/README.md)";
}

TEST(SimulateCommandTest, TheCommittedBalanceSliceIsWhatTheContentPlaysNow) {
  const std::filesystem::path balance = platform::Assets::Path("content") / "balance";
  const std::string committed = (balance / "slice.csv").string();
  const std::string profile = (balance / "once-profile.json").string();
  wktest::TempDir dir;
  // These battles, runs, seed and profile must stay the same as in the command printed on failure,
  // or following that advice would produce a file this test rejects. The job count can be left out
  // because the results do not depend on it.
  wktest::ChildResult r = Simulate({"--battles", "1-1..1-3", "--hunts", "1-1", "--runs", "4", "--seed", "1",
                                    "--profile", profile, "--csv", dir.File("slice.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string now = ReadFile(dir.File("slice.csv"));
  EXPECT_EQ(now, ReadFile(committed))
      << "the content no longer plays the committed slice.\ncommitted (" << committed << "):\n"
      << ReadFile(committed) << "now:\n"
      << now
      << "if the change is meant, make the slice again from the repository's root with:\n"
         "  wardkeep simulate --battles 1-1..1-3 --hunts 1-1 --runs 4 --seed 1 --profile "
         "content/balance/once-profile.json --csv content/balance/slice.csv";
}

}  // namespace
