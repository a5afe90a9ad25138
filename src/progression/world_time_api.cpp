/*
 * Takes the time from the date header of a web server's answer and carries it forward with the
 * platform's real-time counter. TryGetTime starts a routine that asks the configured addresses one
 * after another; the first readable header sets _currentDateTime and momentOfLastSync, the pair
 * GetCurrentDateTime computes from. Success schedules the next attempt, while a failed one leaves
 * the previous pair in use. Awake sets that pair from the device clock before OnEnable makes the
 * first attempt, so a reading exists from the start. The tick, parsing and formatting helpers do
 * not touch this state.
 */
#include "progression/world_time_api.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <utility>

#include "content/content_database.h"
#include "platform/core/debug.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/net/http.h"

using platform::Debug;

namespace {

// A static inside a function is built on first use, so it does not depend on the order in which
// other globals start. An empty function means no replacement source.
WorldTimeAPI::Source& TestSource() {
  static WorldTimeAPI::Source source;
  return source;
}

platform::Ref<WorldTimeAPI>& LiveInstance() {
  static platform::Ref<WorldTimeAPI> instance;
  return instance;
}

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// 0001-01-01 to 1970-01-01: 719162 days.
constexpr int64_t kUnixEpochTicks = 719162LL * 86400LL * 10'000'000LL;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: passing a negative char to isalnum is undefined.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first position where `pattern` matches, where 'd' stands for a digit, 'w' for a word
// character and anything else for itself; npos when nowhere.
size_t FindPattern(std::string_view text, std::string_view pattern) {
  if (text.size() < pattern.size()) return std::string_view::npos;
  for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    bool match = true;
    for (size_t k = 0; k < pattern.size() && match; ++k) {
      char c = text[start + k];
      switch (pattern[k]) {
        case 'd':
          match = IsDigit(c);
          break;
        case 'w':
          match = IsWordChar(c);
          break;
        default:
          match = c == pattern[k];
      }
    }
    if (match) return start;
  }
  return std::string_view::npos;
}

// Does not check its input. Callers pass two or four characters that FindPattern has matched as
// digits, so the value cannot overflow.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// 1..12 for an English month abbreviation in any case; 0 otherwise.
unsigned MonthNumber(std::string_view name) {
  static constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                          "jul", "aug", "sep", "oct", "nov", "dec"};
  // The length is checked first because the loop reads three characters. "Oct" matches index 9 and
  // gives 10.
  if (name.size() != 3) return 0;
  for (unsigned m = 0; m < kMonths.size(); ++m) {
    bool same = true;
    for (size_t k = 0; k < 3; ++k)
      if (std::tolower(static_cast<unsigned char>(name[k])) != kMonths[m][k]) same = false;
    if (same) return m + 1;
  }
  return 0;
}

}  // namespace

// An instance waiting to be destroyed counts as none, so a new one can take its place in Awake.
WorldTimeAPI* WorldTimeAPI::Instance() {
  WorldTimeAPI* live = LiveInstance().Get();
  return live && !live->IsDestroyPending() ? live : nullptr;
}

// The replacement source wins, then the live clock, then the device clock, so callers get a time
// even before a clock object exists.
WorldTimeAPI::TimePoint WorldTimeAPI::Now() {
  if (TestSource()) return TestSource()();
  if (WorldTimeAPI* live = Instance()) return live->GetCurrentDateTime();
  return Clock::now();
}

// With a sync of 12:00:00 taken at counter 40, a call at counter 100 gives 12:01:00. Changing the
// device clock in between has no effect.
WorldTimeAPI::TimePoint WorldTimeAPI::GetCurrentDateTime() const {
  return _currentDateTime +
         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(SecondsSinceLastSync()));
}

double WorldTimeAPI::SecondsSinceLastSync() const { return platform::Time::realtimeSinceStartup - momentOfLastSync; }

void WorldTimeAPI::TryGetTime() {
  // Only the status is reset. The last time and its sync moment stay, so GetCurrentDateTime keeps
  // working during the attempt.
  IsTimeLoaded = false;
  IsTryFinished = false;
  lastError.clear();
  _timedOutAfter = 0;
  Debug::Log("Trying to get time");
  // Stops the earlier attempt and any pending resync, so a manual call cannot leave two running
  // side by side.
  StopRoutine(_fetchRoutine);
  StopRoutine(_resyncRoutine);
  _attemptRunning = false;
  // Completes within this call, and no resync is scheduled.
  if (offline) {
    _currentDateTime = Clock::now();
    momentOfLastSync = platform::Time::realtimeSinceStartup;
    trusted = false;
    Debug::LogWarning("Offline mode: the device clock is used; the time is untrusted");
    FinishAttempt(true);
    return;
  }
  // Fails at once, so code waiting for IsTryFinished is not left waiting.
  if (!isActiveAndEnabled()) {
    FailAttempt("the clock object is inactive; no time request was made");
    return;
  }
  // Set before the routine starts: should the routine end within that call, FinishAttempt has
  // cleared the flag and a later assignment would wrongly set it again.
  _attemptRunning = true;
  _fetchRoutine = StartRoutine(_GetRealDateTime());
}

// Every attempt that ends, well or badly, passes through here, and this is where IsTryFinished
// becomes true.
void WorldTimeAPI::FinishAttempt(bool loaded) {
  _attemptRunning = false;
  IsTimeLoaded = loaded;
  IsTryFinished = true;
}

void WorldTimeAPI::FailAttempt(const std::string& reason) {
  lastError = reason;
  Debug::LogError("Error: " + reason);
  FinishAttempt(false);
}

std::string WorldTimeAPI::FailureForPlayer() const {
  // Empty while an attempt runs and after a success, so a non-empty text means the last attempt
  // failed.
  if (!IsTryFinished || IsTimeLoaded) return {};
  if (_timedOutAfter > 0) {
    char limit[32];
    // %g drops trailing zeros, so a limit of 10 reads "10 s" and 2.5 reads "2.5 s".
    std::snprintf(limit, sizeof limit, "%g", _timedOutAfter);
    return std::string("The time server did not answer within ") + limit + " s.";
  }
  return "Could not reach the time server.";
}

platform::Routine WorldTimeAPI::_GetRealDateTime() {
  Debug::Log("getting real datetime...");
  const std::vector<std::string> urls = COMMON_URL;  // the list may change while requests run
  if (urls.empty()) {
    FailAttempt("no time server is configured");
    co_return;
  }
  std::string failures;  // "<server>: <reason>" of each server tried
  const double limit = platform::Http::timeoutSeconds;
  // Shared with the request's callback, which may run after this routine has been stopped.
  std::shared_ptr<std::optional<platform::HttpResponse>> reply;
  for (size_t index = 0; index < urls.size(); ++index) {
    const std::string& url = urls[index];
    // Each address gets a new holder, so a late answer from an earlier one cannot be taken for
    // this one.
    reply = std::make_shared<std::optional<platform::HttpResponse>>();
    platform::Http::Get(url, [reply](const platform::HttpResponse& r) { *reply = r; });
    // The callback may already have run inside Get, in which case there is nothing to wait for.
    if (!reply->has_value()) {
      // A plain pointer in the wait, the frame's `reply` keeping the answer alive: a shared_ptr
      // captured by a temporary awaiter is destroyed twice by this compiler (GCC 12).
      const std::optional<platform::HttpResponse>* answer = reply.get();
      co_await platform::Until{[answer] { return answer->has_value(); }};
    }
    std::string failure;
    const std::optional<TimePoint> time = ReadAnswer(url, **reply, failure);
    if (!time) {
      // Stays set when a later address fails for another reason, so one timeout is enough for the
      // player's message to mention the limit.
      if ((*reply)->timedOut) _timedOutAfter = limit;
      failures += (failures.empty() ? "" : "; ") + failure;
      continue;
    }
    _currentDateTime = *time;
    // Must be taken together with the time above, since elapsed time is counted from this moment.
    momentOfLastSync = platform::Time::realtimeSinceStartup;
    trusted = true;
    Debug::Log("Success.");
    FinishAttempt(true);
    // Scheduled only after a success; a failed attempt is not repeated from here.
    _resyncRoutine = DelayedAction(
        kResyncSeconds, [this] { TryGetTime(); }, true);
    co_return;
  }
  FailAttempt("no time server gave the time: " + failures);
}

// The lastError parameter hides the member of the same name: the reason goes to the caller's
// string, and the member is set only if the whole attempt fails.
std::optional<WorldTimeAPI::TimePoint> WorldTimeAPI::ReadAnswer(const std::string& url, const platform::HttpResponse& r,
                                                                std::string& lastError) {
  if (!r.succeeded()) {
    lastError = url + ": " + (r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error);
    // One address failing is routine (the next is tried); the whole attempt failing is the error.
    Debug::LogWarning("Error: " + lastError);
    return std::nullopt;
  }
  const std::string* date = r.Header("date");
  Debug::Log("Success: " + url + " // " + (date ? *date : std::string()));
  if (!date) {
    lastError = url + " answered without a \"date\" header";
    Debug::LogWarning("Error: " + lastError);
    return std::nullopt;
  }
  std::optional<TimePoint> parsed = ParseDateTime(*date);
  if (!parsed) {
    lastError = "the \"date\" header of " + url + " does not read as a date: \"" + *date + "\"";
    Debug::LogWarning("Error: " + lastError);
    return std::nullopt;
  }
  Debug::Log("netTime value is : " + *date);
  return parsed;
}

std::optional<WorldTimeAPI::TimePoint> WorldTimeAPI::ParseDateTime(std::string_view datetime) {
  using namespace std::chrono;
  // In "Wed, 21 Oct 2015 07:28:00 GMT" the date matches at 5 and the time at 17, so the month is
  // read at 8 and the year at 12. The weekday and the zone are ignored, and the time is taken as
  // UTC.
  const size_t d = FindPattern(datetime, "dd www dddd");
  const size_t t = FindPattern(datetime, "dd:dd:dd");
  if (d == std::string_view::npos || t == std::string_view::npos) return std::nullopt;
  const int dayOfMonth = Number(datetime.substr(d, 2));
  const unsigned monthNumber = MonthNumber(datetime.substr(d + 3, 3));
  const int yearNumber = Number(datetime.substr(d + 7, 4));
  const int h = Number(datetime.substr(t, 2));
  const int mi = Number(datetime.substr(t + 3, 2));
  int s = Number(datetime.substr(t + 6, 2));
  if (monthNumber == 0 || yearNumber < 1 || dayOfMonth < 1) return std::nullopt;
  const year_month_day ymd{year(yearNumber), month(monthNumber), day(static_cast<unsigned>(dayOfMonth))};
  // ok() rejects days the month does not have, such as 30 Feb. A second of 60 is let through for
  // the next line.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  if (s == 60) s = 59;  // a leap second reads as the second before it
  // Whole days since 1970 plus the time of day: 1970-01-02 00:00:10 gives 86400 + 10 = 86410.
  const int64_t secondsSinceEpoch = (sys_days(ymd).time_since_epoch().count() * 86400LL) + h * 3600LL + mi * 60LL + s;
  // The range is checked in seconds before the cast. On a clock that counts nanoseconds in 64 bits
  // it ends in 2262, and a year such as 9999 would overflow.
  const int64_t lo = duration_cast<seconds>(TimePoint::min().time_since_epoch()).count() + 1;
  const int64_t hi = duration_cast<seconds>(TimePoint::max().time_since_epoch()).count() - 1;
  if (secondsSinceEpoch < lo || secondsSinceEpoch > hi) return std::nullopt;
  const TimePoint result{duration_cast<Clock::duration>(seconds(secondsSinceEpoch))};
  Debug::Log("Parsed datetime: " + FormatDateTime(result));
  return result;
}

// Ticks are 100 ns long, so one second after the 1970 epoch is 621355968010000000. Rounding down
// rather than toward zero keeps times before 1970 in order.
int64_t WorldTimeAPI::ToTicks(TimePoint t) {
  return kUnixEpochTicks + std::chrono::floor<Ticks>(t.time_since_epoch()).count();
}

std::optional<WorldTimeAPI::TimePoint> WorldTimeAPI::TryFromTicks(int64_t ticks) {
  using namespace std::chrono;
  // Within a TimePoint's range, in ticks (the bounds themselves kept off by one tick).
  static const int64_t lo = kUnixEpochTicks + floor<Ticks>(TimePoint::min().time_since_epoch()).count() + 1;
  static const int64_t hi = kUnixEpochTicks + floor<Ticks>(TimePoint::max().time_since_epoch()).count() - 1;
  // Rejected before the subtraction and the cast, either of which could overflow for extreme
  // values.
  if (ticks < lo || ticks > hi) return std::nullopt;
  return TimePoint{duration_cast<Clock::duration>(Ticks(ticks - kUnixEpochTicks))};
}

WorldTimeAPI::TimePoint WorldTimeAPI::FromTicks(int64_t ticks) {
  if (auto t = TryFromTicks(ticks)) return *t;
  // Out-of-range input goes to the nearest end, and comparing with the 1970 epoch is enough to
  // tell which end that is.
  return ticks < kUnixEpochTicks ? TimePoint::min() : TimePoint::max();
}

std::string WorldTimeAPI::FormatDateTime(TimePoint t) {
  using namespace std::chrono;
  // Rounding down keeps the time of day positive before 1970: one second before the epoch prints
  // as 1969-12-31 23:59:59.
  const auto secs = floor<seconds>(t);
  const auto dayPoint = floor<days>(secs);
  const year_month_day ymd{dayPoint};
  const hh_mm_ss<seconds> hms{secs - dayPoint};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

// Passing an empty source brings back the normal order in Now().
void WorldTimeAPI::SetSource(Source source) { TestSource() = std::move(source); }
void WorldTimeAPI::SetFixedNow(TimePoint fixed) {
  SetSource([fixed] { return fixed; });
}

void WorldTimeAPI::Awake() {
  // A second clock destroys its object and returns before touching the live instance or the
  // settings.
  if (WorldTimeAPI* live = Instance(); live && live != this) {
    platform::Destroy(gameObject());
    return;
  }
  LiveInstance() = this;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
  // Unsynced, the clock runs on the device's reading from now on.
  _currentDateTime = Clock::now();
  momentOfLastSync = platform::Time::realtimeSinceStartup;
  const GameSettings& settings = ContentDatabase::Instance().settings;
  // Addresses already set on the object win over the content settings.
  if (COMMON_URL.empty()) COMMON_URL = settings.timeServers;
  // The setting can only switch offline mode on; an object already marked offline stays so.
  if (settings.useDeviceClock) offline = true;
}

void WorldTimeAPI::OnEnable() {
  // The first attempt is made once, so enabling the object again does not repeat it. A duplicate
  // awaiting destruction is not the live instance and makes no request.
  if (Instance() != this || _enabledOnce) return;
  _enabledOnce = true;
  TryGetTime();
}

void WorldTimeAPI::OnDisable() {
  // Without a running attempt there is nothing to cut short, and a finished result must not be
  // overwritten by a failure.
  if (!_attemptRunning) return;
  StopRoutine(_fetchRoutine);
  FailAttempt("the time request was cut short (the clock object was deactivated)");
}

void WorldTimeAPI::OnDestroy() {
  // Only the holder clears the reference, so destroying a duplicate leaves the live clock in
  // place.
  if (LiveInstance().Get() == this) LiveInstance().Reset();
}
