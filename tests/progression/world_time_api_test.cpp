/*
 * Checks a clock that takes its time from the Date header of a web server. The plain tests cover
 * header parsing and the conversion between time points and 100 ns tick counts. The fetch tests
 * script replies on a local HTTP server, build a clock with MakeClock and run it to the end of an
 * attempt with Finish, or through longer stretches with StepPumping. They then compare the flags,
 * the reading of Now and the number of requests each address received. Replies can be swapped
 * between attempts, which is how one address first succeeds and later fails.
 */
#include "progression/world_time_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>

#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/net/http.h"
#include "progression/clock_fixture.h"
#include "support/test_http_server.h"
#include "support/test_world.h"

namespace {

using namespace std::chrono;
using platform::LogType;
using wktest::TestHttpServer;
using TimePoint = WorldTimeAPI::TimePoint;

// The same moment as At(2026, 12, 20, 3, 38, 31), which the tests below spell out by hand, so the
// two must change together.
constexpr const char* kDate = "Sun, 20 Dec 2026 03:38:31 GMT";

// Builds a UTC time point by adding the time of day to midnight of the date. The sum is only as
// fine as seconds, so it is cast to the clock's own duration. Nothing is range-checked: an hour of
// 25 would roll into the next day.
TimePoint At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return time_point_cast<WorldTimeAPI::Clock::duration>(sys_days{year{y} / mo / d} + hours(h) + minutes(mi) +
                                                        seconds(s));
}

TEST(WorldTimeParse, ReadsTheDateAndTimeOfAHeader) {
  wktest::LogCapture log;
  EXPECT_EQ(WorldTimeAPI::ParseDateTime(kDate), At(2026, 12, 20, 3, 38, 31));
  EXPECT_TRUE(log.Contains("Parsed datetime: 2026-12-20 03:38:31", LogType::Log));
  // Month names in any case; a leap day; a leap second reads as the second before it.
  EXPECT_EQ(WorldTimeAPI::ParseDateTime("20 dEC 2026 00:00:00"), At(2026, 12, 20));
  EXPECT_EQ(WorldTimeAPI::ParseDateTime("Thu, 29 Feb 2024 23:59:59 GMT"), At(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(WorldTimeAPI::ParseDateTime("Wed, 31 Dec 2025 23:59:60 GMT"), At(2025, 12, 31, 23, 59, 59));
}

TEST(WorldTimeParse, MalformedHeadersGiveNoTime) {
  wktest::LogCapture log;
  // Range checks alone do not catch all of these. 29 Feb 2025 and 31 Apr 2026 have a day within 1
  // to 31 and need the calendar. Year 9999 is a real date, but a signed 64-bit count of
  // nanoseconds from 1970 runs out in 2262.
  for (const char* header : {"", "garbage", "32 Dec 2026 10:00:00", "20 Foo 2026 03:38:31", "20 Dec 2026 25:00:00",
                             "Sun, 20 Dec 2026 03:38", "Sun, 20 Dec 20", "29 Feb 2025 12:00:00", "31 Apr 2026 12:00:00",
                             "00 Dec 2026 12:00:00", "20 Dec 2026 12:60:00", "20 Dec 2026 12:00:61",
                             "20 Dec 0000 12:00:00", "20 Dec 9999 12:00:00", "03:38:31 only a time"}) {
    EXPECT_EQ(WorldTimeAPI::ParseDateTime(header), std::nullopt) << '"' << header << '"';
  }
  // The line is logged only for a time that was accepted, so a rejected header must not leave one
  // behind.
  EXPECT_FALSE(log.Contains("Parsed datetime", LogType::Log));
}

TEST(WorldTimeTicks, CountHundredNanosecondsFromYearOne) {
  // 719162 days from 0001-01-01 to 1970-01-01; 739969 to 2026-12-20.
  EXPECT_EQ(WorldTimeAPI::ToTicks(At(1970, 1, 1)), 719162LL * 864'000'000'000LL);
  // 739969 days times 864,000,000,000 ticks a day.
  EXPECT_EQ(WorldTimeAPI::ToTicks(At(2026, 12, 20)), 639'333'216'000'000'000LL);
  // 1,234,500 ns is exactly 12,345 ticks, so the round trip loses nothing. A remainder below 100
  // ns could not survive it.
  const TimePoint precise = At(2026, 12, 20, 3, 38, 31) + nanoseconds(1234500);
  EXPECT_EQ(WorldTimeAPI::FromTicks(WorldTimeAPI::ToTicks(precise)), precise);
  // Before 1970 the offset from the Unix epoch is negative while the tick count is still positive,
  // so this covers the sign change in both directions.
  EXPECT_EQ(WorldTimeAPI::FromTicks(WorldTimeAPI::ToTicks(At(1969, 7, 20, 20, 17))), At(1969, 7, 20, 20, 17));
  // Counts a TimePoint cannot hold are refused (or clamped), never overflowed.
  EXPECT_EQ(WorldTimeAPI::TryFromTicks(LLONG_MAX), std::nullopt);
  // Five ticks before year one, far earlier than a nanosecond time point can reach.
  EXPECT_EQ(WorldTimeAPI::TryFromTicks(-5), std::nullopt);
  // Unlike TryFromTicks, FromTicks has no way to report failure, so it goes to the nearest end of
  // the range.
  EXPECT_EQ(WorldTimeAPI::FromTicks(LLONG_MAX), TimePoint::max());
  EXPECT_EQ(WorldTimeAPI::FromTicks(LLONG_MIN), TimePoint::min());
}

// Adds a scripted server and a log capture to the clock fixture. GoogleTest builds a new fixture
// for each test, so replies, request counts and captured messages do not carry over.
class WorldTimeFetchTest : public wktest::ClockTest {
 protected:
  // Whole frames over `seconds`, letting answers in as they come.
  void StepPumping(double seconds) {
    // The end is measured on the stepped clock. The last frame may run past it by part of a step,
    // hence the world.step tolerance where readings are compared.
    const double end = platform::Time::realtimeSinceStartup + seconds;
    while (platform::Time::realtimeSinceStartup < end) {
      // Stepped time does not wait for the server, so each frame first gives transfers a chance to
      // arrive. Without this a whole minute could be stepped before one answer was in.
      platform::Http::WaitForTransfers(5);
      world.StepFrame();
    }
  }

  TestHttpServer server;
  wktest::LogCapture log;
};

TEST_F(WorldTimeFetchTest, AFailingAddressIsSkippedAndTheNextOneGivesTheTime) {
  struct Case {
    const char* bad;
    TestHttpServer::Reply first;
  };
  for (const Case& c : {Case{"/status-500", TestHttpServer::StatusReply(500)},
                        Case{"/closed-without-an-answer", TestHttpServer::CloseReply()}}) {
    SCOPED_TRACE(c.bad);
    // The server is shared by both passes, so each case uses its own pair of paths. Otherwise the
    // second pass would find the first pass's requests in its counts.
    const std::string bad = c.bad, good = bad + "-then-good";
    server.SetReply(bad, c.first);
    server.SetReply(good, TestHttpServer::DateReply(kDate));
    // The log is shared too. Old lines would satisfy the checks below even if this pass logged
    // nothing.
    log.messages.clear();
    WorldTimeAPI* api = MakeClock({server.Url(bad), server.Url(good)});
    EXPECT_FALSE(api->IsTryFinished);
    ASSERT_TRUE(Finish(api));
    EXPECT_TRUE(api->IsTimeLoaded);
    EXPECT_TRUE(api->trusted);
    EXPECT_EQ(api->_currentDateTime, At(2026, 12, 20, 3, 38, 31));
    // Exact equality holds because no frame is stepped between the end of the attempt and this
    // check. For the same reason Now still equals the header's time.
    EXPECT_EQ(api->momentOfLastSync, platform::Time::realtimeSinceStartup);
    EXPECT_EQ(WorldTimeAPI::Now(), At(2026, 12, 20, 3, 38, 31));
    EXPECT_EQ(server.RequestCount(bad), 1);
    EXPECT_EQ(server.RequestCount(good), 1);
    EXPECT_TRUE(log.Contains("Trying to get time", LogType::Log));
    EXPECT_TRUE(log.Contains("getting real datetime...", LogType::Log));
    EXPECT_TRUE(log.Contains("Success: " + server.Url(good) + " // " + kDate, LogType::Log));
    EXPECT_TRUE(log.Contains("netTime value is : " + std::string(kDate), LogType::Log));
    EXPECT_TRUE(log.Contains("Success.", LogType::Log));
    bool failureLogged = false;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with "Error: ".
    for (const auto& m : log.messages) failureLogged |= m.message.rfind("Error: ", 0) == 0;
    EXPECT_TRUE(failureLogged);
    // The clock must be gone before the next pass, because a second clock beside a living one
    // destroys itself. The frame lets the destruction take effect.
    platform::Destroy(api->gameObject());
    world.StepFrame();
    EXPECT_EQ(WorldTimeAPI::Instance(), nullptr);
  }
}

// The reply itself succeeds here and only its Date header is unusable, so the step to the next
// address has to depend on the parse as well as on the transfer.
TEST_F(WorldTimeFetchTest, AnUnreadableDateHeaderCountsAsAFailedAttempt) {
  server.SetReply("/garbled", TestHttpServer::DateReply("garbage"));
  server.SetReply("/good", TestHttpServer::DateReply(kDate));
  WorldTimeAPI* api = MakeClock({server.Url("/garbled"), server.Url("/good")});
  ASSERT_TRUE(Finish(api));
  EXPECT_TRUE(api->IsTimeLoaded);
  EXPECT_EQ(api->_currentDateTime, At(2026, 12, 20, 3, 38, 31));
  EXPECT_EQ(server.RequestCount("/good"), 1);
  // Logged as that address failing (a warning: the attempt as a whole went on and succeeded).
  const bool named = std::any_of(log.messages.begin(), log.messages.end(), [&](const platform::LogMessage& m) {
    // One warning must carry both the address and the quoted header text, so that the log alone
    // tells which server sent what.
    return m.type == platform::LogType::Warning && m.message.find(server.Url("/garbled")) != std::string::npos &&
           m.message.find("\"garbage\"") != std::string::npos;
  });
  EXPECT_TRUE(named);
}

// Three different failures in a row: an error status, a closed connection and a date with no time
// of day.
TEST_F(WorldTimeFetchTest, WhenEveryAddressFailsTheClockKeepsCountingFromTheDevice) {
  server.SetReply("/a", TestHttpServer::StatusReply(503));
  server.SetReply("/b", TestHttpServer::CloseReply());
  server.SetReply("/c", TestHttpServer::DateReply("Sun, 20 Dec 2026"));
  // Taken before the clock exists, so it is a lower bound for the device reading. The 30 s above
  // it leaves room for the attempt to run.
  const TimePoint before = WorldTimeAPI::Clock::now();
  WorldTimeAPI* api = MakeClock({server.Url("/a"), server.Url("/b"), server.Url("/c")});
  ASSERT_TRUE(Finish(api));
  EXPECT_FALSE(api->IsTimeLoaded);
  EXPECT_FALSE(api->trusted);
  EXPECT_FALSE(log.Contains("Success.", LogType::Log));
  EXPECT_EQ(server.RequestCount("/c"), 1);

  // The device's reading (UTC) at start, advanced by the real time stepped since.
  const TimePoint first = WorldTimeAPI::Now();
  EXPECT_GE(first, before);
  EXPECT_LT(first - before, seconds(30));
  // Ninety seconds goes beyond the sixty after which a synced clock tries again.
  world.Step(90);
  EXPECT_NEAR(duration<double>(WorldTimeAPI::Now() - first).count(), 90.0, world.step);
  // A failed attempt schedules no other.
  EXPECT_EQ(server.RequestCount("/a"), 1);
}

TEST_F(WorldTimeFetchTest, ASyncedClockAdvancesWithRealTimeAndResyncsEveryMinute) {
  server.SetReply("/good", TestHttpServer::DateReply(kDate));
  WorldTimeAPI* api = MakeClock({server.Url("/good")});
  ASSERT_TRUE(Finish(api));
  const TimePoint synced = At(2026, 12, 20, 3, 38, 31);
  EXPECT_EQ(server.RequestCount("/good"), 1);

  // Half the resync interval: the time must move on while the request count stays at one.
  StepPumping(30);
  EXPECT_NEAR(duration<double>(WorldTimeAPI::Now() - synced).count(), 30.0, world.step);
  EXPECT_DOUBLE_EQ(api->SecondsSinceLastSync(), platform::Time::realtimeSinceStartup - api->momentOfLastSync);
  EXPECT_EQ(server.RequestCount("/good"), 1);

  // Sixty seconds of real time after the sync, the next attempt reads the header again.
  server.SetReply("/good", TestHttpServer::DateReply("Sun, 20 Dec 2026 04:00:00 GMT"));
  // Together with the 30 s above this makes 61 s since the sync, just past the minute.
  StepPumping(31);
  // The second attempt may still be under way when the stepping stops.
  EXPECT_TRUE(Finish(api));
  EXPECT_EQ(server.RequestCount("/good"), 2);
  EXPECT_TRUE(api->IsTimeLoaded);
  // The new header replaces the reading. Counting on from the first sync would give about
  // 03:39:32.
  EXPECT_EQ(api->_currentDateTime, At(2026, 12, 20, 4, 0, 0));
  // The interval starts again at the second sync, so a further 61 s brings the third request.
  StepPumping(61);
  EXPECT_EQ(server.RequestCount("/good"), 3);
}

TEST_F(WorldTimeFetchTest, AFailedResyncKeepsThePreviousSync) {
  server.SetReply("/good", TestHttpServer::DateReply(kDate));
  WorldTimeAPI* api = MakeClock({server.Url("/good")});
  ASSERT_TRUE(Finish(api));
  server.SetReply("/good", TestHttpServer::StatusReply(500));
  StepPumping(61);
  ASSERT_TRUE(Finish(api));
  EXPECT_EQ(server.RequestCount("/good"), 2);
  // The flag describes the latest attempt, not whether the clock has a synced time to count from.
  EXPECT_FALSE(api->IsTimeLoaded);
  // Now is still the first header's time plus the time since momentOfLastSync. The failed attempt
  // must leave both parts alone, since changing just one would make the clock jump.
  EXPECT_NEAR(duration<double>(WorldTimeAPI::Now() - At(2026, 12, 20, 3, 38, 31)).count(),
              platform::Time::realtimeSinceStartup - api->momentOfLastSync, 1e-6);
  EXPECT_GT(api->SecondsSinceLastSync(), 60);
}

TEST_F(WorldTimeFetchTest, OfflineTrustsTheDeviceClockAtOnce) {
  server.SetReply("/good", TestHttpServer::DateReply(kDate));
  // Set before MakeClock, because the attempt is already over when MakeClock returns.
  WorldTimeAPI::offline = true;
  const TimePoint before = WorldTimeAPI::Clock::now();
  WorldTimeAPI* api = MakeClock({server.Url("/good")});
  EXPECT_TRUE(api->IsTryFinished);
  EXPECT_TRUE(api->IsTimeLoaded);
  // Loaded but not trusted: there is a time to show, but no server confirmed it.
  EXPECT_FALSE(api->trusted);
  EXPECT_GE(api->_currentDateTime, before);
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
  // Long enough to pass the resync interval, so the zero below covers a later attempt as well as
  // the first.
  StepPumping(70);
  EXPECT_EQ(server.RequestCount("/good"), 0);
}

TEST_F(WorldTimeFetchTest, TheDeviceClockSettingMeansOffline) {
  auto content = std::make_unique<ContentDatabase>();
  content->settings.useDeviceClock = true;
  content->settings.timeServers = {server.Url("/good")};
  // Ownership passes to the database's instance, and content is null afterwards. It has to be in
  // place before the clock is made, since the clock reads its settings from there.
  ContentDatabase::SetInstance(std::move(content));
  // With an empty list here, the addresses come from the content settings.
  WorldTimeAPI* api = MakeClock({});
  EXPECT_EQ(api->COMMON_URL, std::vector<std::string>{server.Url("/good")});
  EXPECT_TRUE(WorldTimeAPI::offline);
  EXPECT_TRUE(api->IsTryFinished);
  EXPECT_TRUE(api->IsTimeLoaded);
}

// With nothing to wait for, the attempt is finished before MakeClock returns, and no frame is
// needed.
TEST_F(WorldTimeFetchTest, NoAddressEndsTheAttemptAtOnceAsFailed) {
  WorldTimeAPI* api = MakeClock({});
  EXPECT_TRUE(api->IsTryFinished);
  EXPECT_FALSE(api->IsTimeLoaded);
  EXPECT_TRUE(log.ContainsError("Error: no time server is configured"));
}

TEST_F(WorldTimeFetchTest, ASecondClockDestroysItselfAndNowReadsTheFirst) {
  server.SetReply("/good", TestHttpServer::DateReply(kDate));
  WorldTimeAPI* api = MakeClock({server.Url("/good")});
  ASSERT_TRUE(Finish(api));
  // A Ref tests false once its object is destroyed, so it can be checked after the frame, when a
  // raw pointer would dangle.
  platform::Ref<WorldTimeAPI> second = MakeClock({});
  world.StepFrame();
  EXPECT_EQ(WorldTimeAPI::Instance(), api);
  EXPECT_FALSE(second);
  // The second clock has no address. Had it started an attempt before going away, this error would
  // be in the log.
  EXPECT_FALSE(log.ContainsError("Error: no time server is configured"));
  EXPECT_NEAR(duration<double>(WorldTimeAPI::Now() - At(2026, 12, 20, 3, 38, 31)).count(), api->SecondsSinceLastSync(),
              1e-6);
}

}  // namespace
