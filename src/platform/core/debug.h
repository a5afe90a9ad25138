#pragma once
// The engine log. Messages go to stderr (unless muted) and to every registered listener.
// Safe to call from any thread; listeners are called on the logging thread, so a listener that
// touches scene state must hand the message over to the main thread itself.
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace platform {

enum class LogType { Log, Warning, Error, Exception, Assert };

struct LogMessage {
  LogType type = LogType::Log;
  std::string message;
  std::string stackTrace;  // "file:line (function)" of the caller
};

class Debug {
 public:
  using Listener = std::function<void(const LogMessage&)>;

  static void Log(std::string_view message, std::source_location where = std::source_location::current());
  static void LogWarning(std::string_view message, std::source_location where = std::source_location::current());
  static void LogError(std::string_view message, std::source_location where = std::source_location::current());
  static void LogException(std::string_view message, std::source_location where = std::source_location::current());
  static void Write(LogType type, std::string_view message, std::source_location where);

  // Returns a token for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int token);
  // Tests and headless tools silence stderr while keeping the listeners.
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();
};

}  // namespace platform
