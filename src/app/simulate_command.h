#pragma once
// `wardkeep simulate`: plays many headless battles with the autoplay bot, for a list of battles and
// a player profile (simulate_profile.h), and prints a table per battle.
//
// Each run is what `wardkeep --battle W-L --headless --autoplay --seed S --offline` plays, with the
// profile applied to the run-long managers before the battle is selected. The seed of run r of a
// battle is a function of (--seed, the battle's name, r) only, so a table does not depend on --jobs,
// and the first n runs of a longer table are the runs of an n-run table.
//
// The engine is process-wide (clocks, scenes, store, generator), so the runs are played by worker
// processes forked up front: each takes one run at a time from the parent over a pipe, plays it on
// a fresh engine (the content stays loaded: it is immutable) and writes one result line back. A
// worker that dies is reported with the run it was playing and replaced; the rest still count.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace wardkeep {

struct BattleChoice;
struct ResolvedProfile;

// "1-1,1-3..1-7,1-20..2-5": items W-L or ranges W-L..W-L (inclusive, crossing worlds, in play
// order), world battles or, with `hunts`, boss hunts. Nullopt with `error` naming the item (an
// unknown battle names the valid ranges), a backwards range or an empty list.
std::optional<std::vector<BattleChoice>> ParseBattleList(const std::string& text, bool hunts, std::string& error);

// "1-7" for a world battle, "hunt 1-2" for a hunt: the table's name and the seeds' input.
std::string BattleName(const BattleChoice& battle);

// The seed of run `run` (0-based) of the battle named `battleName`.
uint32_t RunSeed(uint32_t seed, std::string_view battleName, int run);

struct RunResult {
  enum class Outcome { Victory = 0, Defeat = 1, Unfinished = 2 };
  Outcome outcome = Outcome::Unfinished;
  double seconds = 0;  // game time from the battle's start
  int wave = 0;        // 1-based wave reached
  int waves = 0;       // the battle's wave count
  int level = 0;       // battle experience level reached (as shown: 1 at the start)
  int gold = 0;        // gold the battle itself collected (its gold counter)
};

// One line without its newline; Decode gives nullopt for anything Encode does not make.
std::string EncodeResult(size_t job, const RunResult& result);
std::optional<std::pair<size_t, RunResult>> DecodeResult(std::string_view line);

// Plays one run in this process on a fresh engine (in-memory store, a throwaway data folder that
// is removed afterwards) and shuts the engine down again. Needs the scenes registered.
RunResult PlayOneRun(const BattleChoice& battle, const ResolvedProfile& profile, uint32_t seed);

// The parent's side of the worker pool: plays jobs 0 … jobCount − 1 with `play` in up to `workers`
// forked processes. `play` runs in a worker only. `progress(done)` is called after each result and
// about ten times a second meanwhile. A worker that dies is reported in `crashes` (with the job it
// was playing) and replaced while jobs remain; its job gets no result.
struct WorkerCrash {
  size_t job = 0;
  std::string how;  // "signal 9", "exit code 3"
};
struct PoolResult {
  std::vector<std::optional<RunResult>> results;  // by job
  std::vector<WorkerCrash> crashes;               // in the order they happened
};
PoolResult RunWorkerPool(size_t jobCount, int workers, const std::function<RunResult(size_t job)>& play,
                         const std::function<void(size_t done)>& progress = {});

// The table of one battle's runs (in run order: the sums do not depend on arrival order).
struct BattleSummary {
  std::string name;
  float rating = 0;  // the level's DifficultyRating
  int waves = 0;
  std::vector<RunResult> runs;
};
std::string FormatTable(const std::vector<BattleSummary>& battles, int crashed);
std::string FormatCsv(const std::vector<BattleSummary>& battles);

// The profile the runs play when none is given: the player the shipped worlds are balanced for.
inline constexpr const char* kShippedProfile = "content/balance/once-profile.json";

struct SimulateOptions {
  std::string battles;
  std::string hunts;
  std::string runs;  // empty: 20
  std::string seed = "1";
  std::string jobs;  // empty: every core
  std::string csv;
  std::string runLog;
  std::string profile;
  std::vector<std::string> towerLevels;
  std::string talents;
  std::string bigTalents;
  std::string cards;
  std::string writeOnceProfile;
  std::string replay;  // a run's seed: play that one run here, no workers
};

// The command: 0 when every run ended (won, lost or unfinished), 1 when a run crashed or a file
// could not be written, 2 for bad arguments (nothing runs). The table goes to `out`, messages to
// `err`; `progressBar` draws the bar on `err` (the caller checks it is a terminal).
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err, bool progressBar);

// Registers the `simulate` subcommand; it stores its exit code in `exitCode`.
void AddSimulateCommand(CLI::App& app, int& exitCode);

}  // namespace wardkeep
