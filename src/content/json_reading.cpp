/*
 * Turns content files into JSON trees and reads their objects field by field, handing each mistake
 * to a callback. ReadText fetches the bytes, ParseJson builds the tree, and an ObjectReader wraps
 * one object of it, noting the keys it is asked for so that its destructor can report the rest.
 * The reader holds a reference to the JSON value, so the tree must outlive it.
 */
#include "content/json_reading.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace json_reading {

using json = nlohmann::json;

std::string Shown(const json& value) {
  std::string text = value.dump();
  // A dump of 40 bytes passes whole; one of 41 becomes its first 37 bytes plus three dots.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string Found(const json& value) { return ", found " + Shown(value); }

bool FitsFloat(const json& value) { return std::fabs(value.get<double>()) <= std::numeric_limits<float>::max(); }

std::string EscapeKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    // "a/b~c" becomes "a~1b~0c", so a slash inside a name is not mistaken for a path step.
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

FileRead ReadText(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return FileRead::Missing;
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) return FileRead::Unreadable;
  text = buffer.str();
  return FileRead::Read;
}

bool ParseJson(const std::string& text, json& out, std::string& error) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::parse_error& e) {
    // Without the library's "[json.exception.parse_error.101] " prefix: the author wants where and why.
    std::string what = e.what();
    if (auto at = what.find("] "); what.rfind("[json.exception", 0) == 0 && at != std::string::npos)
      what = what.substr(at + 2);
    error = "not valid JSON: " + what;
    return false;
  }
}

ObjectReader::ObjectReader(Report report, const json& j, std::string path, bool reportUnknown)
    : report_(std::move(report)), j_(j), path_(std::move(path)), reportUnknown_(reportUnknown) {
  // A non-object is reported once; Field then returns null for each key without further messages.
  ok_ = j_.is_object();
  if (!ok_) report_(path_, "expected an object" + Found(j_));
}

ObjectReader::~ObjectReader() {
  if (!ok_ || !reportUnknown_) return;
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    if (!used_.count(it.key())) report_(Path(it.key()), "unknown field");
  }
}

const json* ObjectReader::Field(std::string_view key, bool required, std::string_view expected) {
  if (!ok_) return nullptr;
  // Noted before the lookup, so a field with a wrong value is not also reported as unknown.
  used_.insert(std::string(key));
  auto it = j_.find(key);
  if (it == j_.end()) {
    if (required) report_(Path(key), "missing; expected " + std::string(expected));
    return nullptr;
  }
  return &*it;
}

bool ObjectReader::Bool(std::string_view key, bool& out, bool required) {
  const json* v = Field(key, required, "true or false");
  if (!v) return false;
  if (!v->is_boolean()) return Fail(Path(key), "expected true or false" + Found(*v));
  out = v->get<bool>();
  return true;
}

bool ObjectReader::Fail(const std::string& path, const std::string& message) const {
  report_(path, message);
  return false;
}

}  // namespace json_reading
