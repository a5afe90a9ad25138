// The kill-and-restart test: the game plays on one data folder with the bot on errands (battles,
// chests, the calendar, shop purchases) and is killed with SIGKILL at chosen moments, then started
// again. After every kill a copy of the data folder (the store with its write-ahead log, the two
// JSON files) is checked against the run's state journal (--journal), so the next start recovers
// the log the kill left, not one the checker folded in: the files open; the store and the inventory
// hold the start plus one common prefix of the journaled changes (amounts, items, progress and the
// keys that say a reward was paid), never half of a multi-part change and nothing less than what
// the screens had confirmed; every life taken belongs to a lost or abandoned battle, and a world
// battle started and not won costs exactly one; completed battles stay completed; the next start
// loads exactly what is on disk.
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
#include "platform/core/assets.h"
#include "progression/player_data.h"
#include "progression/world_time_api.h"
#include "screens/menu/battle_chest_reward.h"
#include "support/disk_snapshot.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- the journal's model ----

struct KeptState {
  std::map<std::string, int> amounts;  // currency key -> amount
  int loseLifeOnLoad = 0;
  std::set<std::string> completed;          // "LevelCompleted_<id>" keys
  std::map<std::string, int> items;         // item name -> count held
  std::map<std::string, std::string> keys;  // paid/claimed store key -> value (absent: not held)

  bool PrefsEqual(const KeptState& o) const {
    return amounts == o.amounts && loseLifeOnLoad == o.loseLifeOnLoad && completed == o.completed && keys == o.keys;
  }
  // This state with only the keys named in `names`.
  KeptState Restricted(const std::set<std::string>& names) const {
    KeptState s = *this;
    s.keys.clear();
    for (const auto& [k, v] : keys)
      if (names.count(k)) s.keys[k] = v;
    return s;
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
    out += " } keys {";
    for (const auto& [k, v] : keys) out += " " + k + "=" + v;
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
  std::set<std::string> keyNames;    // the keys the start names and the "key"/"unset" lines set
  std::set<std::string> startNames;  // the keys the start names
  std::vector<long> groupLines;      // file line numbers (1-based) a KILL_AT inside a group aims at

  static std::optional<RunJournal> Parse(const std::string& text, std::string& error) {
    RunJournal j;
    std::istringstream in(text);
    std::string line;
    long fileLine = 0;
    int depth = 0;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      ++fileLine;
      if (Starts(line, "end ")) depth = std::max(0, depth - 1);
      if (depth > 0) j.groupLines.push_back(fileLine);  // killed instead of it: inside the group
      if (Starts(line, "begin ")) ++depth;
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
        if (doc.contains("keys"))
          for (const auto& [k, v] : doc["keys"].items()) {
            j.startNames.insert(k);
            if (v.is_string()) s.keys[k] = v.get<std::string>();
          }
        j.keyNames = j.startNames;
        j.start = s;
        continue;
      }
      if (!j.start && line.rfind("saved ", 0) == 0) continue;  // a save the start finished from the store
      if (!j.start) {
        error = "a line before the start line: " + line;
        return std::nullopt;
      }
      if (Starts(line, "key ") || Starts(line, "unset ")) {
        std::istringstream words(line);
        std::string word, key;
        words >> word >> key;
        j.keyNames.insert(key);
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
    if (word == "key") {
      std::string value;
      in >> key >> value;
      s.keys[key] = value;
      return true;
    }
    if (word == "unset") {
      in >> key;
      s.keys.erase(key);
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

  // The last allowed cut that leaves `durable` (compared on the keys this run names only): the
  // lines that change nothing after a save (a battle's start, a confirm) count as reached.
  std::optional<size_t> MatchingCut(const KeptState& durable) const {
    const KeptState seen = durable.Restricted(keyNames);
    std::optional<size_t> last;
    for (size_t cut : AllowedCuts())
      if (StateAt(cut) == seen) last = cut;
    return last;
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

// The store keys that say a reward was already paid or claimed (the game's start line names them).
bool PaidKey(const std::string& key) {
  for (const char* prefix :
       {"BattleChestRewardsClaimed", "Last_Claimed_Date", "Week1Drop", "OfferBought_", "TowerExp_"})
    if (key.rfind(prefix, 0) == 0) return true;
  return false;
}

// Reads a folder as the next start will: the store through SQLite (which replays its WAL), the
// inventory from the store's pending copy when there is one, else from its file.
DurableRead ReadFolder(const fs::path& folder) {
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
        if (PaidKey(key) && isInt) out.state.keys[key] = std::to_string(sqlite3_column_int64(st, 1));
        if (PaidKey(key) && sqlite3_column_type(st, 1) == SQLITE_TEXT)
          out.state.keys[key] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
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

// Reads a copy of the folder: opening the store itself would fold its write-ahead log into the file
// and delete it, and the next start would never have to recover a log a kill left.
DurableRead ReadDurable(const fs::path& folder) {
  const wktest::DiskSnapshot copy(folder);
  return ReadFolder(copy.folder());
}

// ---- the game as a child process ----

// Where the game stops itself, by its journal.
struct KillHook {
  long atLine = 0;        // > 0: instead of writing this line
  std::string afterLine;  // not empty: right after the `nth` line that starts with it
  int nth = 1;

  std::string Describe() const {
    if (atLine > 0) return "line " + std::to_string(atLine);
    return "after \"" + afterLine + "\" #" + std::to_string(nth);
  }
};

class Game {
 public:
  Game(const std::vector<std::string>& args, const KillHook& hook = {}) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      unsetenv("WARDKEEP_JOURNAL_KILL_AT");
      unsetenv("WARDKEEP_JOURNAL_KILL_AFTER");
      unsetenv("WARDKEEP_JOURNAL_KILL_AFTER_NTH");
      if (hook.atLine > 0) setenv("WARDKEEP_JOURNAL_KILL_AT", std::to_string(hook.atLine).c_str(), 1);
      if (!hook.afterLine.empty()) {
        setenv("WARDKEEP_JOURNAL_KILL_AFTER", hook.afterLine.c_str(), 1);
        setenv("WARDKEEP_JOURNAL_KILL_AFTER_NTH", std::to_string(hook.nth).c_str(), 1);
      }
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

// AtLine: the game stops itself (SIGKILL) instead of writing a drawn journal line, so between two
// steps of a change exactly. The After kinds stop it right after a line that promises durability
// (a battle's start or end, a confirm), or after a line inside a change (InGroup, ChestPaying).
enum class Moment {
  Battle,
  EndScreen,
  Chest,
  Purchase,
  Anytime,
  AtLine,
  AfterBattleStart,
  AfterBattleEnd,
  AfterConfirm,
  InGroup,
  ChestPaying,
  kCount
};

const char* MomentName(Moment m) {
  switch (m) {
    case Moment::Battle:
      return "during a battle";
    case Moment::EndScreen:
      return "on the end screen";
    case Moment::Chest:
      return "while a chest is shown";
    case Moment::Purchase:
      return "during a shop purchase";
    case Moment::AtLine:
      return "at a journal line";
    case Moment::AfterBattleStart:
      return "right after battle start";
    case Moment::AfterBattleEnd:
      return "right after battle end";
    case Moment::AfterConfirm:
      return "right after a confirm";
    case Moment::InGroup:
      return "inside a change";
    case Moment::ChestPaying:
      return "while a chest pays out";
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

bool StopsByJournal(Moment m) { return m >= Moment::AtLine && m < Moment::kCount; }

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

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
}

// Writes a store with a wealthy player into `folder`, so that the shop always has something the
// bot can afford (the store the game makes itself has the same one table).
void SeedStore(const fs::path& folder) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  Exec(db,
       "PRAGMA journal_mode=WAL;"
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
       "INSERT INTO prefs VALUES('gems', 1000000), ('gold', 1000000);");
  sqlite3_close(db);
}

// The first world's first levels, from the shipped content: completed, they unlock a battle chest.
std::vector<std::string> FirstLevelKeys(int count) {
  std::ifstream in(platform::Assets::Path("content") / "worlds" / "world1.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> keys;
  if (doc.is_discarded() || !doc.contains("levels")) return keys;
  for (const auto& level : doc["levels"])
    if (static_cast<int>(keys.size()) < count) keys.push_back("LevelCompleted_" + level["id"].get<std::string>());
  return keys;
}

std::string Ticks(std::chrono::hours ago) {
  return std::to_string(WorldTimeAPI::ToTicks(WorldTimeAPI::Clock::now() - ago));
}

// Makes the calendar's next day and a battle chest claimable at the next start, as a player coming
// back the next day with a milestone reached: the calendar began six days ago and was last claimed
// yesterday (a finished week starts over), a claimed battle chest is offered again.
void SeedRewards(const fs::path& folder, const std::vector<std::string>& completedLevels) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  std::string sql = "BEGIN;";
  for (const std::string& key : completedLevels) sql += "INSERT OR REPLACE INTO prefs VALUES('" + key + "', 1);";
  sql += "DELETE FROM prefs WHERE key LIKE 'Week1Drop%' AND (SELECT value FROM prefs WHERE key = 'Week1Drop6') = 1;";
  sql += "INSERT OR REPLACE INTO prefs VALUES('First_Login_Date', '" + Ticks(std::chrono::hours(6 * 24 + 1)) + "');";
  sql += "UPDATE prefs SET value = '" + Ticks(std::chrono::hours(25)) + "' WHERE key = 'Last_Claimed_Date';";
  sql += "UPDATE prefs SET value = value - 1 WHERE key = 'BattleChestRewardsClaimed' AND value > 0;";
  sql += "COMMIT;";
  Exec(db, sql);
  sqlite3_close(db);
}

// The lives of world battles, across runs: every life taken belongs to a lost battle or to one
// abandoned by a kill (taken at the next start), by exactly one, and a battle started and not won
// costs exactly one life in all.
class LifeLedger {
 public:
  // Walks a run: its start against the battle left open, then its lines. The open battle after
  // the durable `cut` is carried to the next run. Empty when every rule holds.
  std::string Walk(const RunJournal& j, size_t cut) {
    const KeptState& start = *j.start;
    if (!open_.empty() && !resolved_ && !cleared_ && start.loseLifeOnLoad != 1)
      return "battle " + open_ + " was cut off before it cost a life, and the start has LoseLifeOnLoad 0";
    if ((open_.empty() || resolved_ || cleared_) && start.loseLifeOnLoad != 0)
      return "the start has LoseLifeOnLoad 1 with no battle left to pay for";
    if (resolved_ || cleared_) open_.clear();
    // Until its abandoned group has run, only the lives earned while away come.
    if (start.loseLifeOnLoad == 1 && j.Find("begin abandoned").empty())
      for (const std::string& line : j.lines)
        if (!RunJournal::Starts(line, "amount lives +"))
          return "LoseLifeOnLoad 1 at the start and no \"begin abandoned\" before: " + line;
    LifeLedger at = *this, walk = *this;
    KeptState s = start;
    std::vector<std::pair<std::string, int>> groups;  // open groups with the lives held at their begin
    // Closes the innermost group; empty when its lives hold.
    auto close = [&](const std::string& where) -> std::string {
      const auto& [what, livesAtBegin] = groups.back();
      const bool lost = RunJournal::Starts(what, "lost "), abandoned = what == "abandoned";
      if (lost || abandoned) {
        if (walk.open_.empty()) return "a battle lost or abandoned that never started" + where;
        if (walk.taken_ != 1 && livesAtBegin > 0)
          return std::to_string(walk.taken_) + " lives taken for battle " + walk.open_ + where;
        walk.resolved_ = true;
        if (abandoned) walk.open_.clear();
      }
      groups.pop_back();
      return {};
    };
    for (size_t i = 0; i < j.lines.size(); ++i) {
      if (i == cut) at = walk;
      const std::string& line = j.lines[i];
      const std::string where = " (line " + std::to_string(i) + ": " + line + ")";
      std::istringstream words(line);
      std::string w1, w2, w3;
      words >> w1 >> w2 >> w3;
      if (w1 == "begin") {
        groups.emplace_back(line.substr(6), s.amounts["lives"]);
      } else if (w1 == "end") {
        const std::string what = line.substr(4);
        if (groups.empty() || groups.back().first != what) return "an end without its begin" + where;
        if (std::string broken = close(where); !broken.empty()) return broken;
      } else if (w1 == "amount" && w2 == "lives") {
        const long long delta = std::stoll(w3);
        if (delta < 0) {
          const bool inLoss = !groups.empty() &&
                              (RunJournal::Starts(groups.back().first, "lost ") || groups.back().first == "abandoned");
          if (!inLoss) return "a life taken outside a lost or abandoned battle" + where;
          if (delta != -1) return "more than one life taken at once" + where;
          if (++walk.taken_ > 1) return "a second life taken for battle " + walk.open_ + where;
        }
      } else if (w1 == "flag" && w2 == "LoseLifeOnLoad" && w3 == "0" && groups.empty()) {
        // Cleared outside a loss: the battle is won, and the win's save comes before its
        // "battle end" line, so a kill between the two owes no life.
        if (!walk.open_.empty() && !walk.resolved_) walk.cleared_ = true;
      } else if (w1 == "flag" && w2 == "LoseLifeOnLoad" && w3 == "1") {
        // The flag is what reaches the disk before the battle can be played; its "battle start"
        // line follows the save and names it.
        if (!walk.open_.empty() && !walk.resolved_) return "battle " + walk.open_ + " was never decided" + where;
        walk.open_ = "?";
        walk.taken_ = 0;
        walk.resolved_ = false;
        walk.cleared_ = false;
      } else if (w1 == "battle" && w2 == "start") {
        if (walk.open_ != "?") return "a battle start without its flag" + where;
        walk.open_ = w3;
      } else if (w1 == "battle" && w2 == "end") {
        std::string result;
        words >> result;
        if (walk.open_ != w3) return "the end of a battle that is not the one open (" + walk.open_ + ")" + where;
        if (result == "won" && (walk.resolved_ || walk.taken_ != 0)) return "a won battle cost a life" + where;
        if (result == "lost" && !walk.resolved_) return "a lost battle without its loss" + where;
        walk.open_.clear();
        walk.cleared_ = false;
      }
      RunJournal::Apply(s, line);
    }
    if (cut >= j.lines.size()) {
      // The kill came inside a group. A loss whose cleared flag is on disk is decided (all of it
      // is there); with the flag still set, none of it is, and the next start pays for it.
      if (s.loseLifeOnLoad == 0)
        while (!groups.empty())
          if (std::string broken = close(" (a group the kill left open: " + groups.back().first + ")"); !broken.empty())
            return broken;
      at = walk;
    }
    *this = at;
    return {};
  }

 private:
  std::string open_;       // the world battle started and not yet decided on disk ("W-L")
  int taken_ = 0;          // lives it has cost
  bool resolved_ = false;  // its loss is decided (the life taken, the flag cleared)
  bool cleared_ = false;   // won: the flag cleared without a loss, before its "battle end" line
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
    RunJournal& j = *journal;
    groupLines_.insert(groupLines_.end(), j.groupLines.begin(), j.groupLines.end());
    // A key the start does not name starts from what was on disk.
    if (previous_)
      for (const std::string& key : j.keyNames)
        if (!j.startNames.count(key) && previous_->keys.count(key)) j.start->keys[key] = previous_->keys.at(key);
    if (previous_ && !(previous_->Restricted(j.keyNames) == *j.start))
      return fail("the start loads what was on disk", "start: " + j.start->Describe() + "\n  on disk before: " +
                                                          previous_->Restricted(j.keyNames).Describe());
    if (j.start->loseLifeOnLoad == 1) ++abandonedStarts_;

    // (b) a common prefix of the changes, whole groups, at least what was confirmed.
    const std::vector<size_t> allowed = j.AllowedCuts();
    std::optional<size_t> cut = j.MatchingCut(durable.state);
    const KeptState seen = durable.state.Restricted(j.keyNames);
    if (exited && !(j.StateAt(j.lines.size()) == seen))
      return fail("a run that ends by itself keeps everything",
                  "the end state: " + j.StateAt(j.lines.size()).Describe() + "\n" +
                      j.Excerpt(j.lines.size() > 12 ? j.lines.size() - 12 : 0, j.lines.size()));
    if (!cut) {
      // Name the nearest cuts of each part, for the reader.
      std::string near;
      const size_t floor = j.DurableFloor();
      for (size_t c = floor; c <= j.lines.size(); ++c) {
        const KeptState s = j.StateAt(c);
        const bool prefs = s.PrefsEqual(seen), items = s.ItemsEqual(seen);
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

    // (c) lives: only lost and abandoned battles take one, exactly one each.
    const std::string lives = ledger_.Walk(j, *cut);
    if (!lives.empty()) return fail("(c) a battle started and not won costs exactly one life", lives);

    previous_ = durable.state;
    return {};
  }

  // The folder changed between runs (seeded): the next start is compared with it as it is now.
  void Reread() { previous_ = ReadDurable(folder()).state; }
  void SetFirstState(const KeptState& s) { previous_ = s; }
  const KeptState& Previous() const { return *previous_; }
  int abandonedStarts() const { return abandonedStarts_; }
  std::mt19937& random() { return random_; }
  // File line numbers inside groups, from the journals checked so far.
  const std::vector<long>& groupLines() const { return groupLines_; }

 private:
  fs::path root_;
  std::mt19937 random_;
  std::optional<KeptState> previous_;
  LifeLedger ledger_;
  std::vector<long> groupLines_;
  int abandonedStarts_ = 0;
};

// Runs the game once on `crash`'s folder with `hook`, waits for its end, checks it. Empty when
// every invariant holds; `exited` says whether it ended by itself.
std::string RunOnce(CrashRun& crash, int run, const KillHook& hook, bool& exited) {
  Game game(crash.Args(run), hook);
  if (!game.started()) return std::string("could not start ") + WARDKEEP_EXE;
  size_t seenAt = 0;
  if (game.WaitFor({}, 0, std::chrono::seconds(20), seenAt) == Game::Wait::Stalled)
    return "run " + std::to_string(run) + ": no output for 20 s\n" + game.output();
  const int code = game.Reap();
  exited = code < 128;
  if (exited && code != 0)
    return "run " + std::to_string(run) + " exited with " + std::to_string(code) + "\n" + game.output();
  return crash.Check(run, exited, "run " + std::to_string(run) + " (" + hook.Describe() + ")",
                     ReadDurable(crash.folder()));
}

// ---- the model's own cases: the checker must see the faults it is there for ----

RunJournal Journal(const std::vector<std::string>& lines, int flag = 0) {
  std::string text = "start {\"amounts\":{\"gems\":100,\"lives\":5},\"items\":[],\"completed\":[],\"loseLifeOnLoad\":" +
                     std::to_string(flag) + ",\"keys\":{\"Claimed\":null}}\n";
  for (const std::string& l : lines) text += l + "\n";
  std::string error;
  return *RunJournal::Parse(text, error);
}

KeptState State(int gems, int lives, std::vector<std::string> items = {}, int flag = 0,
                std::map<std::string, std::string> keys = {}) {
  KeptState s;
  s.amounts = {{"gems", gems}, {"lives", lives}};
  for (const std::string& i : items) ++s.items[i];
  s.loseLifeOnLoad = flag;
  s.keys = std::move(keys);
  return s;
}

TEST(CrashRestartModel, DurableStatesAKillMayOrMayNotLeave) {
  const RunJournal purchase = Journal({"begin purchase helmet", "amount gems -80 = 20", "item + IronHelmet",
                                       "end purchase helmet", "confirm purchase helmet", "amount gems +5 = 25"});
  const RunJournal open =
      Journal({"amount gems +5 = 105", "begin chest offer Gear Chest", "amount gems -100 = 5", "item + RustySword"});
  const RunJournal battle = Journal({"flag LoseLifeOnLoad 1", "battle start 1-2", "amount gems +3 = 103"});
  const RunJournal claim = Journal({"begin battle chest 1", "key Claimed 1", "amount gems +50 = 150",
                                    "end battle chest 1", "confirm battle chest 1"});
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
      {"the claim with its payment", &claim, State(150, 5, {}, 0, {{"Claimed", "1"}}), true},
      {"the claim never stored", &claim, State(150, 5), false},
      {"the claim without its payment", &claim, State(100, 5, {}, 0, {{"Claimed", "1"}}), false},
      {"a key the run never names is not compared", &claim, State(150, 5, {}, 0, {{"Claimed", "1"}, {"Other", "7"}}),
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.journal->MatchingCut(c.durable).has_value(), c.allowed) << c.what;
}

TEST(CrashRestartModel, RejectsLinesBeforeTheStart) {
  std::string error;
  EXPECT_FALSE(RunJournal::Parse("amount gems +1 = 1\n", error));
  EXPECT_NE(error.find("before the start"), std::string::npos) << error;
}

// Runs of lives, each walked on everything (no kill): which ones the ledger accepts.
TEST(CrashRestartModel, LivesOnlyForLostOrAbandonedBattlesOneEach) {
  const std::vector<std::string> lost = {"flag LoseLifeOnLoad 1", "battle start 1-2",      "begin lost Battle 1-2",
                                         "amount lives -1 = 4",   "flag LoseLifeOnLoad 0", "end lost Battle 1-2",
                                         "battle end 1-2 lost"};
  const std::vector<std::string> abandoned = {"begin abandoned", "flag LoseLifeOnLoad 0", "amount lives -1 = 4",
                                              "end abandoned"};
  auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int flag;
    bool open;  // a battle left open by the run before
    bool allowed;
  } cases[] = {
      {"a lost battle, one life", lost, 0, false, true},
      {"an abandoned battle, one life at the next start", abandoned, 1, true, true},
      {"a won battle",
       {"flag LoseLifeOnLoad 1", "battle start 1-2", "flag LoseLifeOnLoad 0", "battle end 1-2 won"},
       0,
       false,
       true},
      {"a second life just after the abandoned group", with(abandoned, {"amount lives -1 = 3"}), 1, true, false},
      {"ten lives for one loss",
       {"flag LoseLifeOnLoad 1", "battle start 1-2", "begin lost Battle 1-2", "amount lives -10 = 0",
        "flag LoseLifeOnLoad 0", "end lost Battle 1-2", "battle end 1-2 lost"},
       0,
       false,
       false},
      {"a lost battle without its life",
       {"flag LoseLifeOnLoad 1", "battle start 1-2", "begin lost Battle 1-2", "flag LoseLifeOnLoad 0",
        "end lost Battle 1-2", "battle end 1-2 lost"},
       0,
       false,
       false},
      {"an abandoned battle and no flag at the start", {}, 0, true, false},
      {"the flag at the start and no battle to pay for", abandoned, 1, false, false},
      {"a life taken on the menu", {"amount lives -1 = 4"}, 0, false, false},
      {"a life for a won battle",
       {"flag LoseLifeOnLoad 1", "battle start 1-2", "begin abandoned", "amount lives -1 = 4", "end abandoned",
        "battle end 1-2 won"},
       0,
       false,
       false},
  };
  for (const Case& c : cases) {
    LifeLedger ledger;
    if (c.open) {
      // The run before: a battle started and cut off.
      const RunJournal before = Journal({"flag LoseLifeOnLoad 1", "battle start 1-2"});
      ASSERT_EQ(ledger.Walk(before, before.lines.size()), "") << c.what;
    }
    const RunJournal j = Journal(c.lines, c.flag);
    EXPECT_EQ(ledger.Walk(j, j.lines.size()).empty(), c.allowed) << c.what;
  }
  // Killed after the flag's save and before its "battle start" line: the battle is open all the same.
  LifeLedger ledger;
  const RunJournal flagOnly = Journal({"flag LoseLifeOnLoad 1"});
  ASSERT_EQ(ledger.Walk(flagOnly, flagOnly.lines.size()), "");
  const RunJournal next = Journal(abandoned, 1);
  EXPECT_EQ(ledger.Walk(next, next.lines.size()), "");
  // Killed inside a loss's group once all of it is on disk: the loss is decided, the next start
  // (flag cleared) owes nothing more.
  {
    LifeLedger cutInLoss;
    const RunJournal cut = Journal({"flag LoseLifeOnLoad 1", "battle start 1-2", "begin lost Battle 1-2",
                                    "amount lives -1 = 4", "flag LoseLifeOnLoad 0"});
    ASSERT_EQ(cutInLoss.Walk(cut, cut.lines.size()), "");
    const RunJournal after = Journal({}, 0);
    EXPECT_EQ(cutInLoss.Walk(after, after.lines.size()), "");
    // Killed right at the loss's begin: nothing of it is on disk, the next start takes the life.
    LifeLedger atBegin;
    const RunJournal begun = Journal({"flag LoseLifeOnLoad 1", "battle start 1-2", "begin lost Battle 1-2"});
    ASSERT_EQ(atBegin.Walk(begun, begun.lines.size()), "");
    const RunJournal next = Journal(abandoned, 1);
    EXPECT_EQ(atBegin.Walk(next, next.lines.size()), "");
  }
  // Killed after a win's cleared flag and before its "battle end" line: no life is owed, and the
  // next start must not take one.
  for (int flagAtStart : {0, 1}) {
    LifeLedger won;
    const RunJournal cut = Journal({"flag LoseLifeOnLoad 1", "battle start 1-2", "flag LoseLifeOnLoad 0"});
    ASSERT_EQ(won.Walk(cut, cut.lines.size()), "");
    const RunJournal after = Journal({}, flagAtStart);
    EXPECT_EQ(won.Walk(after, after.lines.size()).empty(), flagAtStart == 0) << "LoseLifeOnLoad " << flagAtStart;
  }
}

// ---- the test ----

// A battle cut off, then the next start killed inside its abandoned group, then a start that gets
// as far as its first battle (saved at its start): exactly one life is gone, whichever line the
// second kill took.
TEST(CrashRestart, AnAbandonedBattleKilledAgainAtTheNextStartCostsOneLife) {
  for (long line : {2L, 3L, 4L, 5L}) {
    SCOPED_TRACE("the second start killed at line " + std::to_string(line));
    const fs::path root = fs::path(testing::TempDir()) /
                          ("wardkeep-crash-chain-" + std::to_string(getpid()) + "-" + std::to_string(line));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    SeedStore(root / "data");
    CrashRun crash(root, 1);
    crash.SetFirstState(ReadDurable(crash.folder()).state);
    const KillHook inBattle{.atLine = 0, .afterLine = "battle start ", .nth = 1};
    bool exited = false;
    ASSERT_EQ(RunOnce(crash, 0, inBattle, exited), "");
    ASSERT_FALSE(exited);
    const int livesBefore = crash.Previous().amounts.at("lives");
    ASSERT_EQ(crash.Previous().loseLifeOnLoad, 1);
    ASSERT_EQ(RunOnce(crash, 1, {.atLine = line, .afterLine = {}, .nth = 1}, exited), "");
    ASSERT_FALSE(exited);
    ASSERT_EQ(RunOnce(crash, 2, inBattle, exited), "");
    ASSERT_FALSE(exited);
    EXPECT_EQ(crash.Previous().amounts.at("lives"), livesBefore - 1);
    fs::remove_all(root);
  }
}

// The line prefixes a kill inside a change aims just past.
const std::vector<std::string> kInGroupPrefixes = {"begin ", "begin purchase ", "begin lost ",       "item + ",
                                                   "key ",   "flag ",           "begin chest offer "};
const std::vector<std::string> kChestPrefixes = {"begin calendar ", "begin battle chest ", "begin chest offer ",
                                                 "key Week1Drop", "key BattleChestRewardsClaimed"};

TEST(CrashRestart, KillsAtEveryKindOfMomentLoseNothingConfirmed) {
  const int kills = EnvInt("WARDKEEP_CRASH_KILLS", 100);
  const uint32_t seed = static_cast<uint32_t>(EnvInt("WARDKEEP_CRASH_SEED", 14));
  const fs::path root = fs::path(testing::TempDir()) / ("wardkeep-crash-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  SeedStore(root / "data");
  const std::vector<std::string> firstLevels = FirstLevelKeys(BattleChestReward::kBattlesPerReward);
  ASSERT_FALSE(firstLevels.empty()) << "no levels in the shipped first world";
  CrashRun crash(root, seed);
  {
    DurableRead first = ReadDurable(crash.folder());
    ASSERT_TRUE(first.problem.empty()) << first.problem;
    crash.SetFirstState(first.state);
  }
  const auto began = Clock::now();
  const std::chrono::microseconds stall(20000000);
  int counts[static_cast<int>(Moment::kCount)] = {};
  int run = 0, exits = 0, seeded = 0;
  int calendarClaims = 0, battleChests = 0;

  std::printf("[ crash    ] seed %u, %d kills\n", seed, kills);
  for (int cycle = 0; cycle < kills; ++cycle) {
    const Moment moment = static_cast<Moment>(crash.random()() % static_cast<unsigned>(Moment::kCount));
    std::uniform_int_distribution<int> delayDraw(0, MaxDelayMicros(moment));
    // Runs that end before the moment comes are checked too; the moment is waited for in the next.
    int runsWithoutMoment = 0;
    while (true) {
      // Half the starts (and every retry) come back to a claimable calendar day and battle chest;
      // the others start on the folder exactly as the kill left it, log and all.
      if (run == 0 || runsWithoutMoment > 0 || crash.random()() % 2 == 0) {
        SeedRewards(crash.folder(), run == 0 ? firstLevels : std::vector<std::string>{});
        if (testing::Test::HasFatalFailure()) return;
        crash.Reread();
        ++seeded;
      }
      int delay = crash.random()() % 4 == 0 ? 0 : delayDraw(crash.random());
      if (runsWithoutMoment > 0) delay = 0;  // the run before ended inside its wait: stop at the mark
      const unsigned draw = crash.random()();
      KillHook hook;
      switch (moment) {
        case Moment::AtLine: {
          // Half inside the groups earlier runs wrote; else mostly among a run's first lines: the
          // menu errands (the calendar, the battle chest, the purchase) come before the first
          // battle's many gold lines.
          const std::vector<long>& inside = crash.groupLines();
          if (!inside.empty() && draw % 2 == 0)
            hook.atLine = inside[draw / 2 % inside.size()];
          else
            hook.atLine = 2 + static_cast<long>(draw % 3 ? draw / 3 % 40 : draw / 3 % 120);
          break;
        }
        case Moment::AfterBattleStart:
          hook = {.afterLine = "battle start ", .nth = 1 + static_cast<int>(draw % 3)};
          break;
        case Moment::AfterBattleEnd:
          // Every other one after a win: the seeded levels lose often, and a win's cleared flag
          // is what must be on disk by then.
          hook = {.afterLine = draw % 2 ? "battle end " : "battle end * won",
                  .nth = 1 + static_cast<int>(draw / 2 % 3)};
          break;
        case Moment::AfterConfirm:
          hook = {.afterLine = "confirm ", .nth = 1 + static_cast<int>(draw % 4)};
          break;
        case Moment::InGroup:
          hook = {.afterLine = kInGroupPrefixes[draw % kInGroupPrefixes.size()],
                  .nth = 1 + static_cast<int>(draw / 16 % 2)};
          break;
        case Moment::ChestPaying:
          hook = {.afterLine = kChestPrefixes[draw % kChestPrefixes.size()]};
          break;
        default:
          break;
      }
      if (runsWithoutMoment > 0 && !hook.afterLine.empty()) {
        // A run ended before its line came (too few battles, or none won): the retry takes the
        // first such line, and any battle's end.
        hook.nth = 1;
        if (moment == Moment::AfterBattleEnd) hook.afterLine = "battle end ";
      }
      const std::string kill = "kill " + std::to_string(cycle) + " (" + MomentName(moment) + ", " +
                               (StopsByJournal(moment) ? hook.Describe() : "+" + std::to_string(delay) + " us") +
                               ", run " + std::to_string(run) + ")";
      Game game(crash.Args(run), hook);
      ASSERT_TRUE(game.started()) << "could not start " << WARDKEEP_EXE;
      size_t seenAt = 0;
      Game::Wait waited = Game::Wait::Seen;
      if (StopsByJournal(moment))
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
      const std::string journal = ReadFile(crash.JournalPath(run));
      calendarClaims += journal.find("\nconfirm calendar ") != std::string::npos;
      battleChests += journal.find("\nconfirm battle chest ") != std::string::npos;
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
      "[ crash    ] %d kills in %d runs (%d ended by themselves, %d seeded), %.1f s: %s; %d starts with an "
      "abandoned battle; %d calendar claims, %d battle chests confirmed\n",
      kills, run, exits, seeded, seconds, summary.c_str(), crash.abandonedStarts(), calendarClaims, battleChests);
  std::fflush(stdout);
  fs::remove_all(root);
}

}  // namespace
