/*
 * Runs the clock check against a local server whose paths answer with an error status, an
 * unreadable date or a good date. The good address stands last, so a success shows that the check
 * goes on past both kinds of failure. Without it the check must return 1, print no time and
 * explain itself on the error stream.
 */
#include "app/clock_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_http_server.h"

namespace wktest {
namespace {

TEST(ClockCommandTest, TheFirstReadableDateWinsAndNoAnswerFails) {
  TestHttpServer server;
  server.SetReply("/down", TestHttpServer::StatusReply(503));
  server.SetReply("/garbage", TestHttpServer::DateReply("tomorrow, probably"));
  server.SetReply("/time", TestHttpServer::DateReply("Sun, 20 Dec 2026 03:38:31 GMT"));

  std::ostringstream out, err;
  EXPECT_EQ(wardkeep::RunClockCheck(out, err, {server.Url("/down"), server.Url("/garbage"), server.Url("/time")}, 2), 0)
      << err.str();
  EXPECT_EQ(out.str(), "Time from " + server.Url("/time") + ": 2026-12-20 03:38:31 UTC\n");

  std::ostringstream out2, err2;
  EXPECT_EQ(wardkeep::RunClockCheck(out2, err2, {server.Url("/down"), server.Url("/garbage")}, 2), 1);
  EXPECT_EQ(out2.str(), "");
  // Both causes must be named, not just the last one, and the unreadable date is quoted as it was
  // received.
  EXPECT_NE(err2.str().find("HTTP 503"), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("tomorrow, probably"), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("no time server answered"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace wktest
