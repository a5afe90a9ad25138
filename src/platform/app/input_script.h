#pragma once
// InputScript: timed pointer and key events read from a text file, so that a run (a window, a
// screenshot, a headless test) can be driven without a person. Both drivers feed it the same way:
// before each frame, PushDue(time of that frame) queues every event whose time has come.
//
// Format, one event a line; blank lines and text after '#' are ignored:
//   at <seconds> press <x> <y>      pointer down
//   at <seconds> drag <x> <y>       pointer moves (held or not)
//   at <seconds> release <x> <y>    pointer up
//   at <seconds> click <x> <y>      press, then release 0.05 s later at the same place
//   at <seconds> key <name>         key down and up (a key press) in that frame
//   at <seconds> type <text...>     the rest of the line typed as one text event in that frame
//   at <seconds> quit               ends the run after that frame
// <seconds> is real time since the start of the run (>= 0). Pointer lines may end with
// `fingers <n>` (1..10) for a touch with n fingers down. Coordinates are in the 1080 x 1920
// portrait reference resolution, measured from the TOP LEFT corner with y growing downwards (the
// way a design mock or a screenshot is measured); they are mapped to the screen's pixels as
// fractions of its width and height. Key names: a single character ("a", "1", "/"), or a key
// name such as Escape, Return, Space, Tab, Backspace, Left, Right, Up, Down, F1..F12.
// The text of `type` is everything after the word, spaces inside it included, without the spaces
// before it and those ending the line (or preceding a '#' comment, so '#' cannot be typed); it is
// delivered as typed text only, with no key events (use `key Return` to submit it).
// Events of the same time keep their order in the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class InputScript {
 public:
  static constexpr float referenceWidth = 1080;
  static constexpr float referenceHeight = 1920;

  struct Event {
    enum class Kind { Press, Drag, Release, KeyDown, KeyUp, Text, Quit };
    Kind kind = Kind::Press;
    double time = 0;
    Vector2 reference;  // pointer kinds: reference coordinates, y down from the top
    int fingers = 1;
    int32_t key = 0;   // key kinds
    std::string text;  // Text: what is typed (UTF-8)
    int line = 0;      // line of the file it came from
  };

  // Parses `text`. On a bad line returns nullopt and sets `error` to
  // "<sourceName>:<line>: <what was expected>, got '<the line>'".
  static std::optional<InputScript> Parse(std::string_view text, const std::string& sourceName, std::string& error);
  // Reads and parses a file; a file that cannot be read is an error naming it.
  static std::optional<InputScript> Load(const std::string& file, std::string& error);

  // Reference coordinates (y down from the top) → screen pixels (origin bottom left, y up).
  static Vector2 ReferenceToScreen(Vector2 reference, int screenWidth, int screenHeight);
  // A key name of the script ("a", "Escape", "F5") → key code; 0 when unknown.
  static int32_t KeyFromName(std::string_view name);

  // Queues every event with time <= `frameTime` that has not been queued yet, with positions
  // mapped through the current Screen size. Call before Application::Step with the real time the
  // stepped frame will have. A due `quit` event calls Application::Quit.
  void PushDue(double frameTime);
  bool finished() const { return next_ >= events_.size(); }
  // Time of the last event (0 for an empty script).
  double endTime() const;
  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;  // ordered by time, file order within a time
  size_t next_ = 0;
};

}  // namespace platform
