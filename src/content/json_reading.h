#pragma once
// The reading shared by the content files (the content loader's and the sound library's): one
// wording for every mistake, each at its JSON path with what was expected and what was found.
// Internal to the content code.
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json_reading {

// The value as written, cut to 40 characters.
std::string Shown(const nlohmann::json& value);
// ", found <value>": the tail of every "expected ..." message.
std::string Found(const nlohmann::json& value);
// A JSON number beyond a float's range would turn into an infinite size or health.
bool FitsFloat(const nlohmann::json& value);
// `key` as one step of a JSON path ("~" and "/" escaped).
std::string EscapeKey(std::string_view key);

enum class FileRead { Read, Missing, Unreadable };
// The whole file into `text`; Missing when there is no such file.
FileRead ReadText(const std::filesystem::path& path, std::string& text);
// Parses `text` into `out`; on a syntax error false, with `error` "not valid JSON: <where and why>".
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

// The names an enumeration is written with; `what` names the kind for the messages ("a currency").
template <class E>
struct EnumNames {
  const char* what;
  std::vector<std::pair<std::string_view, E>> names;

  // "name, name, ...".
  std::string List() const {
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
  }
  // "<what> (one of <list>)".
  std::string Expected() const { return std::string(what) + " (one of " + List() + ")"; }
  // The value written `text`; false (and `out` untouched) for a name not in the list.
  bool Find(std::string_view text, E& out) const {
    for (const auto& [name, value] : names) {
      if (name == text) {
        out = value;
        return true;
      }
    }
    return false;
  }
};

// Reads the fields of one JSON object, reporting each mistake at its path; fields it never asked
// for are reported as unknown when it goes out of scope (typos must not pass silently).
class ObjectReader {
 public:
  using Report = std::function<void(const std::string& path, const std::string& message)>;

  ObjectReader(Report report, const nlohmann::json& j, std::string path, bool reportUnknown = true);
  ~ObjectReader();
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }
  std::string Path(std::string_view key) const { return path_ + "/" + EscapeKey(key); }

  // The field's value, or null when absent (reported when required).
  const nlohmann::json* Field(std::string_view key, bool required, std::string_view expected);
  void Ignore(std::string_view key) { used_.insert(std::string(key)); }
  bool Bool(std::string_view key, bool& out, bool required = false);

  // Reports `message` at `path`; always false, for `return Fail(...)`.
  bool Fail(const std::string& path, const std::string& message) const;

 private:
  Report report_;
  const nlohmann::json& j_;
  std::string path_;
  bool reportUnknown_;
  bool ok_ = false;
  std::set<std::string> used_;
};

}  // namespace json_reading
