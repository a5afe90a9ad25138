#pragma once
// TestHttpServer: a small HTTP/1.1 server on 127.0.0.1 for tests of the HTTP client and the
// trusted clock. It listens on a free port from construction to destruction, serves one request
// per connection on its own thread, and answers each path as the test set it: a status with
// chosen headers (a "date" header, say), a connection closed without an answer, or no answer at
// all (the connection hangs until the server is destroyed). Paths without a reply get 404.
#include <string>
#include <utility>
#include <vector>

namespace wktest {

class TestHttpServer {
 public:
  enum class Mode { Answer, Close, Hang };
  struct Reply {
    Mode mode = Mode::Answer;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
  };

  TestHttpServer();
  ~TestHttpServer();  // stops listening and releases hung connections
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "/") const;
  // The reply for requests to `path` (from then on).
  void SetReply(const std::string& path, Reply reply);
  // Requests received for `path` so far.
  int RequestCount(const std::string& path) const;

  // 200 with the header "Date: <date>".
  static Reply DateReply(const std::string& date);
  static Reply StatusReply(int status);
  static Reply CloseReply();
  static Reply HangReply();

 private:
  struct State;
  State* state_;
};

}  // namespace wktest
