/*
 * Plays chosen battles many times without a screen and reports the win rate, time, wave, level and
 * gold per battle. RunSimulate checks the options, resolves a profile for each battle and fixes a
 * seed for each run, then hands the list of jobs to RunWorkerPool. The pool forks workers that
 * take job numbers from one pipe, play them with PlayOneRun and send one text line per result back
 * through another. The parent files results by job number, so the table, the CSV and the run log
 * do not depend on which worker finished first. A worker that dies costs the one run it was
 * playing, which is reported with a command to replay it.
 */
#include "app/simulate_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/battle_runner.h"
#include "app/game_scene.h"
#include "app/persistent_managers.h"
#include "app/simulate_profile.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/wave_manager.h"
#include "content/content_database.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/app/application.h"
#include "platform/core/assets.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"
#include "progression/world_time_api.h"
#include "screens/currency_glyphs.h"

namespace wardkeep {
namespace {

using Clock = std::chrono::steady_clock;

// ParseBattleChoice names its own flag ("--battle 1-99: ..."); a list item names the list's.
std::string ForList(const std::string& error, bool hunts) {
  // The text up to the first space is the flag and is swapped: "--battle 1-99: ..." becomes
  // "--battles 1-99: ...". An error without a space is kept whole behind the list's flag.
  const size_t space = error.find(' ');
  return std::string(hunts ? "--hunts" : "--battles") +
         (space == std::string::npos ? ": " + error : error.substr(space));
}

// Orders by world, then by index. The hunt flag is not compared, because one list holds either
// battles or hunts.
bool Before(const BattleChoice& a, const BattleChoice& b) {
  return a.world < b.world || (a.world == b.world && a.index < b.index);
}

// The casts matter: std::isspace is undefined for a negative char, which a byte above 127 can be.
std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// Gives null for a world or index past the content; RunSimulate then does not fill in the
// summary's rating and wave count.
const LevelDataScriptable* LevelOf(const BattleChoice& battle) {
  const auto& worlds = ContentDatabase::Instance().worlds;
  if (battle.world < 0 || battle.world >= static_cast<int>(worlds.size())) return nullptr;
  const WorldDataScriptable& world = *worlds[battle.world];
  if (battle.hunt)
    return battle.index < static_cast<int>(world.hunts.size()) ? world.hunts[battle.index].huntLevelData : nullptr;
  return battle.index < static_cast<int>(world.levels.size()) ? world.levels[battle.index] : nullptr;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class RunFolder {
 public:
  // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a zero byte.
  // Without a usable temporary folder the run folder goes into the current one. If creation fails
  // path_ stays empty, which PlayOneRun tests before it starts anything.
  RunFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "wardkeep-sim-XXXXXX").string();
    if (ec) pattern = "./wardkeep-sim-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path_ = buffer.data();
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // One owner per folder: a copy going out of scope would delete the folder under the other.
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// ---- the worker pool ----

bool WriteAll(int fd, const std::string& text) {
  // A pipe may take only part of the text, so the loop goes on from what was written, and a call
  // interrupted by a signal is repeated. While SIGPIPE is ignored, a reader that has gone shows up
  // here as false instead of ending the process.
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one line (without its newline) from `fd`; false at the end of the input.
bool ReadLine(int fd, std::string& buffer, std::string& line) {
  // One read can bring more than a line. The rest stays in `buffer` for the next call, so a
  // descriptor must keep the same buffer throughout. Text without a closing newline is dropped at
  // the end of the input.
  for (;;) {
    const size_t newline = buffer.find('\n');
    if (newline != std::string::npos) {
      line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      return true;
    }
    char chunk[256];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

// The parent's record of one child process. A descriptor of -1 is closed or not yet open.
struct Worker {
  pid_t pid = -1;
  int jobFd = -1;     // parent writes job numbers
  int resultFd = -1;  // parent reads result lines
  // Bytes received that do not yet make a whole result line.
  std::string buffer;
  // The job handed out and not yet answered. A worker has at most one, so its death can be pinned
  // to exactly one run.
  std::optional<size_t> inFlight;
};

// The body of a worker: silenced, plays the jobs it is given until the parent closes its pipe.
[[noreturn]] void WorkerMain(int jobFd, int resultFd, const std::function<RunResult(size_t)>& play) {
  // The three standard streams are pointed at /dev/null rather than closed, so that a file opened
  // later cannot land on descriptor 0, 1 or 2. The extra descriptor is closed only when it is
  // above 2, since otherwise it is itself one of the standard streams.
  const int devnull = open("/dev/null", O_RDWR);
  if (devnull >= 0) {
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    if (devnull > STDERR_FILENO) close(devnull);
  }
  platform::Debug::SetStderrEnabled(false);
  std::string buffer, line;
  while (ReadLine(jobFd, buffer, line)) {
    size_t job = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), job);
    // The whole line must be a number. _exit is used throughout the worker because it skips the
    // exit handlers and static destructors inherited from the parent.
    if (ec != std::errc() || end != line.data() + line.size()) _exit(3);
    // The reply starts with the job's own number, which the parent compares with what it asked
    // for.
    if (!WriteAll(resultFd, EncodeResult(job, play(job)) + "\n")) _exit(4);
  }
  _exit(0);
}

// Starts one worker and fills `worker` with the parent's ends of its two pipes. `all` must hold
// the workers already running and not this one: the child closes their descriptors. On failure
// everything opened here is closed again and `worker` is left as it was.
bool Spawn(Worker& worker, std::vector<Worker>& all, const std::function<RunResult(size_t)>& play) {
  int jobs[2], results[2];
  if (pipe(jobs) != 0) return false;
  if (pipe(results) != 0) {
    close(jobs[0]);
    close(jobs[1]);
    return false;
  }
  // fork copies unwritten output buffers too, so they are emptied first; otherwise the same text
  // could be written by both processes.
  std::fflush(nullptr);
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {jobs[0], jobs[1], results[0], results[1]}) close(fd);
    return false;
  }
  if (pid == 0) {
    // Only this worker's own ends stay open: a sibling's inherited end would keep its pipe alive.
    for (const Worker& other : all) {
      // A sibling's jobFd may already be -1, because giveJob closes it once no work is left.
      if (other.jobFd >= 0) close(other.jobFd);
      if (other.resultFd >= 0) close(other.resultFd);
    }
    close(jobs[1]);
    close(results[0]);
    WorkerMain(jobs[0], results[1], play);
  }
  // The parent must drop the worker's ends. If it kept the writing end of `results`, reading would
  // not reach the end of the input when the worker dies, and the death would go unnoticed.
  close(jobs[0]);
  close(results[1]);
  worker = Worker{};
  worker.pid = pid;
  worker.jobFd = jobs[1];
  worker.resultFd = results[0];
  return true;
}

// Turns a waitpid status into words for the crash report: a process ended by SIGKILL gives "signal
// 9", one that left through _exit(3) gives "exit code 3".
std::string DescribeStatus(int status) {
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

// ---- the table ----

struct Stats {
  double mean = 0;
  double sd = 0;  // sample standard deviation; 0 for one value
};

// Takes the mean first, then the squared distances from it, divided by n - 1. For 2, 4 and 6 the
// mean is 4, the squares add up to 8 and the deviation is sqrt(8 / 2) = 2. No runs give zeros, and
// a single run skips the division by zero.
Stats Measure(const std::vector<RunResult>& runs, double (*value)(const RunResult&)) {
  Stats s;
  if (runs.empty()) return s;
  double sum = 0;
  for (const RunResult& r : runs) sum += value(r);
  s.mean = sum / static_cast<double>(runs.size());
  if (runs.size() > 1) {
    double squares = 0;
    for (const RunResult& r : runs) squares += (value(r) - s.mean) * (value(r) - s.mean);
    s.sd = std::sqrt(squares / static_cast<double>(runs.size() - 1));
  }
  return s;
}

// snprintf cuts text that does not fit the 64 bytes instead of writing past them.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The cells of one battle's line, in the table's column order.
std::vector<std::string> Cells(const BattleSummary& b) {
  // The order must match both TableHeader and the header line in FormatCsv. `runs` holds only runs
  // that returned a result, so crashed ones count neither as runs nor as losses: 3 wins in 8
  // returned runs give 37.5.
  int wins = 0, unfinished = 0;
  for (const RunResult& r : b.runs) {
    wins += r.outcome == RunResult::Outcome::Victory;
    unfinished += r.outcome == RunResult::Outcome::Unfinished;
  }
  const bool any = !b.runs.empty();
  // Prints "-" when no run came back, so that a missing value does not read as a zero.
  auto stat = [&](double (*value)(const RunResult&), int decimals, bool sd) {
    if (!any) return std::string("-");
    const Stats s = Measure(b.runs, value);
    return Fixed(sd ? s.sd : s.mean, decimals);
  };
  auto seconds = [](const RunResult& r) { return r.seconds; };
  auto wave = [](const RunResult& r) { return static_cast<double>(r.wave); };
  auto level = [](const RunResult& r) { return static_cast<double>(r.level); };
  auto gold = [](const RunResult& r) { return static_cast<double>(r.gold); };
  return {b.name,
          Fixed(b.rating, 2),
          std::to_string(b.runs.size()),
          std::to_string(wins),
          any ? Fixed(100.0 * wins / static_cast<double>(b.runs.size()), 1) : std::string("-"),
          std::to_string(unfinished),
          stat(seconds, 1, false),
          stat(seconds, 1, true),
          stat(wave, 2, false),
          stat(wave, 2, true),
          std::to_string(b.waves),
          stat(level, 2, false),
          stat(gold, 1, false)};
}

// Two columns are called "sd"; each belongs to the mean on its left. The list is built once and
// returned by reference.
const std::vector<std::string>& TableHeader() {
  static const std::vector<std::string> header = {"battle", "rating", "runs", "wins", "win%",  "unfinished", "time s",
                                                  "sd",     "wave",   "sd",   "of",   "level", "gold"};
  return header;
}

// ---- the progress bar ----

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, size_t total, bool enabled) : err_(err), total_(total), enabled_(enabled) {}
  void Update(size_t done) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // Redraws at most every 100 ms, except for the first draw and the last one, which must show
    // the full count.
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100) && done < total_) return;
    lastDraw_ = now;
    drawn_ = true;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // An empty job list counts as complete, which avoids dividing by zero.
    const double fraction = total_ ? static_cast<double>(done) / static_cast<double>(total_) : 1;
    constexpr int kWidth = 30;
    // Rounds down: 45 of 100 runs give 13.5, so 13 '#' and then 17 '.' to fill the 30 places.
    const int filled = static_cast<int>(fraction * kWidth);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    // The time left assumes that the remaining runs take as long as the finished ones on average:
    // 20 of 50 runs in 10 s make 0.5 s each, so about 15 s for the other 30. "\r" returns to the
    // start of the line and "\033[K" wipes what a longer earlier text left behind.
    char text[160];
    if (done > 0)
      std::snprintf(text, sizeof text, "\r[%s] %zu/%zu runs, %.1f s, about %.0f s left\033[K", bar.c_str(), done,
                    total_, elapsed, elapsed / static_cast<double>(done) * static_cast<double>(total_ - done));
    else
      std::snprintf(text, sizeof text, "\r[%s] %zu/%zu runs, %.1f s\033[K", bar.c_str(), done, total_, elapsed);
    err_ << text << std::flush;
  }
  // Clears the bar (a terminal) or prints the one closing line (anything else).
  void Finish(size_t done) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    if (enabled_) {
      // Nothing is wiped if the bar was never drawn.
      if (drawn_) err_ << "\r\033[K" << std::flush;
      return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "simulate: %zu %s in %.1f s\n", done, done == 1 ? "run" : "runs", elapsed);
    err_ << text;
  }

 private:
  std::ostream& err_;
  size_t total_;
  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_;
};

// The number must fill the whole trimmed text: "20x", "1.5", "+5" and an empty text give nothing,
// and so does a value too large for long long. Callers check their own ranges.
std::optional<long long> ParseWhole(const std::string& text) {
  long long value = 0;
  const std::string t = Trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// The test-only way to make a worker die: WARDKEEP_SIMULATE_CRASH=SEED (killed by a signal, as the
// system kills a process out of memory; a signal no sanitizer turns into an exit) or exit:SEED
// (exit code 3) when it is about to play that seed.
void CrashIfAsked(uint32_t seed) {
  const char* ask = std::getenv("WARDKEEP_SIMULATE_CRASH");
  if (!ask) return;
  std::string_view text(ask);
  const bool exitInstead = text.starts_with("exit:");
  if (exitInstead) text.remove_prefix(5);
  // The whole text must equal the seed as printed in decimal; anything else lets the run go ahead.
  if (text != std::to_string(seed)) return;
  if (exitInstead) _exit(3);
  std::raise(SIGKILL);
}

// Ratings and wave counts of the battles and the once-profile's sums read LevelManager; a short
// engine in this process gives it, and is gone before any worker is forked.
template <class F>
auto WithLevelManager(F f) {
  // The result is taken before Shutdown and returned by value, so `f` must not return pointers to
  // engine objects.
  platform::Application::isHeadless = true;
  platform::Application::Initialize("Empty");
  platform::Prefs::OpenInMemory();
  platform::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  auto result = f();
  platform::Application::Shutdown();
  return result;
}

}  // namespace

// Each comma-separated item is one battle or a range with both ends included. The first bad item
// stops the parsing, with its reason in `error`. The result keeps the order in which the list was
// written.
std::optional<std::vector<BattleChoice>> ParseBattleList(const std::string& text, bool hunts, std::string& error) {
  const auto& worlds = ContentDatabase::Instance().worlds;
  const char* flag = hunts ? "--hunts" : "--battles";
  std::vector<BattleChoice> out;
  size_t begin = 0;
  for (;;) {
    const size_t comma = text.find(',', begin);
    const std::string item =
        Trim(std::string_view(text).substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    // Catches an empty list as well as a doubled or trailing comma, as in "1-1,,1-3".
    if (item.empty()) {
      error = std::string(flag) + " " + text + ": an empty item (expected W-L or W-L..W-L, comma-separated)";
      return std::nullopt;
    }
    const size_t dots = item.find("..");
    // Without ".." `dots` is npos, and substr then takes the whole item.
    const std::string first = Trim(item.substr(0, dots));
    std::optional<BattleChoice> from = ParseBattleChoice(first, hunts, error);
    if (!from) {
      error = ForList(error, hunts);
      return std::nullopt;
    }
    if (dots == std::string::npos) {
      out.push_back(*from);
    } else {
      std::optional<BattleChoice> to = ParseBattleChoice(Trim(item.substr(dots + 2)), hunts, error);
      if (!to) {
        error = ForList(error, hunts);
        return std::nullopt;
      }
      // Equal ends pass, so "1-3..1-3" is simply one battle.
      if (Before(*to, *from)) {
        error = std::string(flag) + " " + item + ": the range runs backwards (give the earlier one first)";
        return std::nullopt;
      }
      for (int w = from->world; w <= to->world; ++w) {
        // A range may cross worlds: the first world starts at the range's start, the last stops at
        // its end, and those between are taken whole. With 25 levels in world 1, "1-24..2-2" gives
        // 1-24, 1-25, 2-1 and 2-2.
        const int count = static_cast<int>(hunts ? worlds[w]->hunts.size() : worlds[w]->levels.size());
        const int first = w == from->world ? from->index : 0;
        const int last = w == to->world ? to->index : count - 1;
        for (int i = first; i <= last; ++i)
          out.push_back({hunts, w, i, std::to_string(w + 1) + "-" + std::to_string(i + 1)});
      }
    }
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  // The names the table and the seeds use do not depend on how a battle was written ("01-1").
  for (BattleChoice& b : out) b.text = std::to_string(b.world + 1) + "-" + std::to_string(b.index + 1);
  // A battle named twice would play the same seeds twice: two equal rows that look like two samples.
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (out[j].world == out[i].world && out[j].index == out[i].index) {
        // World and index are enough here because a list is of one kind. Battle 1-1 and hunt 1-1
        // may be played together, since each comes from its own list.
        error = std::string(flag) + " " + text + ": " + out[i].text + " is named more than once";
        return std::nullopt;
      }
  return out;
}

// The "hunt " prefix separates hunt 1-1 from battle 1-1 in the table and, as RunSeed reads this
// name, gives their runs different hash input.
std::string BattleName(const BattleChoice& battle) {
  const std::string text = std::to_string(battle.world + 1) + "-" + std::to_string(battle.index + 1);
  return battle.hunt ? "hunt " + text : text;
}

// Depends on nothing but the three inputs, so a run keeps its seed when the list of battles, the
// number of runs or the number of workers changes. Any change to the hash or to BattleName's
// format changes the seeds.
uint32_t RunSeed(uint32_t seed, std::string_view battleName, int run) {
  // FNV-1a over the three inputs, then a 64-bit finaliser so that near inputs land far apart.
  uint64_t h = 1469598103934665603ull;
  auto feed = [&h](uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  // Low byte first by shifting, so the result is the same on every byte order: seed 258 feeds 2,
  // 1, 0, 0.
  for (int i = 0; i < 4; ++i) feed(static_cast<uint8_t>(seed >> (8 * i)));
  for (char c : battleName) feed(static_cast<uint8_t>(c));
  // A zero byte closes the name, whose length varies, before the run number's four bytes.
  feed(0);
  for (int i = 0; i < 4; ++i) feed(static_cast<uint8_t>(static_cast<uint32_t>(run) >> (8 * i)));
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  // Keeps the low 32 bits, the range that --replay accepts.
  return static_cast<uint32_t>(h);
}

// The line a worker sends back, without its newline. The fields must stay in the order in which
// DecodeResult reads them. %.17g has enough digits to bring the same double back, so means do not
// shift through the pipe.
std::string EncodeResult(size_t job, const RunResult& r) {
  char text[160];
  std::snprintf(text, sizeof text, "%zu %d %.17g %d %d %d %d", job, static_cast<int>(r.outcome), r.seconds, r.wave,
                r.waves, r.level, r.gold);
  return text;
}

std::optional<std::pair<size_t, RunResult>> DecodeResult(std::string_view line) {
  std::istringstream in{std::string(line)};
  size_t job = 0;
  int outcome = -1;
  RunResult r;
  if (!(in >> job >> outcome >> r.seconds >> r.wave >> r.waves >> r.level >> r.gold)) return std::nullopt;
  std::string rest;
  // A word after the seventh field rejects the line, and the outcome is checked against 0 to 2
  // before it is cast to the enum.
  if (in >> rest || outcome < 0 || outcome > 2) return std::nullopt;
  r.outcome = static_cast<RunResult::Outcome>(outcome);
  return std::make_pair(job, r);
}

// Starts the engine, plays one battle to its report and shuts the engine down again, so a worker
// can call it for one job after another. If no run folder can be made, it returns a default
// RunResult without starting the engine.
RunResult PlayOneRun(const BattleChoice& battle, const ResolvedProfile& profile, uint32_t seed) {
  using namespace platform;
  RunResult result;
  RunFolder folder;
  if (folder.path().empty()) {
    Debug::LogError("simulate: cannot create a throwaway data folder; the run is not played");
    return result;
  }
  // As `wardkeep --battle ... --headless --autoplay --seed S --offline` starts, with the profile
  // applied between the run-long managers and the battle's selection.
  Application::isHeadless = true;
  Application::Initialize("Empty");
  // Set before the managers exist, so that whatever they store through DataFolder lands in this
  // run's own folder.
  DataFolder::Set(folder.path());
  Prefs::OpenInMemory();
  // Seeded before the managers and the battle are built, so that any number they draw from Random
  // already belongs to this run's sequence.
  Random::InitState(seed);
  WorldTimeAPI::offline = true;
  RegisterCurrencyGlyphs();
  CreatePersistentManagers();
  SkipAllTutorials();
  ApplyProfile(profile);
  SelectBattle(battle);
  // Must come before the scene is loaded, which is when the battle is built.
  SetAutoplay(true);
  SceneManager::LoadScene(kGameSceneName);
  const BattleReport report = RunBattleHeadless(1.0 / Application::targetFrameRate);
  // Mapped by name rather than cast, so the two enums need not share their numbers. Anything but a
  // victory or a defeat counts as unfinished.
  result.outcome = report.outcome == BattleReport::Outcome::Victory  ? RunResult::Outcome::Victory
                   : report.outcome == BattleReport::Outcome::Defeat ? RunResult::Outcome::Defeat
                                                                     : RunResult::Outcome::Unfinished;
  if (const GameManager* gm = SceneManager::FindObjectOfType<GameManager>()) {
    // Measured on the engine's clock from the battle's start, not on the wall clock.
    result.seconds = Time::timeAsDouble - gm->startTime;
    result.gold = gm->CurrentGoldGained();
    if (gm->waveManager) {
      result.waves = gm->waveManager->AmountOfWaves();
      // currentWave counts from 0 and the report from 1, held within the battle's waves: of 10
      // waves, 3 becomes 4 and 10 stays 10. The lower bound drops to 0 when there are no waves,
      // because std::clamp needs it to be no greater than the upper one.
      result.wave = std::clamp(gm->waveManager->currentWave + 1, std::min(1, result.waves), result.waves);
    }
    if (gm->playerCastle && gm->playerCastle->experienceHandler)
      result.level = gm->playerCastle->experienceHandler->Level() + 1;
  }
  // Comes after the last use of `gm`, which belongs to the scene. The data folder setting is
  // cleared before `folder` goes out of scope and deletes the directory.
  Application::Shutdown();
  DataFolder::Set("");
  return result;
}

// Plays the jobs 0 to jobCount - 1 in child processes. A job that came back fills its place in
// `results`; one that was lost leaves its place empty and is listed in `crashes`. `play` runs in
// the child on a copy of the parent's memory, so what it changes there is not seen here.
PoolResult RunWorkerPool(size_t jobCount, int workerCount, const std::function<RunResult(size_t)>& play,
                         const std::function<void(size_t)>& progress) {
  PoolResult out;
  out.results.resize(jobCount);
  if (jobCount == 0) return out;
  // A worker that dies while the parent writes to it must not take the parent along.
  struct sigaction ignore {
  }, previous{};
  // Workers inherit the ignored signal through fork. The previous handling is put back before the
  // function returns.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);

  // `next` is the lowest job not yet handed out; `done` counts answered runs and those lost with
  // their worker.
  size_t next = 0, done = 0;
  std::vector<Worker> workers;
  auto giveJob = [&](Worker& w) {
    // `next` moves on only if the write succeeded, so a job that could not be delivered stays
    // available for another worker.
    if (next < jobCount && WriteAll(w.jobFd, std::to_string(next) + "\n")) {
      w.inFlight = next++;
    } else {
      close(w.jobFd);  // no more work: the worker ends at the end of its input
      w.jobFd = -1;
    }
  };
  auto startWorker = [&]() {
    Worker w;
    if (!Spawn(w, workers, play)) return false;
    // Stored before it gets a job, because giveJob notes the job in the element it is passed.
    workers.push_back(std::move(w));
    giveJob(workers.back());
    return true;
  };
  // At least one worker and no more than there are jobs: 8 workers for 3 jobs become 3.
  const int wanted = std::max(1, std::min<int>(workerCount, static_cast<int>(jobCount)));
  for (int i = 0; i < wanted; ++i)
    if (!startWorker()) break;

  while (!workers.empty()) {
    std::vector<pollfd> fds;
    // Rebuilt on each pass so that entry i belongs to workers[i]. For that reason ended workers
    // are only noted in the loop below and removed after it.
    for (const Worker& w : workers) fds.push_back({w.resultFd, POLLIN, 0});
    // The 100 ms limit lets the progress call at the end of the pass keep the clock moving while
    // no run finishes.
    const int ready = poll(fds.data(), fds.size(), 100);
    if (ready < 0 && errno != EINTR) break;
    std::vector<size_t> ended;
    for (size_t i = 0; i < fds.size() && ready > 0; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[i];
      char chunk[4096];
      const ssize_t n = read(w.resultFd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // The end of the input means that the worker has exited or died. Bytes it wrote before that
      // are still read first.
      if (n <= 0) {
        ended.push_back(i);
        continue;
      }
      // A read may stop in the middle of a line; the rest is completed by a later pass.
      w.buffer.append(chunk, static_cast<size_t>(n));
      for (size_t newline; (newline = w.buffer.find('\n')) != std::string::npos;) {
        const std::optional<std::pair<size_t, RunResult>> decoded = DecodeResult(w.buffer.substr(0, newline));
        w.buffer.erase(0, newline + 1);
        if (!decoded || !w.inFlight || decoded->first != *w.inFlight) continue;  // not what was asked
        out.results[decoded->first] = decoded->second;
        w.inFlight.reset();
        ++done;
        if (progress) progress(done);
        // The next job goes out only after the last one is answered. When none is left, this
        // closes the pipe and the worker exits by itself.
        giveJob(w);
      }
    }
    // Ended workers, last first so the indices stay valid.
    for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
      Worker w = std::move(workers[*it]);
      workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(*it));
      close(w.resultFd);
      if (w.jobFd >= 0) close(w.jobFd);
      int status = 0;
      // Collects the child's status, which also keeps it from lingering as a zombie; the call is
      // repeated if a signal interrupts it.
      while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
      // A worker that ended normally has no job open and is not counted as a crash. The lost job
      // is recorded and not tried again, since the same seed may well kill the next worker too.
      if (w.inFlight) {
        out.crashes.push_back({*w.inFlight, DescribeStatus(status)});
        ++done;
        if (progress) progress(done);
      }
    }
    // Replace the dead while work remains (one at a time keeps a crash on every run from forking
    // a crowd).
    if (next < jobCount && static_cast<int>(workers.size()) < wanted)
      while (static_cast<int>(workers.size()) < wanted && next < jobCount)
        if (!startWorker()) break;
    if (workers.empty() && next < jobCount) {
      // No worker could be started: the remaining jobs are reported as not played.
      for (; next < jobCount; ++next) out.crashes.push_back({next, "no worker could be started"});
    }
    if (progress) progress(done);
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return out;
}

// `crashed` comes in separately because the summaries hold only runs that returned a result.
std::string FormatTable(const std::vector<BattleSummary>& battles, int crashed) {
  const std::vector<std::string>& header = TableHeader();
  std::vector<std::vector<std::string>> rows;
  rows.push_back(header);
  for (const BattleSummary& b : battles) rows.push_back(Cells(b));
  // The header is one of the rows, so a column is at least as wide as its title.
  std::vector<size_t> width(header.size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string pad(width[c] - row[c].size(), ' ');
      if (c == 0)
        line += row[c] + pad;  // the name reads left to right, numbers line up on the right
      else
        line += "  " + pad + row[c];
    }
    out += line + "\n";
  }
  // The closing line pools the runs instead of averaging the battles' rates: 1 win in 2 and 9 in
  // 10 make 10 in 12, or 83.3%.
  int runs = 0, wins = 0, unfinished = 0;
  for (const BattleSummary& b : battles)
    for (const RunResult& r : b.runs) {
      ++runs;
      wins += r.outcome == RunResult::Outcome::Victory;
      unfinished += r.outcome == RunResult::Outcome::Unfinished;
    }
  out += "all: " + std::to_string(battles.size()) + (battles.size() == 1 ? " battle, " : " battles, ") +
         std::to_string(runs) + (runs == 1 ? " run, " : " runs, ") + std::to_string(wins) + " won (" +
         (runs ? Fixed(100.0 * wins / runs, 1) : std::string("-")) + "%), " + std::to_string(unfinished) +
         " unfinished" + (crashed ? ", " + std::to_string(crashed) + " crashed" : std::string()) + "\n";
  return out;
}

// Uses the same cells as the table, so both show the same rounding, and "-" where a battle has no
// runs.
std::string FormatCsv(const std::vector<BattleSummary>& battles) {
  std::string out =
      "battle,rating,runs,wins,win_rate,unfinished,time_mean,time_sd,wave_mean,wave_sd,waves,level_mean,gold_mean\n";
  for (const BattleSummary& b : battles) {
    const std::vector<std::string> cells = Cells(b);
    for (size_t c = 0; c < cells.size(); ++c) out += (c ? "," : "") + cells[c];
    out += "\n";
  }
  return out;
}

// Returns 2 for options it cannot use, 1 when a run crashed or a file could not be written, and 0
// otherwise; lost battles do not affect it. `out` gets only the results, and everything else goes
// to `err`, so the output can be piped.
int RunSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err, bool progressBar) {
  auto fail = [&err](const std::string& message) {
    err << "simulate: " << message << '\n';
    return 2;
  };
  const ContentDatabase& content = ContentDatabase::Instance();

  if (!o.writeOnceProfile.empty()) {
    if (!o.battles.empty() || !o.hunts.empty() || !o.profile.empty())
      return fail("--write-once-profile writes a profile and runs nothing; give it alone");
    const std::vector<ProfileStage> stages =
        WithLevelManager([&] { return DeriveOnceStages(CollectOnceInputs(content)); });
    std::ofstream file(o.writeOnceProfile, std::ios::binary);
    file << ProfileJson(stages);
    // Flushed by hand because the stream's destructor would hide a write error. A file that could
    // not be opened fails here too.
    if (!file.flush()) {
      err << "simulate: cannot write the profile " << o.writeOnceProfile << '\n';
      return 1;
    }
    err << "simulate: wrote " << stages.size() << " stages to " << o.writeOnceProfile << '\n';
    return 0;
  }

  if (o.battles.empty() && o.hunts.empty())
    return fail("nothing to play: give --battles LIST and/or --hunts LIST (such as --battles 1-1..1-25)");
  std::vector<BattleChoice> battles;
  std::string error;
  // Battles come before hunts, which is also their order in the table.
  for (bool hunts : {false, true}) {
    const std::string& list = hunts ? o.hunts : o.battles;
    if (list.empty()) continue;
    std::optional<std::vector<BattleChoice>> parsed = ParseBattleList(list, hunts, error);
    if (!parsed) return fail(error);
    battles.insert(battles.end(), parsed->begin(), parsed->end());
  }
  // Remembered apart from the value, because --replay refuses a given --runs even when it equals
  // the default.
  const bool runsGiven = !o.runs.empty();
  const std::optional<long long> runs = ParseWhole(runsGiven ? o.runs : std::string("20"));
  if (!runs || *runs < 1 || *runs > 1000000) return fail("--runs " + o.runs + ": expected a number from 1 to 1000000");
  const std::optional<long long> seed = ParseWhole(o.seed);
  if (!seed || *seed < 0 || *seed > 0xffffffffll)
    return fail("--seed " + o.seed + ": expected a number from 0 to 4294967295");
  // hardware_concurrency may return 0 when the number of cores is unknown.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (!o.jobs.empty()) {
    const std::optional<long long> given = ParseWhole(o.jobs);
    if (!given || *given < 1 || *given > 1024) return fail("--jobs " + o.jobs + ": expected a number from 1 to 1024");
    jobs = static_cast<int>(*given);
  }
  std::optional<long long> replay;
  if (!o.replay.empty()) {
    replay = ParseWhole(o.replay);
    if (!replay || *replay < 0 || *replay > 0xffffffffll)
      return fail("--replay " + o.replay + ": expected a run's seed, a number from 0 to 4294967295");
    // Counted after ranges are expanded, so "1-1..1-2" is refused as two battles.
    if (battles.size() != 1) return fail("--replay plays one run of one battle: give exactly one battle or hunt");
    if (runsGiven) return fail("--replay plays the one run of its seed: --runs does not go with it");
  }

  // The profile: the file, then the flags on top. Given neither, the runs play the player the
  // shipped worlds are balanced for; "--profile none" plays a player with nothing but the cards
  // progress brings.
  const bool profileFlags = !o.towerLevels.empty() || !o.talents.empty() || !o.bigTalents.empty() || !o.cards.empty();
  std::string profileFile = o.profile == "none" ? std::string() : o.profile;
  // A strength flag alone also turns the shipped profile off: the flags then apply to an empty
  // profile. If the shipped file is not there, the runs go on without a profile.
  if (o.profile.empty() && !profileFlags) {
    std::error_code ec;
    const std::filesystem::path shipped = platform::Assets::Path(kShippedProfile);
    if (std::filesystem::is_regular_file(shipped, ec)) {
      profileFile = shipped.string();
      err << "simulate: no profile given; the runs play " << kShippedProfile
          << " (the player the worlds are balanced for; --profile none for none)\n";
    }
  }
  PlayerProfile profile;
  if (!profileFile.empty()) {
    std::optional<PlayerProfile> loaded = LoadProfile(profileFile, content, error);
    if (!loaded) return fail("--profile " + error);
    profile = std::move(*loaded);
  }
  auto count = [&](const std::string& text, const char* flag, std::optional<int>& into) {
    // An option that was not given succeeds and leaves `into` empty, which keeps "not given" apart
    // from 0.
    if (text.empty()) return true;
    const std::optional<long long> value = ParseWhole(text);
    if (!value || *value < 0 || *value > 100000) {
      error = std::string(flag) + " " + text + ": expected a whole number of 0 or more";
      return false;
    }
    into = static_cast<int>(*value);
    return true;
  };
  std::optional<int> talents, bigTalents;
  if (!count(o.talents, "--talents", talents) || !count(o.bigTalents, "--big-talents", bigTalents)) return fail(error);
  if (!o.towerLevels.empty() || talents || bigTalents || !o.cards.empty()) {
    ProfileStage flags;
    if (!ParseProfileFlags(o.towerLevels, talents, bigTalents, o.cards, content, flags, error)) return fail(error);
    profile.flags = std::move(flags);
    // Checked with the flags in place, before any run starts.
    if (!profile.Check(content, error)) return fail(error);
  }

  // Every run's battle, strength and seed, fixed before any worker exists.
  struct Job {
    // Index into `battles`, `strengths` and `summaries`, which run in parallel and must keep the
    // same order.
    size_t battle;
    // Counts from 0 within its battle; RunSeed mixes it into the seed.
    int run;
    uint32_t seed;
  };
  std::vector<ResolvedProfile> strengths;
  std::vector<BattleSummary> summaries;
  for (const BattleChoice& b : battles) {
    strengths.push_back(profile.For(b, content));
    BattleSummary s;
    s.name = BattleName(b);
    if (const LevelDataScriptable* level = LevelOf(b)) {
      s.rating = level->DifficultyRating();
      s.waves = static_cast<int>(level->waves.size());
    }
    summaries.push_back(std::move(s));
  }
  // Uses the given number as the run's seed directly, not through RunSeed, and plays in this
  // process. The exit code is 0 whatever the outcome.
  if (replay) {
    const RunResult r = PlayOneRun(battles[0], strengths[0], static_cast<uint32_t>(*replay));
    const char* word = r.outcome == RunResult::Outcome::Victory  ? "Victory"
                       : r.outcome == RunResult::Outcome::Defeat ? "Defeat"
                                                                 : "unfinished";
    char text[128];
    std::snprintf(text, sizeof text, ": %s at wave %d/%d after %.1f s, level %d, %d gold\n", word, r.wave, r.waves,
                  r.seconds, r.level, r.gold);
    out << summaries[0].name << text;
    return 0;
  }
  // Battle by battle, so a job's number is battle * runs + run: with 20 runs each, run 5 of battle
  // index 2 is job 45.
  std::vector<Job> jobList;
  for (size_t b = 0; b < battles.size(); ++b)
    for (int r = 0; r < *runs; ++r)
      jobList.push_back({b, r, RunSeed(static_cast<uint32_t>(*seed), summaries[b].name, r)});

  ProgressBar bar(err, jobList.size(), progressBar);
  // The list and the strengths must be complete at this point, because each worker sees them as
  // they were when it was forked.
  const PoolResult pool = RunWorkerPool(
      jobList.size(), jobs,
      [&](size_t job) {
        const Job& j = jobList[job];
        CrashIfAsked(j.seed);
        return PlayOneRun(battles[j.battle], strengths[j.battle], j.seed);
      },
      [&bar](size_t done) { bar.Update(done); });
  bar.Finish(jobList.size());

  // Goes through the jobs in order, so each battle's runs are summed in the same order for any
  // number of workers.
  for (size_t job = 0; job < jobList.size(); ++job)
    if (pool.results[job]) summaries[jobList[job].battle].runs.push_back(*pool.results[job]);
  // A profile the main command cannot give makes the plain replay only an approximation.
  std::string profileArgs;
  // Repeats the profile options for the replay command. A shipped profile chosen by default is
  // written out by its path, so the replay uses the same one.
  profileArgs += " --profile " + (profileFile.empty() ? std::string("none") : profileFile);
  for (const std::string& t : o.towerLevels) profileArgs += " --tower-level '" + t + "'";
  if (!o.talents.empty()) profileArgs += " --talents " + o.talents;
  if (!o.bigTalents.empty()) profileArgs += " --big-talents " + o.bigTalents;
  if (!o.cards.empty()) profileArgs += " --cards '" + o.cards + "'";
  for (const WorkerCrash& crash : pool.crashes) {
    const Job& j = jobList[crash.job];
    const BattleChoice& b = battles[j.battle];
    const ResolvedProfile& strength = strengths[j.battle];
    // With no strength at all, the main command can play the run as it was.
    const bool plain = strength.cards.empty() && strength.towerLevels.empty() && strength.smallTalents == 0 &&
                       strength.bigTalents == 0;
    // Without BattleName's "hunt " prefix, since the option in front already tells which kind it
    // is.
    const std::string where = std::to_string(b.world + 1) + "-" + std::to_string(b.index + 1);
    err << "simulate: the run of " << summaries[j.battle].name << " with seed " << j.seed << " crashed (" << crash.how
        << "); replay it with: ";
    if (plain)
      err << "wardkeep " << (b.hunt ? "--hunt " : "--battle ") << where << " --headless --autoplay --seed " << j.seed
          << " --offline\n";
    else
      err << "wardkeep simulate " << (b.hunt ? "--hunts " : "--battles ") << where << " --replay " << j.seed
          << profileArgs << " (or, without the profile's strength: wardkeep " << (b.hunt ? "--hunt " : "--battle ")
          << where << " --headless --autoplay --seed " << j.seed << " --offline)\n";
  }

  const std::string table = FormatTable(summaries, static_cast<int>(pool.crashes.size()));
  out << table << std::flush;
  int code = pool.crashes.empty() ? 0 : 1;
  // A failed write only sets the exit code, so the other file is still attempted.
  auto writeFile = [&](const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) {
      err << "simulate: cannot write " << path << '\n';
      code = 1;
    }
  };
  if (!o.csv.empty()) writeFile(o.csv, FormatCsv(summaries));
  if (!o.runLog.empty()) {
    std::string log = "battle,run,seed,outcome,time,wave,waves,level,gold\n";
    for (size_t job = 0; job < jobList.size(); ++job) {
      const Job& j = jobList[job];
      log += summaries[j.battle].name + "," + std::to_string(j.run) + "," + std::to_string(j.seed) + ",";
      if (const std::optional<RunResult>& r = pool.results[job]) {
        const char* word = r->outcome == RunResult::Outcome::Victory  ? "victory"
                           : r->outcome == RunResult::Outcome::Defeat ? "defeat"
                                                                      : "unfinished";
        log += std::string(word) + "," + Fixed(r->seconds, 1) + "," + std::to_string(r->wave) + "," +
               std::to_string(r->waves) + "," + std::to_string(r->level) + "," + std::to_string(r->gold) + "\n";
      } else {
        // The empty fields keep the line at the header's nine columns.
        log += "crashed,,,,,\n";
      }
    }
    writeFile(o.runLog, log);
  }
  return code;
}

// Adds the subcommand; parsing it runs RunSimulate and stores the result in `exitCode`, which must
// therefore outlive the parse.
void AddSimulateCommand(CLI::App& app, int& exitCode) {
  CLI::App* sim = app.add_subcommand(
      "simulate",
      "Play battles many times headless with the autoplay bot, in parallel, and print a table per battle (win rate, "
      "battle time, wave, level and gold reached)");
  // The options are bound to these fields by reference and filled during parsing, after this
  // function has returned. The callback's copy of the pointer keeps them alive until then.
  auto o = std::make_shared<SimulateOptions>();
  sim->add_option("--battles", o->battles, "World battles: W-L items or W-L..W-L ranges, comma-separated")
      ->type_name("LIST");
  sim->add_option("--hunts", o->hunts, "Boss hunts, the same way (1-1..1-3: world 1's hunts 1 to 3)")
      ->type_name("LIST");
  sim->add_option("--runs", o->runs, "Runs per battle (default 20)")->type_name("N");
  sim->add_option("--seed", o->seed, "Seed the runs' seeds are made from (default 1)")->type_name("S");
  sim->add_option("--jobs", o->jobs, "Worker processes (default: one per core)")->type_name("N");
  sim->add_option("--csv", o->csv, "Also write the table as CSV (a header, one line per battle)")->type_name("FILE");
  sim->add_option("--run-log", o->runLog, "Write one CSV line per run (with its seed, to replay it)")
      ->type_name("FILE");
  sim->add_option("--profile", o->profile,
                  "The player's strength: a profile file (see the README, Balancing); default: the shipped "
                  "content/balance/once-profile.json, none: no profile")
      ->type_name("FILE.json");
  sim->add_option("--tower-level", o->towerLevels, "A tower's upgrade level (repeatable; over the profile)")
      ->type_name("NAME=L");
  sim->add_option("--talents", o->talents, "Small talents bought: the first N of the line (over the profile)")
      ->type_name("N");
  sim->add_option("--big-talents", o->bigTalents, "Big talents bought (over the profile)")->type_name("N");
  sim->add_option("--cards", o->cards, "Cards owned beyond what progress unlocks (towers or passives)")
      ->type_name("NAME,...");
  sim->add_option("--write-once-profile", o->writeOnceProfile,
                  "Write the profile of a player who plays each battle once (one stage per world battle) and exit")
      ->type_name("FILE");
  sim->add_option("--replay", o->replay, "Play the one run with this seed here (no workers) and print its outcome")
      ->type_name("SEED");
  // The live bar is drawn only when the error stream is a terminal; otherwise one closing line is
  // printed, which keeps control codes out of logs.
  sim->callback([&exitCode, o] { exitCode = RunSimulate(*o, std::cout, std::cerr, isatty(STDERR_FILENO) == 1); });
}

}  // namespace wardkeep
