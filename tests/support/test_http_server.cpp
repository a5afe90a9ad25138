// STUB: replaced by the test server.
#include "support/test_http_server.h"

namespace wktest {
struct TestHttpServer::State {};
TestHttpServer::TestHttpServer() : state_(new State) {}
TestHttpServer::~TestHttpServer() { delete state_; }
int TestHttpServer::port() const { return 0; }
std::string TestHttpServer::Url(const std::string& path) const { return "http://127.0.0.1:0" + path; }
void TestHttpServer::SetReply(const std::string&, Reply) {}
int TestHttpServer::RequestCount(const std::string&) const { return 0; }
TestHttpServer::Reply TestHttpServer::DateReply(const std::string& date) {
  Reply r;
  r.headers.push_back({"Date", date});
  return r;
}
TestHttpServer::Reply TestHttpServer::StatusReply(int status) {
  Reply r;
  r.status = status;
  return r;
}
TestHttpServer::Reply TestHttpServer::CloseReply() {
  Reply r;
  r.mode = Mode::Close;
  return r;
}
TestHttpServer::Reply TestHttpServer::HangReply() {
  Reply r;
  r.mode = Mode::Hang;
  return r;
}
}  // namespace wktest
