/*
 * Sends each log message to stderr, if enabled, and then to the registered listeners on the
 * calling thread. The four logging calls differ only in the type they pass to Write. Listeners sit
 * in an immutable shared list: adding or removing one publishes a new copy under a mutex, while
 * Write takes a snapshot and calls from that.
 */
#include "platform/core/debug.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct ListenerEntry {
  int token;
  Debug::Listener fn;
};
using ListenerList = std::vector<ListenerEntry>;

std::mutex& ListMutex() {
  static std::mutex m;
  return m;
}
// Replaced as a whole on change, so a listener may add or remove listeners while being called.
std::shared_ptr<const ListenerList>& Listeners() {
  static std::shared_ptr<const ListenerList> list = std::make_shared<ListenerList>();
  return list;
}
std::atomic<int> g_nextToken{1};
std::atomic<bool> g_stderr{true};
std::mutex g_stderrMutex;

const char* TypeName(LogType t) {
  switch (t) {
    case LogType::Log: return "";
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    case LogType::Exception: return "exception: ";
    case LogType::Assert: return "assert: ";
  }
  return "";
}

}  // namespace

void Debug::Log(std::string_view m, std::source_location w) { Write(LogType::Log, m, w); }
void Debug::LogWarning(std::string_view m, std::source_location w) { Write(LogType::Warning, m, w); }
void Debug::LogError(std::string_view m, std::source_location w) { Write(LogType::Error, m, w); }
void Debug::LogException(std::string_view m, std::source_location w) { Write(LogType::Exception, m, w); }

void Debug::Write(LogType type, std::string_view message, std::source_location where) {
  LogMessage msg{type, std::string(message),
                 std::string(where.file_name()) + ":" + std::to_string(where.line()) + " (" +
                     where.function_name() + ")"};
  if (g_stderr.load(std::memory_order_relaxed)) {
    // Keeps lines from different threads whole. The source place goes to listeners only: an error
    // "x" prints as "error: x".
    std::lock_guard lock(g_stderrMutex);
    std::fprintf(stderr, "%s%s\n", TypeName(type), msg.message.c_str());
  }
  std::shared_ptr<const ListenerList> list;
  {
    std::lock_guard lock(ListMutex());
    list = Listeners();
  }
  // Runs with neither mutex held, so a listener may itself log. One removed after the snapshot was
  // taken can still receive this message.
  for (const auto& e : *list) e.fn(msg);
}

int Debug::AddListener(Listener listener) {
  int token = g_nextToken++;
  std::lock_guard lock(ListMutex());
  // Copied under the lock, so two threads adding at once cannot lose each other's entry.
  auto next = std::make_shared<ListenerList>(*Listeners());
  next->push_back({token, std::move(listener)});
  Listeners() = std::move(next);
  return token;
}

void Debug::RemoveListener(int token) {
  std::lock_guard lock(ListMutex());
  auto next = std::make_shared<ListenerList>(*Listeners());
  // An unknown token matches nothing and leaves the same entries.
  std::erase_if(*next, [token](const ListenerEntry& e) { return e.token == token; });
  Listeners() = std::move(next);
}

void Debug::SetStderrEnabled(bool enabled) { g_stderr = enabled; }
bool Debug::StderrEnabled() { return g_stderr; }

}  // namespace platform
