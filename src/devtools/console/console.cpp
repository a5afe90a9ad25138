/*
 * Collects log messages from any thread, shows them as rows and runs typed commands. Initialize
 * comes first: it fills the command list and adds a listener that pushes into the shared Inbox.
 * Update and OnEnable drain that queue, building a row for each message under the current filter
 * flags and then trimming the oldest. SendCommand splits a line and runs the first command whose
 * trigger matches. The built-in commands answer through the log, so their output comes back as
 * rows by the same path.
 */
#include "devtools/console/console.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "devtools/console/global_values_setup.h"
#include "devtools/console/log_element.h"
#include "devtools/console/trace_log.h"
#include "devtools/debug_members.h"
#include "platform/core/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace Velmo {

// The hand-over from the logging threads to the main thread. The listener holds its own
// reference, so a message logged on another thread while the console is being destroyed lands
// here rather than in a freed console.
struct Console::Inbox {
  // Guards messages; every read or write of the queue has to hold it.
  std::mutex mutex;
  std::deque<platform::LogMessage> messages;

  void Push(platform::LogMessage message) {
    std::lock_guard lock(mutex);
    messages.push_back(std::move(message));
    // Only the last kMaxRows are ever shown, so older waiting messages are dropped here already.
    while (messages.size() > kMaxRows) messages.pop_front();
  }
};

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// A whole number written as is (an optional sign, digits only).
bool ParseInt(const std::string& text, int& out) {
  std::string_view s = text;
  // std::from_chars takes a leading minus but no plus, so a plus is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  // The pointer check rejects trailing text such as "12a", and the error code rejects numbers too
  // large for an int.
  return ec == std::errc() && ptr == end;
}

}  // namespace

Console::Console() : inbox_(std::make_shared<Inbox>()) {}

Console::~Console() { StopListening(); }

// May be called again: the command list is rebuilt, which drops commands added through AddCommand,
// while the token check keeps a second listener from queueing each message twice.
void Console::Initialize() {
  instance = this;
  commands.clear();
  RegisterBuiltInCommands();
  RegisterGlobalValues();
  if (listenerToken_ == 0) {
    std::shared_ptr<Inbox> inbox = inbox_;
    listenerToken_ = platform::Debug::AddListener([inbox](const platform::LogMessage& m) { inbox->Push(m); });
  }
}

void Console::RegisterBuiltInCommands() {
  commands.emplace_back("ls", 0, 0, [this](const std::vector<std::string>&) {
    for (const Command& c : commands)
      platform::Debug::Log("<color=" + highlightColor + ">" + Upper(c.trigger) + "</color> > parameters " +
                           std::to_string(c.minParameters) + "/" + std::to_string(c.maxParameters));
  });
  commands.emplace_back("sum", 2, 2, [this](const std::vector<std::string>& p) {
    int a = 0, b = 0;
    for (int i = 0; i < 2; ++i) {
      // The conditional names a or b itself, so ParseInt writes straight into the chosen variable.
      if (!ParseInt(p[i], i == 0 ? a : b)) {
        platform::Debug::LogError("<color=" + errorColor + ">ERROR: SUM: \"" + p[i] +
                                  "\" is not a whole number</color>");
        return;
      }
    }
    // Summed wide: two large ints never overflow.
    const int64_t total = static_cast<int64_t>(a) + b;
    platform::Debug::Log("<color=" + highlightColor + ">SUM:</color> " + std::to_string(a) + "+" + std::to_string(b) +
                         "=" + std::to_string(total));
  });
  commands.emplace_back("ggv", 1, 1, [this](const std::vector<std::string>& p) {
    const std::string& typeName = p[0];
    if (!GlobalValues::HasType(typeName)) {
      platform::Debug::LogError("<color=" + errorColor + ">ERROR: GGV: no global values are registered for a type \"" +
                                typeName + "\"</color>");
      return;
    }
    for (const auto& [name, value] : GlobalValues::Read(typeName)) platform::Debug::Log(name + ": " + value);
  });
}

void Console::AddCommand(Command command) {
  if (!instance) {
    platform::Debug::LogError("Console::AddCommand: no console has been initialised; \"" + command.trigger +
                              "\" was not added");
    return;
  }
  // SendCommand lowers what was typed before comparing, so a trigger stored with capitals would
  // never match. The built-in ones skip this step and must be written in lower case.
  command.trigger = Lower(std::move(command.trigger));
  instance->commands.push_back(std::move(command));
}

// The result has at least one part, since an empty input gives one empty text. Two spaces in a row
// leave an empty part: "sum  2 3" becomes "sum", "", "2", "3", which is three parameters and fails
// the count check of "sum".
std::vector<std::string> Console::SplitCommand(const std::string& input) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t space = input.find(' ', start);
    if (space == std::string::npos) {
      parts.push_back(input.substr(start));
      return parts;
    }
    parts.push_back(input.substr(start, space - start));
    start = space + 1;
  }
}

void Console::SendCommand(platform::InputField& inputField) {
  // Copied before the field is cleared, because the text is still needed to run the command.
  const std::string input = inputField.text();
  inputField.SetText("");
  SendCommand(input);
}

void Console::SendCommand(const std::string& input) {
  std::vector<std::string> parts = SplitCommand(input);
  // An empty line, or one that starts with a space, is ignored without an error.
  if (parts.empty() || parts.front().empty()) return;
  const std::string trigger = Lower(parts.front());
  const std::vector<std::string> parameters(parts.begin() + 1, parts.end());
  // The first match wins, so a command added later under an existing trigger is never reached from
  // here.
  for (const Command& command : commands) {
    if (command.trigger == trigger) {
      // Run a copy: a command may add commands, which moves the list under it.
      const Command running = command;
      running.ExecuteCommand(parameters);
      return;
    }
  }
  platform::Debug::LogError("<color=" + errorColor + ">ERROR: Command " + trigger + " not found!</color>");
}

void Console::LogMessageReceived(const std::string& logString, const std::string& stackTrace, platform::LogType type) {
  inbox_->Push(platform::LogMessage{type, logString, stackTrace});
}

size_t Console::PendingMessageCount() const {
  std::lock_guard lock(inbox_->mutex);
  return inbox_->messages.size();
}

void Console::ProcessPendingMessages() {
  std::deque<platform::LogMessage> batch;
  {
    std::lock_guard lock(inbox_->mutex);
    // The lock is held only for the swap, so logging threads wait briefly and Push can take the
    // mutex while rows are being made.
    batch.swap(inbox_->messages);
  }
  if (batch.empty()) return;
  // Follow the newest rows only when the list was already at its bottom.
  const bool follow = scrollRect && scrollRect->verticalNormalizedPosition() <= 0.001f;
  // Messages logged while the rows are made (by the rows themselves) wait for the next frame.
  for (const platform::LogMessage& m : batch) BuildRow(m);
  TrimRows();
  if (follow && viewport) {
    // The layout is rebuilt before scrolling so that position 0, the bottom, is measured with the
    // new rows in place. A true follow already implies that scrollRect is set.
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*viewport);
    scrollRect->SetVerticalNormalizedPosition(0);
  }
}

void Console::BuildRow(const platform::LogMessage& message) {
  // The message has already left the queue, so without a viewport or a row prefab it is dropped,
  // not kept for later.
  if (!viewport || !logElementObj) return;
  platform::GameObject* row = platform::Instantiate(logElementObj, viewport);
  if (!row) return;
  LogElement* element = row->GetComponent<LogElement>();
  if (!element) {
    platform::Destroy(row);
    return;
  }
  element->console = this;
  element->InitializeLog(RowText(message.message, message.stackTrace), showLogBackground, message.stackTrace,
                         message.type);
  showLogBackground = !showLogBackground;
  // A hidden row still joins elements, so it counts towards kMaxRows and SwitchElementsVisibility
  // can show it later.
  if (!IsShown(message.type)) row->SetActive(false);
  elements.push_back(element);
}

void Console::TrimRows() {
  if (elements.size() <= kMaxRows) return;
  // The oldest rows are at the front: with 503 rows, the first 3 are destroyed and then erased
  // from the list.
  const size_t excess = elements.size() - kMaxRows;
  for (size_t i = 0; i < excess; ++i)
    if (elements[i]) platform::Destroy(elements[i]->gameObject());
  elements.erase(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(excess));
}

int Console::FilterIndexOf(platform::LogType type) {
  switch (type) {
    case platform::LogType::Log:
      return 0;
    case platform::LogType::Warning:
      return 1;
    default:
      return 2;  // errors, asserts, exceptions
  }
}

// Goes through FilterIndexOf so that new rows and SwitchElementsVisibility group the types alike;
// a type that is neither log nor warning follows the errors flag.
bool Console::IsShown(platform::LogType type) const {
  switch (FilterIndexOf(type)) {
    case 0:
      return showingLogs;
    case 1:
      return showingWarnings;
    default:
      return showingErrors;
  }
}

// Affects only rows made from now on. To change those already listed, SwitchElementsVisibility has
// to be called as well.
void Console::SetFilter(int typeIndex, bool show) {
  switch (typeIndex) {
    case 0:
      showingLogs = show;
      break;
    case 1:
      showingWarnings = show;
      break;
    case 2:
      showingErrors = show;
      break;
    default:
      platform::Debug::LogError("The console has no log filter " + std::to_string(typeIndex));
      break;
  }
}

// Leaves the filter flags alone, so without SetFilter new rows of these types keep their former
// visibility.
void Console::SwitchElementsVisibility(int typeIndex, bool show) {
  for (LogElement* element : elements)
    if (element && FilterIndexOf(element->logType) == typeIndex) element->gameObject()->SetActive(show);
}

// Clears the rows but not the queue: messages still waiting become rows at the next Update.
void Console::CleanAllLogs() {
  for (LogElement* element : elements)
    if (element) platform::Destroy(element->gameObject());
  elements.clear();
}

void Console::RebuildLayout() {
  // Rebuilding the console's whole branch lays out every group under it, rows included.
  platform::RectTransform* root = MyRectTransform();
  // Without a transform of its own, the console lays out just the rows' parent.
  if (!root) root = viewport;
  if (root) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
}

void Console::ShowTrace(const std::string& trace) {
  if (traceLog) traceLog->ShowTraceLog(trace);
}

// This engine's trace lines read "path/to/file.cpp:123 (function)" (from std::source_location).
// The location is the first "path:digits" of the first line holding one, shown as the file name
// without its folders and the line: "file.cpp:123".
std::string Console::LocationOf(const std::string& stackTrace) {
  size_t lineStart = 0;
  // The last line needs no newline: its end is set to the text's size, and the next start then
  // lies past it and ends the loop.
  while (lineStart <= stackTrace.size()) {
    size_t lineEnd = stackTrace.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = stackTrace.size();
    const std::string_view line(stackTrace.data() + lineStart, lineEnd - lineStart);
    for (size_t colon = line.find(':'); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
      size_t digitsEnd = colon + 1;
      while (digitsEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[digitsEnd]))) ++digitsEnd;
      if (digitsEnd == colon + 1) continue;  // "::" of a function name, a drive letter, ...
      size_t pathStart = colon;
      // Walks back from the colon to a space, tab or bracket to find where the path begins. In "at
      // C:/src/foo.cpp:42 (Run)" the colon after C has no digits and is skipped; the next one
      // yields "C:/src/foo.cpp", shown as "foo.cpp:42".
      while (pathStart > 0 && line[pathStart - 1] != ' ' && line[pathStart - 1] != '(' && line[pathStart - 1] != '\t')
        --pathStart;
      std::string_view path = line.substr(pathStart, colon - pathStart);
      const size_t slash = path.find_last_of("/\\");
      if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
      // A colon with digits but no name before it, as in " :12", is no location, so the search
      // goes on along the line.
      if (path.empty()) continue;
      return std::string(path) + ":" + std::string(line.substr(colon + 1, digitsEnd - colon - 1));
    }
    lineStart = lineEnd + 1;
  }
  return {};
}

std::string Console::RowText(const std::string& message, const std::string& stackTrace) {
  const std::string location = LocationOf(stackTrace);
  if (location.empty()) return message;
  return message + "<size=18>\n(" + location + ")</size>";
}

// Drains what was queued while the window was closed, without waiting for the next Update.
void Console::OnEnable() { ProcessPendingMessages(); }

void Console::Update() { ProcessPendingMessages(); }

void Console::StopListening() {
  // Zero means not listening, which lets both OnDestroy and the destructor call this without
  // removing the listener twice.
  if (listenerToken_ == 0) return;
  platform::Debug::RemoveListener(listenerToken_);
  listenerToken_ = 0;
}

void Console::OnDestroy() {
  StopListening();
  // Another console may have become the instance since, and its pointer must not be cleared here.
  if (instance == this) instance = nullptr;
}

}  // namespace Velmo
