#pragma once
// Velmo::Console: the developer console, window 0 of the debug panel. It captures every log
// message of the game (from any thread; rows are made on the main thread) into striped rows with
// type icons and source locations, filters logs / warnings / errors, shows a row's trace in an
// overlay and runs typed commands ("ls", "sum", "ggv" built in).
//
// Threads: the log listener only queues the message under a mutex; Update (main thread) turns the
// queue into rows, so no scene object is touched from another thread. While the console window is
// closed its Update does not run and messages wait in the queue; both the queue and the rows keep
// only the last kMaxRows messages, so a long session does not grow without bound.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "devtools/console/command.h"
#include "platform/core/debug.h"
#include "platform/core/prefab.h"
#include "toolkit/cached_references.h"

namespace platform {
class InputField;
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace Velmo {

class LogElement;
class TraceLog;
class ErrorNotification;

class Console : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr size_t kMaxRows = 500;

  static inline Console* instance = nullptr;

  std::string highlightColor = "#FFB347";
  std::string errorColor = "#FF5555";

  platform::RectTransform* viewport = nullptr;  // parent of the rows
  platform::Prefab logElementObj;               // one row; its root holds a LogElement
  platform::ScrollRect* scrollRect = nullptr;   // the rows' scroll view, when there is one
  TraceLog* traceLog = nullptr;
  ErrorNotification* errorNotification = nullptr;

  std::vector<Command> commands;
  bool showingLogs = true;
  bool showingWarnings = true;
  bool showingErrors = true;
  bool showLogBackground = false;  // flips per row: every second row is striped
  std::vector<LogElement*> elements;

  Console();
  ~Console() override;

  // Called by the debug panel when it is made: becomes the instance, registers the built-in
  // commands and the "ggv" values, and starts listening to the log.
  void Initialize();
  // Appends to the instance's commands (logs an error when there is no console).
  static void AddCommand(Command command);
  // The command line's submit: splits the input at spaces, clears it, runs the command.
  void SendCommand(platform::InputField& inputField);
  // The same for a text (tests and tools).
  void SendCommand(const std::string& input);

  // The log listener: safe from any thread; the row is made on the main thread's next Update.
  void LogMessageReceived(const std::string& logString, const std::string& stackTrace, platform::LogType type);
  // Makes the rows of every queued message now (main thread).
  void ProcessPendingMessages();
  size_t PendingMessageCount() const;

  // Shows or hides every row of the filter's types (0 logs, 1 warnings, 2 errors).
  void SwitchElementsVisibility(int typeIndex, bool show);
  // Sets the filter flag; new rows of its types are made hidden while it is off.
  void SetFilter(int typeIndex, bool show);
  bool IsShown(platform::LogType type) const;
  void CleanAllLogs();
  void RebuildLayout();
  void ShowTrace(const std::string& trace);

  // 0 logs, 1 warnings, 2 errors, asserts and exceptions.
  static int FilterIndexOf(platform::LogType type);
  // "file:line" of the first line of `stackTrace` that names a source location, or empty.
  static std::string LocationOf(const std::string& stackTrace);
  // The row's text: the message, then the location in small type when there is one.
  static std::string RowText(const std::string& message, const std::string& stackTrace);
  // The input split at single spaces; empty parts kept.
  static std::vector<std::string> SplitCommand(const std::string& input);

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Inbox;
  void RegisterBuiltInCommands();
  void BuildRow(const platform::LogMessage& message);
  void TrimRows();
  void StopListening();

  std::shared_ptr<Inbox> inbox_;  // shared with the listener, which may outlive this console briefly
  int listenerToken_ = 0;
};

}  // namespace Velmo
