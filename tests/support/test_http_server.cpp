/*
 * Blocking sockets served by one accept thread and a thread for each connection, with poll as the
 * place where they wait for input. A connection passes from AcceptLoop to Serve, which reads the
 * request head, then counts the target and copies its reply under the mutex, and answers, hangs or
 * closes with the lock released. The test's thread changes replies and reads counts through the
 * same mutex. To stop, the destructor writes to a pipe that the waiting threads also poll, then
 * joins the accept thread before the connection threads.
 */
#include "support/test_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace wktest {
namespace {

// Checked before each read, so a head can pass this limit by at most one 4096-byte buffer before
// the connection is dropped.
constexpr size_t kMaxRequestHead = 64 * 1024;

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL makes a send to a client that has gone return an error; without it the default
    // SIGPIPE would end the whole test process. send may take only part of the data, so the loop
    // goes on from `sent`.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

struct TestHttpServer::State {
  int listenFd = -1;
  int wakeRead = -1;  // readable once the server is stopping; every waiting thread polls it
  int wakeWrite = -1;
  int port = 0;
  std::thread acceptThread;

  mutable std::mutex mutex;
  std::map<std::string, Reply> replies;
  std::map<std::string, int> counts;
  std::vector<std::thread> connections;

  // Waits until `fd` is readable or the server stops; false when stopping.
  bool WaitReadable(int fd) const {
    for (;;) {
      pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
      int n = ::poll(fds, 2, -1);
      if (n < 0 && errno == EINTR) continue;
      // The wake pipe is looked at first, so a stop wins when both are ready. For `fd`, a hang-up
      // or error counts as readable too, and the recv or accept that follows reports it.
      if (n < 0 || fds[1].revents != 0) return false;
      if (fds[0].revents != 0) return true;
    }
  }

  void AcceptLoop() {
    for (;;) {
      if (!WaitReadable(listenFd)) return;
      int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex);
      // The lambda owns `fd` and closes it whichever way Serve returns. Finished threads stay in
      // the vector until the destructor joins them.
      connections.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  // Reads the request head; returns the request target ("/path?query"), or empty when the client
  // went away, sent something unreadable, or the server is stopping.
  std::string ReadTarget(int fd) const {
    std::string head;
    char buffer[4096];
    // The head can arrive in pieces, so the blank line is searched for in everything received so
    // far.
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (head.size() > kMaxRequestHead || !WaitReadable(fd)) return {};
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return {};
      head.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    size_t first = head.find(' ');
    // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4, "/a?x=1".
    size_t second = first == std::string::npos ? first : head.find(' ', first + 1);
    if (second == std::string::npos) return {};
    return head.substr(first + 1, second - first - 1);
  }

  void Serve(int fd) {
    std::string target = ReadTarget(fd);
    if (target.empty()) return;
    Reply reply;
    {
      std::lock_guard lock(mutex);
      // Counted before anything is sent, so a test that has its answer already finds the request
      // in RequestCount.
      ++counts[target];
      auto it = replies.find(target);
      if (it != replies.end())
        reply = it->second;
      else {
        reply = StatusReply(404);
        reply.body = "no reply set for " + target;
      }
    }
    switch (reply.mode) {
      case Mode::Close:
        return;
      case Mode::Hang: {
        // Holds the connection open without a byte until the client gives up or the server stops.
        char byte;
        // Bytes the client still sends are read and dropped; left unread, they would make poll
        // return at once each time.
        while (WaitReadable(fd)) {
          ssize_t n = ::recv(fd, &byte, 1, 0);
          if (n == 0 || (n < 0 && errno != EINTR)) return;
        }
        return;
      }
      case Mode::Answer:
        break;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    // Ending the sending side lets the client read the end of the stream right after the body.
    if (SendAll(fd, out)) ::shutdown(fd, SHUT_WR);
  }
};

TestHttpServer::TestHttpServer() : state_(new State) {
  State& s = *state_;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("TestHttpServer: pipe2 failed");
  s.wakeRead = pipeFds[0];
  s.wakeWrite = pipeFds[1];

  s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // a free port chosen by the system
  socklen_t len = sizeof addr;
  if (s.listenFd < 0 || ::bind(s.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(s.listenFd, 64) != 0 || ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // errno is saved before the close calls can change it. The destructor doesn't run when a
    // constructor throws, so the descriptors and the state are released here.
    int err = errno;
    if (s.listenFd >= 0) ::close(s.listenFd);
    ::close(s.wakeRead);
    ::close(s.wakeWrite);
    delete state_;
    throw std::runtime_error(std::string("TestHttpServer: cannot listen on 127.0.0.1: ") + std::strerror(err));
  }
  s.port = ntohs(addr.sin_port);
  // Started last, once the descriptors that the loop polls are set. Clients that connect before it
  // runs wait in the listen backlog.
  s.acceptThread = std::thread([&s] { s.AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  State& s = *state_;
  char byte = 1;
  // Nothing reads this byte, so the pipe stays readable and one write wakes every waiting thread,
  // hung connections included.
  while (::write(s.wakeWrite, &byte, 1) < 0 && errno == EINTR) {
  }
  s.acceptThread.join();  // no connection is added after this
  // Joined without the mutex: a connection may still need it in Serve, and holding it here would
  // deadlock.
  for (std::thread& t : s.connections) t.join();
  ::close(s.listenFd);
  ::close(s.wakeRead);
  ::close(s.wakeWrite);
  delete state_;
}

int TestHttpServer::port() const { return state_->port; }

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

// The path must equal the request target, query included: a reply for "/a" isn't used for
// "/a?x=1". A connection that has already copied the earlier reply still sends that one.
void TestHttpServer::SetReply(const std::string& path, Reply reply) {
  std::lock_guard lock(state_->mutex);
  state_->replies[path] = std::move(reply);
}

// Requests answered with the default 404 count as well; a path not yet requested gives 0.
int TestHttpServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->counts.find(path);
  return it == state_->counts.end() ? 0 : it->second;
}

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
