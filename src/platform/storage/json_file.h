#pragma once
// JSON documents in files, written atomically (see files.h).
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace platform {

// A missing file gives nullopt quietly (the caller starts from its defaults). A file that cannot be
// read or does not parse is logged with its name and the reason, moved aside (Files::MoveAside) so
// the next write starts fresh without destroying it, and gives nullopt; *error gets the same text.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string* error = nullptr);
// indent < 0 writes compactly on one line. Logs and returns false on failure; the text is then
// kept and written again once it can be (Files::WriteAllTextOrKeep). nlohmann::json
// writes members sorted by name; ordered_json keeps them in insertion order, for files whose
// layout is fixed.
bool WriteJsonFile(const std::string& path, const nlohmann::json& json, int indent = 2);
bool WriteJsonFile(const std::string& path, const nlohmann::ordered_json& json, int indent = 2);

}  // namespace platform
