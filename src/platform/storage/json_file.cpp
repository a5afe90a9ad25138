/*
 * Turns JSON documents into text and back, leaving all disk work to Files. Reading funnels both
 * read and parse failures into one recovery path; both writers share one template that serialises
 * fully before any file is touched.
 */
#include "platform/storage/json_file.h"

#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/storage/files.h"

namespace platform {

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string* error) {
  if (error) error->clear();
  // Also true for a path whose last write failed and is still kept in memory, so that text gets
  // parsed even with nothing on disk.
  if (!Files::Exists(path)) return std::nullopt;
  std::string problem;
  std::optional<std::string> text = Files::ReadAllText(path, &problem);
  if (text) {
    try {
      return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
      problem = path + " is not valid JSON: " + e.what();
    }
  }
  // Reached only with `problem` filled, by ReadAllText or by the catch above.
  std::string moveError;
  std::string aside = Files::MoveAside(path, &moveError);
  problem += aside.empty() ? "; " + moveError : "; kept aside as " + aside;
  Debug::LogError(problem);
  if (error) *error = problem;
  return std::nullopt;
}

namespace {

template <class Json>
bool WriteJson(const std::string& path, const Json& json, int indent) {
  // Invalid UTF-8 in a string is replaced rather than thrown: a save must not abort the game.
  std::string text = json.dump(indent, ' ', false, Json::error_handler_t::replace);
  // Indent 0 still gets the newline; only negative indents omit it.
  if (indent >= 0) text += '\n';
  return Files::WriteAllTextOrKeep(path, text);
}

}  // namespace

bool WriteJsonFile(const std::string& path, const nlohmann::json& json, int indent) {
  return WriteJson(path, json, indent);
}
bool WriteJsonFile(const std::string& path, const nlohmann::ordered_json& json, int indent) {
  return WriteJson(path, json, indent);
}

}  // namespace platform
