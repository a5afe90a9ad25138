#pragma once
// Http: asynchronous GET requests. The transfer runs off the main thread; its answer is handed to
// the callback on the main thread, at the start of a later frame (or by DeliverAnswers for a
// program without a frame loop). A request never blocks a frame.
//
// Only http:// and https:// are spoken; an address written without a scheme ("1.1.1.1") is
// fetched over http://. Redirects are not followed: a redirect is an answer with its own headers.
// Application::Shutdown abandons requests still running: their callbacks never run.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

struct HttpResponse {
  // ConnectionError: no answer (refused, unreachable, name not found, timed out, bad address).
  // ProtocolError: an answer with a status of 400 or more.
  enum class Result { Success, ConnectionError, ProtocolError };

  std::string url;
  Result result = Result::ConnectionError;
  std::string error;  // empty on success
  // The whole-request limit (Http::timeoutSeconds) ran out before the answer was in; `error`
  // then says "timed out after N s".
  bool timedOut = false;
  long status = 0;  // the HTTP status; 0 without an answer
  // Header names in lower case; a repeated header keeps its last value.
  std::map<std::string, std::string> headers;
  std::string body;

  bool succeeded() const { return result == Result::Success; }
  // The header's value, by case-insensitive name; null when absent.
  const std::string* Header(std::string_view name) const;
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Whole-request limit in seconds (connect included); a request that takes longer ends with a
  // ConnectionError saying it timed out. 0 = no limit.
  static inline double timeoutSeconds = 10.0;

  // Starts the request; `callback` runs on the main thread once the answer is in.
  static void Get(const std::string& url, Callback callback);

  // Requests started and not yet handed to their callbacks.
  static int Pending();
  // Blocks until every running transfer has finished (its answer queued, not yet delivered) or
  // `maxSeconds` have passed; true when none is still running. For tests and tools.
  static bool WaitForTransfers(double maxSeconds);
  // Hands every queued answer to its callback now, in the order the transfers finished.
  static void DeliverAnswers();

  // Drops every request started so far: its callback never runs and its transfer is stopped.
  // Application::Shutdown calls it.
  static void AbandonAll();

  // Bodies larger than this end the request with a ConnectionError instead of being cut short.
  static constexpr size_t kMaxBodyBytes = 1024 * 1024;
};

}  // namespace platform
