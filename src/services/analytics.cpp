#include "services/analytics.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "toolkit/single_instance.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// The sinks are process-wide: LogEvent is static and senders need no instance.
struct Sinks {
  std::function<void(const Analytics::Event&)> callback;
  std::unique_ptr<std::ofstream> file;
  std::string filePath;
};

Sinks& GetSinks() {
  static Sinks sinks;
  return sinks;
}

// A float written with the fewest digits that read back as the same float (0.1f as 0.1, not as
// the widened double's 0.100000001490116).
double ShortestDouble(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

OrderedJson ToJson(const Analytics::Value& value) {
  return std::visit(
      [](const auto& v) -> OrderedJson {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          return ShortestDouble(v);
        else
          return v;
      },
      value);
}

}  // namespace

// --- Parameters, Map, Event ---------------------------------------------------------------------

bool Analytics::Parameters::Add(std::string key, Value value) {
  if (Contains(key)) return false;
  entries_.emplace_back(std::move(key), std::move(value));
  return true;
}

const Analytics::Value* Analytics::Parameters::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

bool Analytics::Map::Add(std::string key, int value) {
  for (const auto& entry : entries_) {
    if (entry.first == key) {
      platform::Debug::LogError("Analytics map: the key \"" + key + "\" is already present");
      return false;
    }
  }
  entries_.emplace_back(std::move(key), value);
  return true;
}

std::string Analytics::Map::ToText() const {
  OrderedJson object = OrderedJson::object();
  for (const auto& [key, value] : entries_) object[key] = value;
  // A key that is not valid UTF-8 (a card name from broken content) is written with replacement
  // characters rather than throwing out of the sender.
  return object.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

void Analytics::Event::SetParameter(const std::string& mirrorKey, const std::string& serviceKey, Value value) {
  if (paramsDictionary.Contains(mirrorKey) || serviceParameters_.Contains(serviceKey)) {
    platform::Debug::LogError("Analytics event \"" + eventName + "\": the parameter \"" + mirrorKey +
                              "\" is already set; the first value is kept");
    return;
  }
  paramsDictionary.Add(mirrorKey, value);
  serviceParameters_.Add(serviceKey, std::move(value));
}

std::string Analytics::Event::ToJsonLine() const {
  OrderedJson params = OrderedJson::object();
  for (const auto& [key, value] : serviceParameters_) params[key] = ToJson(value);
  OrderedJson line = OrderedJson::object();
  line["name"] = eventName;
  line["params"] = std::move(params);
  // Replacement of invalid UTF-8 keeps one bad text from losing the whole line.
  return line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// --- The manager ---------------------------------------------------------------------------------

using com::Velmo::Tools::SingleInstance;

Analytics* Analytics::Instance() {
  Analytics* live = SingleInstance<Analytics>::FindOrCreate("Analytics");
  if (!live) return nullptr;
  // A manager found before its first activation starts now.
  live->Initialize();
  return SingleInstance<Analytics>::Find();
}

void Analytics::Initialize() {
  if (initialized) return;
  initialized = true;
  SingleInstance<Analytics>::Claim(*this);
}

void Analytics::Awake() { Initialize(); }

void Analytics::OnDestroy() { SingleInstance<Analytics>::Release(*this); }

void Analytics::LogEvent(const Event& ev) {
  Sinks& sinks = GetSinks();
  if (sinks.callback) {
    // A copy: the sink may replace itself while it runs.
    auto callback = sinks.callback;
    callback(ev);
  }
  if (!sinks.file) return;
  *sinks.file << ev.ToJsonLine() << '\n';
  sinks.file->flush();
  if (!*sinks.file) {
    // Stop rather than fail once per event; the game goes on.
    platform::Debug::LogError("Analytics log: writing to \"" + sinks.filePath + "\" failed; the log is closed");
    sinks.file.reset();
    sinks.filePath.clear();
  }
}

bool Analytics::SetLogFile(const std::string& path) {
  Sinks& sinks = GetSinks();
  sinks.file.reset();
  sinks.filePath.clear();
  if (path.empty()) return true;
  auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!*file) {
    const int err = errno;
    platform::Debug::LogError("Analytics log: cannot open \"" + path + "\" for writing" +
                              (err ? std::string(": ") + std::strerror(err) : std::string()));
    return false;
  }
  sinks.file = std::move(file);
  sinks.filePath = path;
  return true;
}

const std::string& Analytics::LogFilePath() { return GetSinks().filePath; }

void Analytics::SetSink(std::function<void(const Event&)> sink) { GetSinks().callback = std::move(sink); }
