/*
 * Drives the HTTP client against a local test server and bare loopback sockets. Http::Get starts a
 * request, WaitForTransfers waits for the transfer to end, and the callback runs only when a frame
 * or DeliverAnswers hands the answer over. The tests fix that order and how each outcome maps to a
 * result, a status and an error text. Http is static state, so time limits and undelivered
 * requests carry over from one test to the next unless they are reset.
 */
#include "platform/net/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/application.h"
#include "platform/storage/prefs.h"
#include "support/test_http_server.h"
#include "support/test_world.h"

namespace {

using platform::Http;
using platform::HttpResponse;
using wktest::TestHttpServer;
using Result = HttpResponse::Result;

class HttpTest : public ::testing::Test {
 protected:
  // The limit is static and some tests change it, so it is set before each test and put back
  // afterwards.
  void SetUp() override { Http::timeoutSeconds = 5.0; }
  void TearDown() override { Http::timeoutSeconds = 10.0; }

  // Starts a request, waits for its transfer and delivers it through a frame.
  HttpResponse Fetch(const std::string& url) {
    // The callback writes to this local by reference, so it has to run before Fetch returns; the
    // wait and the frame below are there for that.
    std::optional<HttpResponse> got;
    Http::Get(url, [&got](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(Http::WaitForTransfers(5));
    world.StepFrame();
    EXPECT_TRUE(got.has_value()) << url;
    // Without an answer the caller gets a default response, so its checks can go on instead of
    // reading an empty optional.
    return got.value_or(HttpResponse{});
  }

  wktest::TestWorld world;
  TestHttpServer server;
};

// A port nothing listens on: bound once to get a free number, then released.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still zero, which asks the system to pick a free one. getsockname then
  // writes the chosen number back into addr.
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST_F(HttpTest, AnswerCarriesStatusHeadersAndBody) {
  TestHttpServer::Reply reply = TestHttpServer::DateReply("Sun, 20 Dec 2026 03:38:31 GMT");
  // The spaces at both ends must go while the one inside stays, giving "padded value".
  reply.headers.push_back({"X-Custom-Name", "  padded value  "});
  reply.body = "hello";
  server.SetReply("/time", reply);

  HttpResponse r = Fetch(server.Url("/time"));
  EXPECT_EQ(r.result, Result::Success);
  EXPECT_TRUE(r.succeeded());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.url, server.Url("/time"));
  EXPECT_EQ(r.body, "hello");
  ASSERT_NE(r.Header("date"), nullptr);
  EXPECT_EQ(*r.Header("date"), "Sun, 20 Dec 2026 03:38:31 GMT");
  // Lookup through Header ignores case. The map itself is keyed in lower case, so direct access to
  // headers needs the lower-case name.
  ASSERT_NE(r.Header("DATE"), nullptr);
  EXPECT_EQ(*r.Header("DATE"), *r.Header("date"));
  EXPECT_TRUE(r.headers.count("x-custom-name"));  // stored lower case
  EXPECT_EQ(*r.Header("X-Custom-Name"), "padded value");
  EXPECT_EQ(r.Header("missing"), nullptr);
  EXPECT_EQ(server.RequestCount("/time"), 1);
}

TEST_F(HttpTest, ErrorStatusesAreProtocolErrors) {
  server.SetReply("/e500", TestHttpServer::StatusReply(500));
  // No reply is set for /unset, so the server answers it with 404. The error text is built from
  // the status, as in "HTTP 500".
  for (const auto& [path, status] : std::vector<std::pair<std::string, long>>{{"/e500", 500}, {"/unset", 404}}) {
    HttpResponse r = Fetch(server.Url(path));
    EXPECT_EQ(r.result, Result::ProtocolError) << path;
    EXPECT_EQ(r.status, status) << path;
    EXPECT_EQ(r.error, "HTTP " + std::to_string(status)) << path;
    EXPECT_FALSE(r.succeeded());
  }
}

TEST_F(HttpTest, RedirectIsAnAnswerNotFollowed) {
  TestHttpServer::Reply moved = TestHttpServer::StatusReply(302);
  moved.headers.push_back({"Location", "/target"});
  server.SetReply("/moved", moved);
  server.SetReply("/target", TestHttpServer::DateReply("x"));

  // A 302 counts as success, so a caller has to read the status and Location itself. The zero
  // count for /target shows that no second request went out.
  HttpResponse r = Fetch(server.Url("/moved"));
  EXPECT_EQ(r.result, Result::Success);
  EXPECT_EQ(r.status, 302);
  ASSERT_NE(r.Header("location"), nullptr);
  EXPECT_EQ(*r.Header("location"), "/target");
  EXPECT_EQ(server.RequestCount("/target"), 0);
}

TEST_F(HttpTest, NoAnswerIsAConnectionError) {
  server.SetReply("/close", TestHttpServer::CloseReply());
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";

  HttpResponse refused = Fetch(refusedUrl);
  EXPECT_EQ(refused.result, Result::ConnectionError);
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error.find("connect"), std::string::npos) << refused.error;

  // Here the connection is made and the server sees the request, then drops it without an answer.
  // The status stays 0, as in the refused case, and the count of 1 shows that the request was not
  // repeated.
  HttpResponse closed = Fetch(server.Url("/close"));
  EXPECT_EQ(closed.result, Result::ConnectionError);
  EXPECT_EQ(closed.status, 0);
  EXPECT_FALSE(closed.error.empty());
  EXPECT_EQ(server.RequestCount("/close"), 1);
}

TEST_F(HttpTest, HungServerTimesOutWithTheLimitInTheMessage) {
  server.SetReply("/hang", TestHttpServer::HangReply());
  // A listener that never accepts: the connection is made (by the system) and then nothing comes.
  int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(silent, 4), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const std::string neverAccepted = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  // Short enough to keep the two waits brief and far below the 5 s that Fetch allows. The same
  // number must appear in the error text.
  Http::timeoutSeconds = 0.3;
  for (const std::string& url : {server.Url("/hang"), neverAccepted}) {
    HttpResponse r = Fetch(url);
    EXPECT_EQ(r.result, Result::ConnectionError) << url;
    EXPECT_TRUE(r.timedOut) << url;
    EXPECT_EQ(r.status, 0) << url;
    EXPECT_EQ(r.error, "timed out after 0.3 s (no answer)") << url;
  }
  ::close(silent);

  HttpResponse refused = Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  EXPECT_FALSE(refused.timedOut) << "a refusal is no time-out";
}

TEST_F(HttpTest, AddressWithoutSchemeIsFetchedOverHttp) {
  server.SetReply("/x", TestHttpServer::DateReply("today"));
  // The colon before the port must not be taken for the end of a scheme.
  HttpResponse r = Fetch("127.0.0.1:" + std::to_string(server.port()) + "/x");
  EXPECT_EQ(r.result, Result::Success) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(server.RequestCount("/x"), 1);
}

TEST_F(HttpTest, OtherSchemesAreRefused) {
  const std::string port = std::to_string(server.port());
  // The ftp and gopher addresses use the port of the running server, so a failed connection cannot
  // be the reason for the error; the text has to say that the scheme is not supported.
  for (const std::string& url :
       std::vector<std::string>{"file:///etc/passwd", "ftp://127.0.0.1:" + port + "/x", "gopher://127.0.0.1:" + port}) {
    HttpResponse r = Fetch(url);
    EXPECT_EQ(r.result, Result::ConnectionError) << url;
    EXPECT_EQ(r.body, "") << url;
    EXPECT_NE(r.error.find("not supported"), std::string::npos) << url << ": " << r.error;
  }
}

TEST_F(HttpTest, OversizedBodyIsAnErrorNotACutBody) {
  TestHttpServer::Reply big;
  // One byte over the limit is the smallest body that must fail. The caller gets an empty body
  // rather than the part that would have fitted.
  big.body.assign(Http::kMaxBodyBytes + 1, 'a');
  server.SetReply("/big", big);
  HttpResponse r = Fetch(server.Url("/big"));
  EXPECT_EQ(r.result, Result::ConnectionError);
  EXPECT_EQ(r.body, "");
  EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

TEST_F(HttpTest, CallbackRunsOnTheMainThreadAtALaterFrameOnly) {
  server.SetReply("/a", TestHttpServer::DateReply("a"));
  server.SetReply("/b", TestHttpServer::DateReply("b"));
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> order;
  std::thread::id ranOn;

  // The first callback starts the next request, as a retry loop does.
  Http::Get(server.Url("/a"), [&](const HttpResponse& r) {
    // Noted here and compared with the main thread after the frame.
    ranOn = std::this_thread::get_id();
    order.push_back(*r.Header("date"));
    // Started while answers are being delivered. It has to wait for a later delivery, so the frame
    // that runs the first callback leaves order at "a" with one request pending.
    Http::Get(server.Url("/b"), [&](const HttpResponse& r2) { order.push_back(*r2.Header("date")); });
  });
  EXPECT_TRUE(order.empty());  // not inside Get
  // A request counts as pending until its callback has run, so the end of its transfer does not
  // lower the number.
  EXPECT_EQ(Http::Pending(), 1);
  ASSERT_TRUE(Http::WaitForTransfers(5));
  EXPECT_TRUE(order.empty());  // finished, but not delivered before a frame
  EXPECT_EQ(Http::Pending(), 1);

  world.StepFrame();
  EXPECT_EQ(order, std::vector<std::string>{"a"});
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(Http::Pending(), 1);  // the chained request

  ASSERT_TRUE(Http::WaitForTransfers(5));
  Http::DeliverAnswers();  // a program without a frame loop
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Http::Pending(), 0);
}

TEST_F(HttpTest, ShutdownAbandonsRunningRequests) {
  server.SetReply("/hang", TestHttpServer::HangReply());
  server.SetReply("/ok", TestHttpServer::DateReply("ok"));
  // Zero means no limit, so the hanging request cannot end by timing out during the test.
  Http::timeoutSeconds = 0;  // only Shutdown can end it
  bool abandonedRan = false;
  Http::Get(server.Url("/hang"), [&](const HttpResponse&) { abandonedRan = true; });
  // This transfer may already be over when Shutdown comes, so an answer that has arrived but was
  // not delivered must be dropped too.
  Http::Get(server.Url("/ok"), [&](const HttpResponse&) { abandonedRan = true; });
  ASSERT_EQ(Http::Pending(), 2);

  platform::Application::Shutdown();
  EXPECT_EQ(Http::Pending(), 0);
  // A wait of zero seconds returns true only if no transfer is left running.
  EXPECT_TRUE(Http::WaitForTransfers(0));

  // The next run sees only its own answers.
  platform::Application::Initialize("TestScene");
  platform::Prefs::OpenInMemory();
  Http::timeoutSeconds = 5;
  std::optional<HttpResponse> fresh;
  Http::Get(server.Url("/ok"), [&](const HttpResponse& r) { fresh = r; });
  ASSERT_TRUE(Http::WaitForTransfers(5));
  // Three frames and a direct delivery give a leftover answer several chances to show up, and
  // abandonedRan must still be false afterwards.
  world.StepFrames(3);
  Http::DeliverAnswers();
  EXPECT_FALSE(abandonedRan);
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->status, 200);
  EXPECT_EQ(Http::Pending(), 0);
}

}  // namespace
