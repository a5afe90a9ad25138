// The trusted clock against time servers that connect and never answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/net/http.h"
#include "progression/clock_fixture.h"
#include "progression/world_time_api.h"
#include "support/test_http_server.h"
#include "support/test_world.h"

namespace {

using wktest::TestHttpServer;

// Keeps one address for each behaviour: two that accept the request and stay silent, and one that
// answers 503.
class WorldTimeFaultTest : public wktest::ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    // Kept short so that a hung request costs a third of a second. The "0.3 s" in the messages
    // expected below comes from this value.
    platform::Http::timeoutSeconds = 0.3;
    server.SetReply("/hang", TestHttpServer::HangReply());
    server.SetReply("/hang2", TestHttpServer::HangReply());
    server.SetReply("/down", TestHttpServer::StatusReply(503));
  }
  // Hides the base version, so the tests here all pass 100 as its second argument.
  bool Finish(WorldTimeAPI* api) { return ClockTest::Finish(api, 100); }

  TestHttpServer server;
};

TEST_F(WorldTimeFaultTest, ServersThatNeverAnswerEndTheAttemptWithTheirTimeOut) {
  wktest::LogCapture log;
  // The 503 sits between the two hanging servers, so the attempt has to continue after a time-out
  // and after an error status.
  WorldTimeAPI* api = MakeClock({server.Url("/hang"), server.Url("/down"), server.Url("/hang2")});
  ASSERT_TRUE(Finish(api)) << "the attempt must end, not wait forever";
  EXPECT_FALSE(api->IsTimeLoaded);
  EXPECT_FALSE(api->trusted);
  EXPECT_EQ(server.RequestCount("/hang"), 1);
  EXPECT_EQ(server.RequestCount("/hang2"), 1) << "every server is tried after a time-out";

  // The reasons are joined with "; " in the order the addresses were tried.
  const std::string expected = "no time server gave the time: " + server.Url("/hang") +
                               ": timed out after 0.3 s (no answer); " + server.Url("/down") + ": HTTP 503; " +
                               server.Url("/hang2") + ": timed out after 0.3 s (no answer)";
  EXPECT_EQ(api->lastError, expected);
  EXPECT_TRUE(log.ContainsError("Error: " + expected)) << ::testing::PrintToString(log.Errors());
  // The player gets one sentence without addresses. A time-out decides its wording even though
  // another server answered 503.
  EXPECT_EQ(api->FailureForPlayer(), "The time server did not answer within 0.3 s.");
}

TEST_F(WorldTimeFaultTest, WhatThePlayerIsToldFollowsTheAttempt) {
  WorldTimeAPI* api = MakeClock({server.Url("/down")});
  EXPECT_EQ(api->FailureForPlayer(), "") << "nothing while the attempt runs";
  ASSERT_TRUE(Finish(api));
  EXPECT_EQ(api->FailureForPlayer(), "Could not reach the time server.") << "no time-out, no limit named";
  EXPECT_EQ(api->lastError, "no time server gave the time: " + server.Url("/down") + ": HTTP 503");

  // A later attempt that finds the time clears what the last one reported.
  server.SetReply("/down", TestHttpServer::DateReply("Sun, 20 Dec 2026 03:38:31 GMT"));
  // Started by hand, because a failed attempt schedules no other.
  api->TryGetTime();
  ASSERT_TRUE(Finish(api));
  EXPECT_TRUE(api->IsTimeLoaded);
  // Both texts must be emptied, or the player would still be told of a failure after the clock has
  // synced.
  EXPECT_EQ(api->lastError, "");
  EXPECT_EQ(api->FailureForPlayer(), "");
}

}  // namespace
