// The kill-and-restart test: the game plays on one data folder with the bot on errands (battles,
// chests, the calendar, shop purchases) and is killed with SIGKILL at chosen moments, then started
// again. After every kill the durable state (prefs.sqlite read with SQLite, the two JSON files) is
// checked against the run's state journal (--journal): the files open; the store and the inventory
// hold the start plus one common prefix of the journaled changes, never half of a multi-part change
// and nothing less than what the screens had confirmed; a world battle cut off costs its life once
// at the next start; completed battles stay completed; the next start loads exactly what is on disk.
//
// WARDKEEP_CRASH_KILLS sets the number of kills (100), WARDKEEP_CRASH_SEED the seed of the moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/currency_type.h"
#include "progression/player_data.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- the journal's model ----

struct KeptState {
  std::map<std::string, int> amounts;  // currency key -> amount
  int loseLifeOnLoad = 0;
  std::set<std::string> completed;   // "LevelCompleted_<id>" keys
  std::map<std::string, int> items;  // item name -> count held

  bool PrefsEqual(const KeptState& o) const {
    return amounts == o.amounts && loseLifeOnLoad == o.loseLifeOnLoad && completed == o.completed;
  }
  bool ItemsEqual(const KeptState& o) const { return items == o.items; }
  bool operator==(const KeptState& o) const { return PrefsEqual(o) && ItemsEqual(o); }

  std::string Describe() const {
    std::string out = "amounts {";
    for (const auto& [k, v] : amounts)
      if (v != 0) out += " " + k + "=" + std::to_string(v);
    out += " } LoseLifeOnLoad=" + std::to_string(loseLifeOnLoad) + " completed=" + std::to_string(completed.size()) +
           " items {";
    for (const auto& [k, v] : items) out += " " + k + "x" + std::to_string(v);
    return out + " }";
  }
};

// One run's journal: the start snapshot and the lines after it. The durable state after a kill must
// be the start plus the first `cut` change lines (the store and the inventory at one common cut),
// the cut never strictly inside a "begin"/"end" group (a group left open at the end counts as
// closed there: all or nothing), and at or past the last durability point ("confirm ...",
// "battle start", "battle end").
struct RunJournal {
  std::optional<KeptState> start;
  std::vector<std::string> lines;

  static std::optional<RunJournal> Parse(const std::string& text, std::string& error) {
    RunJournal j;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line.rfind("start ", 0) == 0) {
        if (j.start) {
          error = "a second start line";
          return std::nullopt;
        }
        nlohmann::json doc = nlohmann::json::parse(line.substr(6), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
          error = "the start line does not parse: " + line;
          return std::nullopt;
        }
        KeptState s;
        for (const auto& [k, v] : doc["amounts"].items()) s.amounts[k] = v.get<int>();
        for (const auto& name : doc["items"]) ++s.items[name.get<std::string>()];
        for (const auto& key : doc["completed"]) s.completed.insert(key.get<std::string>());
        s.loseLifeOnLoad = doc["loseLifeOnLoad"].get<int>();
        j.start = s;
        continue;
      }
      if (!j.start && line.rfind("saved ", 0) == 0) continue;  // a save the start finished from the store
      if (!j.start) {
        error = "a line before the start line: " + line;
        return std::nullopt;
      }
      j.lines.push_back(line);
    }
    return j;
  }

  static bool Starts(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

  // Applies one line; false when it is not a line this model knows.
  static bool Apply(KeptState& s, const std::string& line) {
    std::istringstream in(line);
    std::string word, key;
    in >> word;
    if (word == "amount") {
      long long delta = 0;
      in >> key >> delta;
      s.amounts[key] = static_cast<int>(s.amounts[key] + delta);
      return true;
    }
    if (word == "flag") {
      int value = 0;
      in >> key >> value;
      if (key == "LoseLifeOnLoad") s.loseLifeOnLoad = value;
      return true;
    }
    if (word == "progress") {
      in >> key;
      s.completed.insert(key);
      return true;
    }
    if (word == "item") {
      std::string sign;
      in >> sign >> key;
      if (sign == "+") ++s.items[key];
      if (sign == "-" && --s.items[key] <= 0) s.items.erase(key);
      return true;
    }
    return word == "begin" || word == "end" || word == "confirm" || word == "battle" || word == "saved";
  }

  KeptState StateAt(size_t cut) const {
    KeptState s = *start;
    for (size_t i = 0; i < cut && i < lines.size(); ++i) Apply(s, lines[i]);
    return s;
  }

  // The last line a kill must leave on disk (the cut is at least this), 0 if none.
  size_t DurableFloor() const {
    size_t floor = 0;
    for (size_t i = 0; i < lines.size(); ++i)
      if (Starts(lines[i], "confirm ") || Starts(lines[i], "battle start ") || Starts(lines[i], "battle end "))
        floor = i;
    return floor;
  }

  std::vector<size_t> AllowedCuts() const {
    std::vector<size_t> cuts;
    int depth = 0;
    const size_t floor = DurableFloor();
    for (size_t cut = 0; cut <= lines.size(); ++cut) {
      if (cut > 0) {
        if (Starts(lines[cut - 1], "begin ")) ++depth;
        if (Starts(lines[cut - 1], "end ")) depth = std::max(0, depth - 1);
      }
      if (cut >= floor && (depth == 0 || cut == lines.size())) cuts.push_back(cut);
    }
    return cuts;
  }

  std::optional<size_t> MatchingCut(const KeptState& durable) const {
    for (size_t cut : AllowedCuts())
      if (StateAt(cut) == durable) return cut;
    return std::nullopt;
  }

  std::vector<size_t> Find(const char* prefix) const {
    std::vector<size_t> at;
    for (size_t i = 0; i < lines.size(); ++i)
      if (Starts(lines[i], prefix)) at.push_back(i);
    return at;
  }

  // The lines around `at` (and the last few), numbered, for a failure message.
  std::string Excerpt(size_t from, size_t to) const {
    std::string out;
    from = std::min(from, lines.size());
    to = std::min(to, lines.size());
    for (size_t i = from; i < to; ++i) out += "    [" + std::to_string(i) + "] " + lines[i] + "\n";
    return out;
  }
};

// ---- the durable state ----

struct DurableRead {
  KeptState state;
  std::string problem;  // empty when every file opened
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void AddItemsFrom(const nlohmann::json& doc, KeptState& s) {
  for (const auto& record : doc["items"]) ++s.items[record["resourcesName"].get<std::string>()];
}

// Reads the folder as the next start will: the store through SQLite (which replays its WAL), the
// inventory from the store's pending copy when there is one, else from its file.
DurableRead ReadDurable(const fs::path& folder) {
  DurableRead out;
  for (int i = 0; i < kCurrencyTypeCount; ++i) {
    const auto c = static_cast<CurrencyType>(i);
    out.state.amounts[PlayerData::CurrencyKey(c)] = PlayerData::StartingAmount(c);
  }
  std::optional<std::string> pendingInventory;
  const fs::path store = folder / "prefs.sqlite";
  if (fs::exists(store)) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      out.problem = "prefs.sqlite does not open: " + std::string(sqlite3_errmsg(db));
      sqlite3_close(db);
      return out;
    }
    sqlite3_stmt* st = nullptr;
    std::string check;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (check != "ok") out.problem = "prefs.sqlite integrity_check says \"" + check + "\"";
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
      out.problem = "prefs.sqlite has no readable prefs table: " + std::string(sqlite3_errmsg(db));
    } else {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const bool isInt = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
        const int value = sqlite3_column_int(st, 1);
        if (out.state.amounts.count(key) && isInt) out.state.amounts[key] = value;
        if (key == "LoseLifeOnLoad" && isInt) out.state.loseLifeOnLoad = value == 1 ? 1 : 0;
        if (key.rfind("LevelCompleted_", 0) == 0 && isInt && value == 1) out.state.completed.insert(key);
        if (key == "PendingInventory" && sqlite3_column_type(st, 1) == SQLITE_TEXT)
          pendingInventory = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  for (const char* name : {"inventory.json", "todayShop.json"}) {
    const fs::path file = folder / name;
    if (!fs::exists(file)) continue;
    nlohmann::json doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
    if (doc.is_discarded()) {
      out.problem += std::string(out.problem.empty() ? "" : "; ") + name + " does not parse";
      continue;
    }
    if (std::string(name) == "inventory.json" && !pendingInventory) AddItemsFrom(doc, out.state);
  }
  if (pendingInventory) {
    nlohmann::json doc = nlohmann::json::parse(*pendingInventory, nullptr, false);
    if (doc.is_discarded())
      out.problem += "; the store's PendingInventory does not parse";
    else
      AddItemsFrom(doc, out.state);
  }
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt") != std::string::npos)
      out.problem += "; a file was kept aside as corrupt: " + entry.path().filename().string();
  return out;
}

// ---- the game as a child process ----

class Game {
 public:
  // `killAtLine` > 0: the game kills itself instead of writing that journal line.
  Game(const std::vector<std::string>& args, long killAtLine = 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (killAtLine > 0)
        setenv("WARDKEEP_JOURNAL_KILL_AT", std::to_string(killAtLine).c_str(), 1);
      else
        unsetenv("WARDKEEP_JOURNAL_KILL_AT");
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Game() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool started() const { return pid_ > 0 && fd_ >= 0; }
  const std::string& output() const { return output_; }

  enum class Wait { Seen, Exited, Stalled };
  // Reads the output until a line after `from` (a byte offset) contains one of `marks`, the
  // process ends, or nothing comes for `stall` of wall time. `seenAt` is where the line ends.
  Wait WaitFor(const std::vector<std::string>& marks, size_t from, std::chrono::microseconds stall, size_t& seenAt) {
    size_t scanned = from;
    while (true) {
      // Complete lines only.
      size_t end;
      while ((end = output_.find('\n', scanned)) != std::string::npos) {
        const std::string line = output_.substr(scanned, end - scanned);
        scanned = end + 1;
        for (const std::string& m : marks)
          if (!m.empty() && line.find(m) != std::string::npos) {
            seenAt = scanned;
            return Wait::Seen;
          }
      }
      if (eof_) return Wait::Exited;
      if (!ReadSome(stall)) return Wait::Stalled;
    }
  }

  // Reads what comes for `span` of wall time at most (0: only what is there now).
  void Drain(std::chrono::microseconds span) {
    const auto until = Clock::now() + span;
    while (!eof_) {
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
      if (left.count() < 0 || !ReadSome(left)) return;
    }
  }

  void Kill() {
    if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
  }
  // Waits for the end; the exit code, or 128 + signal.
  int Reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    Drain(std::chrono::microseconds(0));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  // False when nothing came within `timeout`.
  bool ReadSome(std::chrono::microseconds timeout) {
    pollfd p{fd_, POLLIN, 0};
    const long long us = std::max<long long>(0, timeout.count());
    const timespec wait{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    const int ready = ppoll(&p, 1, &wait, nullptr);
    if (ready <= 0) return false;
    char buffer[8192];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      eof_ = true;
      return true;
    }
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool eof_ = false;
  bool reaped_ = false;
  std::string output_;
};

// ---- the kills ----

// AtLine: the game stops itself (SIGKILL) at a drawn journal line, so between two steps of a change
// exactly, e.g. right after the inventory file is written and before the store is saved.
enum class Moment { Battle, EndScreen, Chest, Purchase, Anytime, AtLine, kCount };

const char* MomentName(Moment m) {
  switch (m) {
    case Moment::Battle:
      return "during a battle";
    case Moment::EndScreen:
      return "on the end screen";
    case Moment::Chest:
      return "while a chest pays out";
    case Moment::Purchase:
      return "during a shop purchase";
    case Moment::AtLine:
      return "at a journal line";
    default:
      return "at a random time";
  }
}

// The output lines that mark a moment, and the most wall time to wait past them.
std::vector<std::string> Marks(Moment m) {
  switch (m) {
    case Moment::Battle:
      return {"Autoplay: playing Battle"};
    case Moment::EndScreen:
      return {": Victory at wave", ": Defeat at wave"};
    case Moment::Chest:
      return {"Autoplay: a chest; tapping it open.", "Autoplay: opening the battle chest.",
              "Autoplay: claiming the calendar's reward."};
    case Moment::Purchase:
      return {"Autoplay: buying "};
    default:
      return {};
  }
}

int MaxDelayMicros(Moment m) {
  switch (m) {
    case Moment::Battle:
      return 120000;  // a battle takes ~0.15 s of wall time
    case Moment::EndScreen:
      return 20000;
    case Moment::Chest:
      return 8000;
    case Moment::Purchase:
      return 3000;  // the purchase and its saves are done within a few milliseconds
    default:
      return 900000;  // past the end of some runs (~0.6 s): those end by themselves and are checked too
  }
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end && *end == '\0' && n > 0 ? static_cast<int>(n) : fallback;
}

// Writes a store with a wealthy player into `folder`, so that the shop always has something the
// bot can afford (the store the game makes itself has the same one table).
void SeedStore(const fs::path& folder) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  const char* sql =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
      "INSERT INTO prefs VALUES('gems', 1000000), ('gold', 1000000);";
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_close(db);
}

struct Failure {
  std::string text;
};

class CrashRun {
 public:
  CrashRun(fs::path root, uint32_t seed) : root_(std::move(root)), random_(seed) {}

  fs::path folder() const { return root_ / "data"; }

  std::vector<std::string> Args(int run) const {
    return {WARDKEEP_EXE, "--headless",
            "--autoplay", "--errands",
            "--offline",  "--skip-tutorials",
            "--data-dir", folder().string(),
            "--journal",  JournalPath(run).string(),
            "--battles",  "3",
            "--seed",     std::to_string(1000 + run)};
  }
  fs::path JournalPath(int run) const { return root_ / ("journal_" + std::to_string(run) + ".txt"); }

  // Checks the durable state against run `run`'s journal; `exited` when the run ended by itself.
  // Empty when every invariant holds.
  std::string Check(int run, bool exited, const std::string& kill, const DurableRead& durable) {
    std::string error;
    std::optional<RunJournal> journal = RunJournal::Parse(ReadFile(JournalPath(run)), error);
    auto fail = [&](const std::string& invariant, const std::string& detail) {
      return kill + ": " + invariant + "\n  " + detail + "\n  durable: " + durable.state.Describe() + "\n";
    };
    if (!journal) return fail("the journal reads", error);
    if (!durable.problem.empty()) return fail("(a) the store and the files open", durable.problem);

    if (previous_) {
      // (d) progress never goes back.
      for (const std::string& key : previous_->completed)
        if (!durable.state.completed.count(key))
          return fail("(d) completed battles stay completed", key + " was completed before this run");
    }
    if (!journal->start) {
      // Killed before the start was journaled: nothing may have changed on disk.
      if (previous_ && !(*previous_ == durable.state))
        return fail("nothing changes before the start", "before: " + previous_->Describe());
      return {};
    }
    const RunJournal& j = *journal;
    if (previous_ && !(*previous_ == *j.start))
      return fail("the start loads what was on disk",
                  "start: " + j.start->Describe() + "\n  on disk before: " + previous_->Describe());

    // (c) an abandoned world battle costs its life at this start, once.
    const std::vector<size_t> abandoned = j.Find("begin abandoned");
    if (j.start->loseLifeOnLoad == 1) {
      if (abandoned.size() != 1)
        return fail("(c) an abandoned battle costs a life at the next start",
                    "the start has LoseLifeOnLoad 1 and " + std::to_string(abandoned.size()) +
                        " \"begin abandoned\" lines\n" + j.Excerpt(0, 8));
      ++abandonedLives_;
    } else if (!abandoned.empty()) {
      return fail("(c) a life is taken only for an abandoned battle", "start LoseLifeOnLoad 0\n" + j.Excerpt(0, 8));
    }
    for (size_t at : abandoned) {
      int lives = 0;
      for (size_t i = at + 1; i < j.lines.size() && !RunJournal::Starts(j.lines[i], "end abandoned"); ++i)
        if (RunJournal::Starts(j.lines[i], "amount lives -1")) ++lives;
      if (lives != 1 && j.StateAt(at).amounts.at("lives") > 0)
        return fail("(c) exactly one life for the abandoned battle", j.Excerpt(at, at + 6));
    }

    // (b) a common prefix of the changes, whole groups, at least what was confirmed.
    const std::vector<size_t> allowed = j.AllowedCuts();
    std::optional<size_t> cut = j.MatchingCut(durable.state);
    if (exited && !(j.StateAt(j.lines.size()) == durable.state))
      return fail("a run that ends by itself keeps everything",
                  "the end state: " + j.StateAt(j.lines.size()).Describe() + "\n" +
                      j.Excerpt(j.lines.size() > 12 ? j.lines.size() - 12 : 0, j.lines.size()));
    if (!cut) {
      // Name the nearest cuts of each part, for the reader.
      std::string near;
      const size_t floor = j.DurableFloor();
      for (size_t c = floor; c <= j.lines.size(); ++c) {
        const KeptState s = j.StateAt(c);
        const bool prefs = s.PrefsEqual(durable.state), items = s.ItemsEqual(durable.state);
        if (prefs || items)
          near += "    cut " + std::to_string(c) + (prefs ? " matches the store" : "") +
                  (items ? " matches the inventory" : "") +
                  (std::find(allowed.begin(), allowed.end(), c) == allowed.end() ? " (inside a change)" : "") + "\n";
      }
      return fail("(b) the durable state is the start plus a whole, confirmed prefix of the changes",
                  "durability floor: line " + std::to_string(floor) + "\n" +
                      (near.empty() ? "    no cut matches\n" : near) + "  journal (last 30 lines):\n" +
                      j.Excerpt(j.lines.size() > 30 ? j.lines.size() - 30 : 0, j.lines.size()));
    }
    previous_ = durable.state;
    return {};
  }

  void SetFirstState(const KeptState& s) { previous_ = s; }
  int abandonedLives() const { return abandonedLives_; }
  std::mt19937& random() { return random_; }

 private:
  fs::path root_;
  std::mt19937 random_;
  std::optional<KeptState> previous_;
  int abandonedLives_ = 0;
};

// ---- the model's own cases: the checker must see the faults it is there for ----

RunJournal Journal(const std::vector<std::string>& lines) {
  std::string text =
      "start {\"amounts\":{\"gems\":100,\"lives\":5},\"items\":[],\"completed\":[],\"loseLifeOnLoad\":0}\n";
  for (const std::string& l : lines) text += l + "\n";
  std::string error;
  return *RunJournal::Parse(text, error);
}

KeptState State(int gems, int lives, std::vector<std::string> items = {}, int flag = 0) {
  KeptState s;
  s.amounts = {{"gems", gems}, {"lives", lives}};
  for (const std::string& i : items) ++s.items[i];
  s.loseLifeOnLoad = flag;
  return s;
}

TEST(CrashRestartModel, DurableStatesAKillMayOrMayNotLeave) {
  const RunJournal purchase = Journal({"begin purchase helmet", "amount gems -80 = 20", "item + IronHelmet",
                                       "end purchase helmet", "confirm purchase helmet", "amount gems +5 = 25"});
  const RunJournal open =
      Journal({"amount gems +5 = 105", "begin chest offer Gear Chest", "amount gems -100 = 5", "item + RustySword"});
  const RunJournal battle = Journal({"flag LoseLifeOnLoad 1", "battle start 1-2", "amount gems +3 = 103"});
  struct Case {
    const char* what;
    const RunJournal* journal;
    KeptState durable;
    bool allowed;
  } cases[] = {
      {"the confirmed purchase and the unconfirmed gift lost", &purchase, State(20, 5, {"IronHelmet"}), true},
      {"everything kept", &purchase, State(25, 5, {"IronHelmet"}), true},
      {"the confirmed purchase lost", &purchase, State(100, 5), false},
      {"paid, not granted", &purchase, State(20, 5), false},
      {"granted, not paid", &purchase, State(100, 5, {"IronHelmet"}), false},
      {"an open group at the end: nothing of it", &open, State(105, 5), true},
      {"an open group at the end: all of it", &open, State(5, 5, {"RustySword"}), true},
      {"an open group at the end: half of it", &open, State(5, 5), false},
      {"an amount counted twice", &open, State(110, 5), false},
      {"the battle start durable", &battle, State(103, 5, {}, 1), true},
      {"the battle start's flag lost", &battle, State(100, 5, {}, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.journal->MatchingCut(c.durable).has_value(), c.allowed) << c.what;
}

TEST(CrashRestartModel, RejectsLinesBeforeTheStart) {
  std::string error;
  EXPECT_FALSE(RunJournal::Parse("amount gems +1 = 1\n", error));
  EXPECT_NE(error.find("before the start"), std::string::npos) << error;
}

// ---- the test ----

TEST(CrashRestart, KillsAtEveryKindOfMomentLoseNothingConfirmed) {
  const int kills = EnvInt("WARDKEEP_CRASH_KILLS", 100);
  const uint32_t seed = static_cast<uint32_t>(EnvInt("WARDKEEP_CRASH_SEED", 14));
  const fs::path root = fs::path(testing::TempDir()) / ("wardkeep-crash-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  SeedStore(root / "data");
  CrashRun crash(root, seed);
  {
    DurableRead first = ReadDurable(crash.folder());
    ASSERT_TRUE(first.problem.empty()) << first.problem;
    crash.SetFirstState(first.state);
  }
  const auto began = Clock::now();
  const std::chrono::microseconds stall(20000000);
  int counts[static_cast<int>(Moment::kCount)] = {};
  int run = 0, exits = 0;

  std::printf("[ crash    ] seed %u, %d kills\n", seed, kills);
  for (int cycle = 0; cycle < kills; ++cycle) {
    const Moment moment = static_cast<Moment>(crash.random()() % static_cast<unsigned>(Moment::kCount));
    std::uniform_int_distribution<int> delayDraw(0, MaxDelayMicros(moment));
    // Runs that end before the moment comes are checked too; the moment is waited for in the next.
    int runsWithoutMoment = 0;
    while (true) {
      const int delay = crash.random()() % 4 == 0 ? 0 : delayDraw(crash.random());
      // Mostly among a run's first lines: the menu errands (the calendar, the battle chest, the
      // purchase) come before the first battle's many gold lines.
      const unsigned draw = crash.random()();
      const long line = moment != Moment::AtLine ? 0 : 2 + static_cast<long>(draw % 3 ? draw / 3 % 40 : draw / 3 % 120);
      const std::string kill = "kill " + std::to_string(cycle) + " (" + MomentName(moment) + ", " +
                               (line ? "line " + std::to_string(line) : "+" + std::to_string(delay) + " us") +
                               ", run " + std::to_string(run) + ")";
      Game game(crash.Args(run), line);
      ASSERT_TRUE(game.started()) << "could not start " << WARDKEEP_EXE;
      size_t seenAt = 0;
      Game::Wait waited = Game::Wait::Seen;
      if (moment == Moment::AtLine)
        waited = game.WaitFor({}, 0, stall, seenAt);  // to its end
      else if (moment != Moment::Anytime)
        waited = game.WaitFor(Marks(moment), 0, stall, seenAt);
      if (waited == Game::Wait::Stalled) FAIL() << kill << ": no output for 20 s\n" << game.output();
      if (waited == Game::Wait::Seen) {
        if (delay > 0) game.Drain(std::chrono::microseconds(delay));
        game.Kill();
      }
      const int code = game.Reap();
      const bool exited = code < 128;
      if (exited && code != 0) FAIL() << "run " << run << " exited with " << code << "\n" << game.output();
      const DurableRead durable = ReadDurable(crash.folder());
      const std::string broken =
          crash.Check(run, exited, exited ? "run " + std::to_string(run) + " (ended by itself)" : kill, durable);
      ++run;
      if (!broken.empty())
        FAIL() << broken << "  output tail:\n"
               << game.output().substr(game.output().size() > 3000 ? game.output().size() - 3000 : 0);
      if (!exited) break;
      ++exits;
      ASSERT_LT(++runsWithoutMoment, 6) << kill << ": the moment never came in 6 runs\n" << game.output();
    }
    ++counts[static_cast<int>(moment)];
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::string summary;
  for (int m = 0; m < static_cast<int>(Moment::kCount); ++m)
    summary += std::string(m ? ", " : "") + MomentName(static_cast<Moment>(m)) + " " + std::to_string(counts[m]);
  std::printf(
      "[ crash    ] %d kills in %d runs (%d ended by themselves), %.1f s: %s; %d abandoned-battle lives taken\n", kills,
      run, exits, seconds, summary.c_str(), crash.abandonedLives());
  std::fflush(stdout);
  fs::remove_all(root);
}

}  // namespace
