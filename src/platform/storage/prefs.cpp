#include "platform/storage/prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/core/debug.h"
#include "platform/storage/files.h"
#include "platform/storage/storage_faults.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

using Value = std::variant<int, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value>;

// A store file holds one table: prefs(key TEXT PRIMARY KEY, value) with no declared type on value,
// so each value keeps the SQLite storage class it was bound with (INTEGER, REAL or TEXT), which is
// its type in memory.
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)";
// Files SQLite may keep beside the store; they travel with it when it is moved aside.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

struct State {
  ValueMap values;
  std::unordered_set<std::string> changed;  // keys set or deleted since the last save
  bool clearAll = false;                    // DeleteAll since the last save
  bool writeEverything = false;             // the store file is new: every value goes in
  std::string path;                         // "" for an in-memory store
  sqlite3* db = nullptr;
  dev_t device = 0;  // identity of the opened file, to notice it being removed or replaced
  ino_t inode = 0;
  std::optional<double> dirtySince;  // Tick clock at the first unsaved change
  double lastTick = 0;
  bool ticked = false;
  std::string lastSaveError;  // the same failure is logged once, not on every retry

  ~State() {
    if (db) sqlite3_close_v2(db);
  }
};

State& S() {
  static State state;
  return state;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Prepared() const { return rc == SQLITE_OK; }
  int Step() { return rc = sqlite3_step(stmt); }
  int rc;
  sqlite3_stmt* stmt = nullptr;
};

bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

std::string Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *error = sqlite3_errmsg(db);
  return false;
}

// Outcome of checking or reading an opened file.
struct Check {
  enum Kind { Ok, Corrupt, Failed } kind = Ok;
  std::string reason;
};

Check FromRc(sqlite3* db, int rc, const std::string& what) {
  return {IsCorruption(rc) ? Check::Corrupt : Check::Failed, what + sqlite3_errmsg(db)};
}

Check CheckIntegrity(sqlite3* db) {
  Statement st(db, "PRAGMA integrity_check");
  if (!st.Prepared()) return FromRc(db, st.rc, "");
  std::string first;
  while (st.Step() == SQLITE_ROW)
    if (first.empty()) first = Text(st.stmt, 0);
  if (st.rc != SQLITE_DONE) return FromRc(db, st.rc, "");
  if (first != "ok") return {Check::Corrupt, "integrity check failed: " + first};
  return {};
}

// Ok with *created set when the file had no tables and the prefs table was made.
Check CheckShape(sqlite3* db, bool* created) {
  std::vector<std::string> tables;
  {
    Statement st(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    if (!st.Prepared()) return FromRc(db, st.rc, "");
    while (st.Step() == SQLITE_ROW) tables.push_back(Text(st.stmt, 0));
    if (st.rc != SQLITE_DONE) return FromRc(db, st.rc, "");
  }
  if (tables.empty()) {
    std::string error;
    if (!Exec(db, kCreateTable, &error)) return {Check::Failed, "could not create the table: " + error};
    *created = true;
    return {};
  }
  auto join = [](const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
  };
  if (std::find(tables.begin(), tables.end(), "prefs") == tables.end())
    return {Check::Corrupt, "no prefs table (tables: " + join(tables) + ")"};
  Statement st(db, "PRAGMA table_info(prefs)");
  if (!st.Prepared()) return FromRc(db, st.rc, "");
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  while (st.Step() == SQLITE_ROW) {
    columns.push_back(Text(st.stmt, 1));
    if (columns.back() == "key" && sqlite3_column_int(st.stmt, 5) == 1) keyIsPrimary = true;
  }
  if (st.rc != SQLITE_DONE) return FromRc(db, st.rc, "");
  if (columns != std::vector<std::string>{"key", "value"} || !keyIsPrimary)
    return {Check::Corrupt, "table prefs has columns (" + join(columns) + "), expected (key primary key, value)"};
  return {};
}

Check LoadValues(sqlite3* db, const std::string& path, ValueMap* into) {
  Statement st(db, "SELECT key, value FROM prefs");
  if (!st.Prepared()) return FromRc(db, st.rc, "");
  while (st.Step() == SQLITE_ROW) {
    std::string key = Text(st.stmt, 0);
    switch (sqlite3_column_type(st.stmt, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(st.stmt, 1);
        if (v >= INT_MIN && v <= INT_MAX) {
          (*into)[key] = static_cast<int>(v);
          continue;
        }
        break;
      }
      case SQLITE_FLOAT:
        (*into)[key] = static_cast<float>(sqlite3_column_double(st.stmt, 1));
        continue;
      case SQLITE_TEXT:
        (*into)[key] = Text(st.stmt, 1);
        continue;
      default:
        break;
    }
    Debug::LogWarning("Preference store " + path + ": key \"" + key + "\" holds no int, float or text; ignored");
  }
  if (st.rc != SQLITE_DONE) return FromRc(db, st.rc, "");
  return {};
}

struct Opened {
  sqlite3* db = nullptr;  // null on failure, with `error` set
  bool created = false;
  std::string error;
};

// Renames a corrupt store and its SQLite side files out of the way; "" on failure.
std::string MoveStoreAside(const std::string& path, std::string* error) {
  std::string aside = Files::MoveAside(path, error);
  if (aside.empty()) return aside;
  for (const char* suffix : kSidecars) {
    std::error_code ec;
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
  }
  return aside;
}

// Opens the store at `path` (creating it and its folder), checks it and, when `into` is given,
// loads its values there. A corrupt file is moved aside and replaced by an empty store.
Opened OpenStore(const std::string& path, ValueMap* into) {
  for (int attempt = 0;; ++attempt) {
    Opened result;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, StorageFaults::StoreVfsName());
    if (rc != SQLITE_OK) {
      result.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      sqlite3_close_v2(db);
      return result;
    }
    sqlite3_busy_timeout(db, 200);
    Check check = CheckIntegrity(db);
    if (check.kind == Check::Ok) check = CheckShape(db, &result.created);
    if (check.kind == Check::Ok && into) check = LoadValues(db, path, into);
    if (check.kind == Check::Ok) {
      // WAL commits with one sync and lets another process read while the game holds the store;
      // FULL syncs every commit, so a Save that returned true survives a kill or a power cut.
      std::string ignored;
      Exec(db, "PRAGMA journal_mode = WAL", &ignored);
      Exec(db, "PRAGMA synchronous = FULL", &ignored);
      result.db = db;
      return result;
    }
    sqlite3_close_v2(db);
    if (into) into->clear();
    if (check.kind == Check::Failed || attempt > 0) {
      result.error = check.reason;
      return result;
    }
    std::string moveError;
    std::string aside = MoveStoreAside(path, &moveError);
    if (aside.empty()) {
      result.error = "the file is corrupt (" + check.reason + ") and could not be moved aside: " + moveError;
      return result;
    }
    Debug::LogError("Preference store " + path + " is corrupt (" + check.reason + "); kept aside as " + aside +
                    ", starting with an empty store");
  }
}

void Adopt(State& s, const Opened& opened) {
  s.db = opened.db;
  struct stat st {};
  if (::stat(s.path.c_str(), &st) == 0) {
    s.device = st.st_dev;
    s.inode = st.st_ino;
  } else {
    s.device = 0;
    s.inode = 0;
  }
}

// Writes that went to a removed or replaced file would be lost; such a store is reopened.
bool StillSameFile(const State& s) {
  struct stat st {};
  return ::stat(s.path.c_str(), &st) == 0 && st.st_dev == s.device && st.st_ino == s.inode;
}

void CloseDb(State& s) {
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
}

bool BindValue(sqlite3_stmt* stmt, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, 2, *i) == SQLITE_OK;
  if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(stmt, 2, *f) == SQLITE_OK;
  const std::string& text = std::get<std::string>(value);
  return sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool WriteChanges(State& s, std::string* error) {
  sqlite3* db = s.db;
  if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
  auto fail = [&] {
    *error = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  Statement put(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
  Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
  if (!put.Prepared() || !remove.Prepared()) return fail();
  auto write = [&](const std::string& key, const Value* value) {
    Statement& st = value ? put : remove;
    sqlite3_reset(st.stmt);
    sqlite3_clear_bindings(st.stmt);
    if (sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) != SQLITE_OK)
      return false;
    if (value && !BindValue(st.stmt, *value)) return false;
    return st.Step() == SQLITE_DONE;
  };
  if (s.clearAll || s.writeEverything) {
    if (sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    for (const auto& [key, value] : s.values)
      if (!write(key, &value)) return fail();
  } else {
    for (const std::string& key : s.changed) {
      auto it = s.values.find(key);
      if (!write(key, it == s.values.end() ? nullptr : &it->second)) return fail();
    }
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  return true;
}

void MarkSaved(State& s) {
  s.changed.clear();
  s.clearAll = false;
  s.writeEverything = false;
  s.dirtySince.reset();
}

void MarkChanged(State& s) {
  if (!s.dirtySince && s.ticked) s.dirtySince = s.lastTick;
}

bool SaveFailed(State& s, const std::string& reason) {
  std::string message = "Could not save preferences to " + s.path + ": " + reason +
                        " (the changes are kept in memory and will be saved on the next try)";
  if (message != s.lastSaveError) Debug::LogError(message);
  s.lastSaveError = message;
  // Reconnect on the next try: the connection may be what broke.
  CloseDb(s);
  return false;
}

template <class T>
void SetValue(const std::string& key, T value) {
  State& s = S();
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(key, std::move(value));
  } else {
    if (const T* current = std::get_if<T>(&it->second); current && *current == value) return;
    it->second = std::move(value);
  }
  s.changed.insert(key);
  MarkChanged(s);
}

template <class T>
const T* Find(const std::string& key) {
  const ValueMap& values = S().values;
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : defaultValue;
}
void Prefs::SetInt(const std::string& key, int value) { SetValue(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { SetValue(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { SetValue(key, value); }

bool Prefs::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  State& s = S();
  if (s.values.erase(key) == 0) return;
  s.changed.insert(key);
  MarkChanged(s);
}

void Prefs::DeleteAll() {
  State& s = S();
  s.values.clear();
  s.changed.clear();
  s.clearAll = true;
  MarkChanged(s);
}

bool Prefs::IsDirty() {
  const State& s = S();
  return s.clearAll || s.writeEverything || !s.changed.empty();
}

bool Prefs::Save() {
  State& s = S();
  if (!IsDirty()) return true;
  if (s.path.empty()) {
    MarkSaved(s);
    return true;
  }
  if (s.db && !StillSameFile(s)) {
    Debug::LogWarning("Preference store " + s.path + " was removed or replaced; writing every value to a new one");
    CloseDb(s);
  }
  if (!s.db) {
    Opened opened = OpenStore(s.path, nullptr);
    if (!opened.db) return SaveFailed(s, opened.error);
    Adopt(s, opened);
    if (opened.created) s.writeEverything = true;
  }
  std::string error;
  if (!WriteChanges(s, &error)) return SaveFailed(s, error);
  MarkSaved(s);
  if (!s.lastSaveError.empty()) {
    Debug::Log("Preferences saved to " + s.path + " after an earlier failure");
    s.lastSaveError.clear();
  }
  return true;
}

void Prefs::Tick(double realTimeSeconds) {
  State& s = S();
  s.lastTick = realTimeSeconds;
  s.ticked = true;
  if (!IsDirty()) return;
  // A change made before the first tick, or a clock that went back, counts from now.
  if (!s.dirtySince || realTimeSeconds < *s.dirtySince) s.dirtySince = realTimeSeconds;
  if (realTimeSeconds - *s.dirtySince < 1.0) return;
  // After a failure the next try waits another second instead of retrying every frame.
  if (!Save()) s.dirtySince = realTimeSeconds;
}

bool Prefs::OpenFile(const std::string& path) {
  Close();
  State& s = S();
  s.path = path;
  Opened opened = OpenStore(path, &s.values);
  if (!opened.db) {
    Debug::LogError("Could not open the preference store " + path + ": " + opened.error +
                    " (running in memory; each save tries the file again)");
    return false;
  }
  Adopt(s, opened);
  return true;
}

void Prefs::OpenInMemory() { Close(); }

bool Prefs::Close() {
  State& s = S();
  bool saved = Save();
  CloseDb(s);
  s.values.clear();
  s.path.clear();
  s.lastSaveError.clear();
  s.ticked = false;
  MarkSaved(s);
  return saved;
}

const std::string& Prefs::StorePath() { return S().path; }

}  // namespace platform
