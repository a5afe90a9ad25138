#pragma once
// WorldTimeAPI: the game's calendar clock. Everything that depends on the date (the lives timer,
// the daily calendar, the daily shop) reads Now() from here, never the device clock directly.
//
// The clock takes the "date" header of a web answer and advances it with the real time elapsed
// since, so that moving the device clock does not move the game's calendar. The addresses are
// tried in order (the content setting `timeServers`); the first that answers with a readable
// "date" header wins. While the network answers the clock re-syncs every kResyncSeconds; after
// a failed attempt it keeps counting from its last reading.
//
// Offline mode (--offline, or the content setting `useDeviceClock`) trusts the device clock: an
// attempt ends at once with the time loaded, and the log says the clock is untrusted.
//
// One live instance, made by the loading scene; it survives scene loads and a later duplicate
// destroys itself. Without an instance Now() answers from the device clock. Times are UTC
// throughout (the header is GMT, and the device reading before the first sync is UTC too).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/cached_references.h"

namespace platform {
struct HttpResponse;
}

class WorldTimeAPI : public com::Velmo::Tools::CachedReferences {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;
  using Source = std::function<TimePoint()>;

  static constexpr double kResyncSeconds = 60;

  // The addresses tried in order; filled from the content settings at Awake when left empty.
  std::vector<std::string> COMMON_URL;
  bool IsTimeLoaded = false;   // the last attempt succeeded (false while one runs)
  bool IsTryFinished = false;  // the last attempt has ended (false while one runs)
  // True when the time came from a web answer; false for the device clock (offline mode).
  bool trusted = false;
  TimePoint _currentDateTime = Clock::now();
  double momentOfLastSync = 0;  // Time::realtimeSinceStartup at the last sync
  // Why the last attempt failed, each server named with its failure ("" after a success).
  std::string lastError;

  // Offline mode for the whole run (--offline); the content setting `useDeviceClock` also sets it.
  static inline bool offline = false;

  // The live instance; null when there is none.
  static WorldTimeAPI* Instance();

  // The trusted current time: a test source if set, else the instance's clock, else the device.
  static TimePoint Now();
  TimePoint GetCurrentDateTime() const;
  double SecondsSinceLastSync() const;

  // Starts an attempt: clears both flags, logs "Trying to get time" and runs the fetch routine.
  void TryGetTime();
  // One line for the player on why the last attempt found no time ("" when it found one or is
  // still running): a time-out names the limit the servers had.
  std::string FailureForPlayer() const;

  // "20 Dec 2026 03:38:31" out of a "date" header such as "Sun, 20 Dec 2026 03:38:31 GMT"; logs
  // "Parsed datetime: …". Nullopt (nothing logged as parsed) when the text holds no valid date.
  static std::optional<TimePoint> ParseDateTime(std::string_view datetime);

  // The stored form of a moment: 100-nanosecond ticks since 0001-01-01 00:00:00.
  static int64_t ToTicks(TimePoint t);
  // A tick count beyond what a TimePoint holds (about 1678..2262) is clamped to its range.
  static TimePoint FromTicks(int64_t ticks);
  // Nullopt for a tick count a TimePoint cannot hold (a corrupt stored value).
  static std::optional<TimePoint> TryFromTicks(int64_t ticks);
  // "2026-12-20 03:38:31" (UTC, whole seconds): the form of logs and of the stored lives timer.
  static std::string FormatDateTime(TimePoint t);

  // Replaces where Now() comes from (tests and tools); an empty source restores the clock.
  static void SetSource(Source source);
  static void SetFixedNow(TimePoint fixed);

  void Awake() override;
  void OnEnable() override;
  // An attempt cut short by deactivation ends as failed, so nobody waits on it forever.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Routine _GetRealDateTime();
  // The time an answer gives, or nullopt (logged, with `lastError` set) when it gives none.
  static std::optional<TimePoint> ReadAnswer(const std::string& url, const platform::HttpResponse& r,
                                             std::string& lastError);
  void FinishAttempt(bool loaded);
  void FailAttempt(const std::string& reason);

  platform::RoutineHandle _fetchRoutine;
  platform::RoutineHandle _resyncRoutine;
  bool _enabledOnce = false;
  bool _attemptRunning = false;
  double _timedOutAfter = 0;  // the limit a server of the last attempt ran out of; 0: none did
};
