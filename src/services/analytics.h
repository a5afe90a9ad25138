#pragma once
// Analytics: the one exit of the game's analytics events. Senders build an event object (see
// analytics_events.h), set its parameters and hand it to LogEvent. By default LogEvent records
// nothing: no event reaches any service. Two opt-in sinks observe the events: a JSON-lines log
// file (the developer option --analytics-log FILE) and a callback (tests, tools). Main thread only.
//
// The behaviour is a persistent manager: one instance for the whole run, its object survives
// scene loads and a later duplicate destroys its own object.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/game_object.h"

class Analytics : public platform::Behaviour {
 public:
  // A parameter's typed value. Setters pass std::string for text (a bare literal would pick bool).
  using Value = std::variant<int32_t, int64_t, float, double, bool, std::string>;

  // Key → value in insertion order. Add refuses a key that is already present.
  class Parameters {
   public:
    using Entry = std::pair<std::string, Value>;
    bool Add(std::string key, Value value);
    const Value* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

   private:
    std::vector<Entry> entries_;
  };

  // The "map" parameter type: text → int in insertion order, sent as its indented JSON text.
  class Map {
   public:
    // False (and an error naming the key) when the key is already present; the map keeps the first.
    bool Add(std::string key, int value);
    size_t size() const { return entries_.size(); }
    // One member per line, two-space indent, keys in insertion order; "{}" when empty.
    std::string ToText() const;

   private:
    std::vector<std::pair<std::string, int>> entries_;
  };

  // Base of every event class: a name fixed on construction and the typed parameters.
  class Event {
   public:
    virtual ~Event() = default;

    std::string eventName;
    // Mirror of every parameter set. Each key may be set once per event.
    Parameters paramsDictionary;

    // What the analytics service record holds: the mirror's values under the service keys (they
    // differ only where an event says so).
    const Parameters& ServiceParameters() const { return serviceParameters_; }
    // {"name":…,"params":{…}} on one line, parameters in the order they were set.
    std::string ToJsonLine() const;

   protected:
    explicit Event(std::string name) : eventName(std::move(name)) {}
    // Setting a key twice logs an error naming the event and the key and keeps the first value.
    void SetParameter(const std::string& key, Value value) { SetParameter(key, key, std::move(value)); }
    void SetParameter(const std::string& mirrorKey, const std::string& serviceKey, Value value);

   private:
    Parameters serviceParameters_;
  };

  // The game-context parameters shared by several events ("main_game_mode", "main_world",
  // "main_battle", "main_wave").
  struct GameContext {
    std::string gameMode;
    int mainWorld = 0;
    int mainBattle = 0;
    int mainWave = 0;
  };

  bool initialized = false;

  // The live instance; when there is none, one is found in the loaded scenes or created on a new
  // object named "Analytics".
  static Analytics* Instance();

  // Hands the event to the sinks that are set; with none set it does nothing.
  static void LogEvent(const Event& ev);

  // Appends every later event as one JSON line to `path`, flushed per line; "" stops the log.
  // False (with an error naming the file) when the file cannot be opened; the previous log is
  // closed either way.
  static bool SetLogFile(const std::string& path);
  static const std::string& LogFilePath();
  // Calls `sink` with every later event; an empty function removes it.
  static void SetSink(std::function<void(const Event&)> sink);

  // Runs once (guarded by `initialized`) on creation and on first access.
  void Initialize();

  void Awake() override;
  void OnDestroy() override;

 private:
};
