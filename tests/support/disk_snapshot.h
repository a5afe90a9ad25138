#pragma once
// What a process killed at this instant leaves in its data folder: a copy of the folder's files
// (the preference store with its write-ahead log, the JSON save files), taken without asking the
// running store or the file layer, so only what reached the disk is in it. The store's values are
// read from the copy through a connection of its own; the copy can then be started over, as the
// next run of the game would be.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "support/test_world.h"

namespace wktest {

class DiskSnapshot {
 public:
  static constexpr const char* kStoreName = "prefs.sqlite";

  // Copies every file of `folder` but the store's shared-memory index (a live process's, rebuilt
  // from the log by whoever opens the copy), then reads the copied store's values.
  explicit DiskSnapshot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.ends_with("-shm")) continue;
      fs::copy_file(entry.path(), copy_.path() / name);
    }
    ReadStore();
  }

  const std::filesystem::path& folder() const { return copy_.path(); }
  std::string StorePath() const { return copy_.File(kStoreName); }

  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  // The key's value as the store holds it; nullopt when absent or of another type.
  std::optional<int> Int(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<long long>(it->second)) return std::nullopt;
    return static_cast<int>(std::get<long long>(it->second));
  }
  // The sum of the whole-number values whose keys start with `prefix`.
  long long SumInts(const std::string& prefix) const {
    long long sum = 0;
    for (const auto& [key, value] : values_)
      if (key.rfind(prefix, 0) == 0 && std::holds_alternative<long long>(value)) sum += std::get<long long>(value);
    return sum;
  }
  std::optional<std::string> Text(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
  }

  // The items ("resourcesName" of each record) of a save text; nullopt when it is no inventory.
  static std::optional<std::vector<std::string>> ItemsOf(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("items") || !doc["items"].is_array())
      return std::nullopt;
    std::vector<std::string> names;
    for (const auto& record : doc["items"]) names.push_back(record.value("resourcesName", std::string("?")));
    return names;
  }
  // The items of the copied inventory file; nullopt when there is no such file or it is no inventory.
  std::optional<std::vector<std::string>> FileItems() const {
    std::ifstream in(copy_.path() / "inventory.json", std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return ItemsOf(text.str());
  }
  // The items of the store's "PendingInventory"; nullopt without one.
  std::optional<std::vector<std::string>> PendingItems() const {
    const std::optional<std::string> text = Text("PendingInventory");
    return text ? ItemsOf(*text) : std::nullopt;
  }
  // What the next start owns: the store's pending inventory when there is one, else the file's.
  std::vector<std::string> Items() const {
    if (auto pending = PendingItems()) return *pending;
    return FileItems().value_or(std::vector<std::string>{});
  }

 private:
  void ReadStore() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(StorePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
          const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          if (sqlite3_column_type(st, 1) == SQLITE_INTEGER)
            values_[key] = static_cast<long long>(sqlite3_column_int64(st, 1));
          else if (sqlite3_column_type(st, 1) == SQLITE_TEXT)
            values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
          else
            values_[key] = sqlite3_column_double(st, 1);
        }
      }
      sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
  }

  TempDir copy_;
  std::map<std::string, std::variant<long long, double, std::string>> values_;
};

}  // namespace wktest
