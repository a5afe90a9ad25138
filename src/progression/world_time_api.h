#pragma once
// WorldTimeAPI: the game's calendar clock. Everything that depends on the date (the lives timer,
// the daily calendar, the daily shop) reads Now() from here, never the device clock directly.
//
// This is the minimal clock the wallet needs until the network-synced clock arrives with the
// start-up work: Now() answers from a settable source that defaults to the device clock. Tests
// set the source to move time; the synced clock keeps the same Now() contract.
#include <chrono>
#include <functional>

class WorldTimeAPI {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;
  using Source = std::function<TimePoint()>;

  // Never null: the clock lives for the whole run.
  static WorldTimeAPI* Instance();

  // The trusted current time.
  static TimePoint Now();
  TimePoint GetCurrentDateTime() const;

  // Replaces where Now() comes from; an empty source restores the device clock.
  static void SetSource(Source source);
  // Convenience for tests and tools: Now() answers `fixed` until changed.
  static void SetFixedNow(TimePoint fixed);

 private:
  Source source;
};
