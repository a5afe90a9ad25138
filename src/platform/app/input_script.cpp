/*
 * Turns a text script of timed input into events and feeds them to Input as the frame clock
 * reaches them. Load reads a file and hands its text to Parse, which makes one or two events from
 * each line that has content and sorts them by time. PushDue then sends what has come due and
 * moves next_ forward, so an event goes out once. Parsing stops at the first bad line: the caller
 * gets no script, and error holds the source name, line number and raw line.
 */
#include "platform/app/input_script.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/app/screen.h"

namespace platform {
namespace {

constexpr double kClickHold = 0.05;  // seconds between the press and the release of a click

// The words are views into line, not copies. Parse depends on this when it finds the start of
// typed text by pointer distance.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word has to be a number: "1.5s" fails because parsing stops at the s. from_chars also
// accepts "inf" and "nan", which the isfinite test turns away.
bool ParseNumber(std::string_view word, double& out) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "3.5" stops at the point and fails, and a value too large for int fails through ec.
bool ParseInt(std::string_view word, int& out) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Returns 0 for a name it cannot resolve, which Parse reports as an error. A single character is
// its own key code in lower case, so "A" and "a" give the same key and no Shift is implied.
int32_t InputScript::KeyFromName(std::string_view name) {
  if (name.empty()) return 0;
  if (name.size() == 1) {
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (c < 0x21 || c > 0x7e) return 0;
    return static_cast<int32_t>(std::tolower(c));
  }
  // Keys whose code is a character (as in SDL's default key map), then everything SDL names.
  struct Named {
    const char* name;
    int32_t key;
  };
  static const Named kNamed[] = {{"escape", SDLK_ESCAPE},       {"esc", SDLK_ESCAPE},   {"return", SDLK_RETURN},
                                 {"enter", SDLK_RETURN},        {"space", SDLK_SPACE},  {"tab", SDLK_TAB},
                                 {"backspace", SDLK_BACKSPACE}, {"delete", SDLK_DELETE}};
  std::string lower = Lower(name);
  for (const Named& n : kNamed)
    if (lower == n.name) return n.key;
  SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  // This macro yields the code form SDL uses for keys without a character, such as arrows and F1.
  // Named keys that do have a character code must therefore be caught by the table above.
  return SDL_SCANCODE_TO_KEYCODE(sc);
}

// The script measures y from the top and Input from the bottom, hence the flip. With the 1080 by
// 1920 reference, (540, 480) on a 540 by 960 screen becomes x = 0.5 * 540 = 270 and y = (1 - 0.25)
// * 960 = 720.
Vector2 InputScript::ReferenceToScreen(Vector2 reference, int screenWidth, int screenHeight) {
  return {reference.x / referenceWidth * static_cast<float>(screenWidth),
          (1.0f - reference.y / referenceHeight) * static_cast<float>(screenHeight)};
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& sourceName,
                                              std::string& error) {
  InputScript script;
  int lineNumber = 0;
  size_t pos = 0;
  // The comparison includes text.size(), so an empty text or one ending in a newline gives a last
  // empty line; the breaks on end == text.size() finish the loop there. A script without events is
  // valid.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // A '#' starts a comment anywhere in the line, also inside typed text: "type a#b" types just
    // "a".
    std::string_view line = raw.substr(0, raw.find('#'));
    std::vector<std::string_view> w = Split(line);
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& expected) {
      error = sourceName + ":" + std::to_string(lineNumber) + ": " + expected + ", got '" + std::string(raw) + "'";
      return std::nullopt;
    };

    Event e;
    e.line = lineNumber;
    if (w[0] != "at") return fail("expected 'at <seconds> <action> ...'");
    if (w.size() < 3) return fail("expected 'at <seconds> <action> ...'");
    if (!ParseNumber(w[1], e.time) || e.time < 0) return fail("expected a time in seconds (>= 0) after 'at'");
    std::string_view action = w[2];

    if (action == "press" || action == "drag" || action == "release" || action == "click") {
      double x = 0, y = 0;
      if (w.size() < 5) return fail("expected '" + std::string(action) + " <x> <y>'");
      if (!ParseNumber(w[3], x) || x < 0 || x > referenceWidth)
        return fail("expected x as a number in 0..1080 (reference pixels from the left)");
      if (!ParseNumber(w[4], y) || y < 0 || y > referenceHeight)
        return fail("expected y as a number in 0..1920 (reference pixels from the top)");
      // Counts the words accepted so far: 5 for "at 1 press 10 20", 7 with "fingers 3" added.
      // Anything beyond that count is refused.
      size_t used = 5;
      if (w.size() >= 6 && w[5] == "fingers") {
        if (w.size() < 7 || !ParseInt(w[6], e.fingers) || e.fingers < 1 || e.fingers > 10)
          return fail("expected 'fingers <n>' with n in 1..10");
        used = 7;
      }
      if (w.size() > used) return fail("expected nothing after the coordinates (or 'fingers <n>')");
      e.reference = {static_cast<float>(x), static_cast<float>(y)};
      // A click becomes two events: "at 2 click 540 960" presses at 2 and releases at 2.05. The
      // shared push after the branches adds the release.
      if (action == "click") {
        e.kind = Event::Kind::Press;
        script.events_.push_back(e);
        e.kind = Event::Kind::Release;
        e.time += kClickHold;
      } else {
        e.kind = action == "press" ? Event::Kind::Press : action == "drag" ? Event::Kind::Drag : Event::Kind::Release;
      }
      script.events_.push_back(e);
    } else if (action == "key") {
      if (w.size() != 4) return fail("expected 'key <name>' with one key name");
      e.key = KeyFromName(w[3]);
      if (e.key == 0) return fail("expected a key name such as a, 1, Escape, Return, Space, Left or F1");
      // Down and up carry the same time, so one PushDue call sends both, in this order.
      e.kind = Event::Kind::KeyDown;
      script.events_.push_back(e);
      e.kind = Event::Kind::KeyUp;
      script.events_.push_back(e);
    } else if (action == "type") {
      // The words were split from `line`; the text is what follows the action word.
      std::string_view rest = line.substr(static_cast<size_t>(action.data() + action.size() - line.data()));
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
      if (rest.empty()) return fail("expected 'type <text>' with the text to type");
      e.kind = Event::Kind::Text;
      e.text = std::string(rest);
      script.events_.push_back(e);
    } else if (action == "quit") {
      if (w.size() != 3) return fail("expected nothing after 'quit'");
      e.kind = Event::Kind::Quit;
      script.events_.push_back(e);
    } else {
      return fail("expected an action: press, drag, release, click, key, type or quit");
    }
    if (end == text.size()) break;
  }
  // Lines may stand in any time order, and a click's release may fall after events from later
  // lines. The sort must be stable: events with equal times keep their script order, which keeps a
  // key's down before its up.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
  // Read as binary, so line ends arrive unchanged; Parse strips the '\r' itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot read the input script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = file + ": cannot read the input script";
    return std::nullopt;
  }
  return Parse(text.str(), file, error);
}

// The last event is the latest one because Parse has sorted the list.
double InputScript::endTime() const { return events_.empty() ? 0.0 : events_.back().time; }

void InputScript::PushDue(double frameTime) {
  // A tiny tolerance: a frame stepped to 0.5 s in 1/90 steps lands a hair under 0.5.
  const double due = frameTime + 1e-9;
  // A long frame sends everything it has passed in one call, in time order, so a click's press and
  // release can arrive together.
  while (next_ < events_.size() && events_[next_].time <= due) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Kind::Press:
      case Event::Kind::Drag:
      case Event::Kind::Release: {
        PointerEvent p;
        p.type = e.kind == Event::Kind::Press  ? PointerEvent::Type::Down
                 : e.kind == Event::Kind::Drag ? PointerEvent::Type::Move
                                               : PointerEvent::Type::Up;
        // Converted when sent, not when parsed, so the position fits the screen size of that
        // moment.
        p.position = ReferenceToScreen(e.reference, Screen::width, Screen::height);
        p.touchCount = e.fingers;
        Input::Push(p);
        break;
      }
      case Event::Kind::KeyDown:
      case Event::Kind::KeyUp:
        Input::Push(KeyEvent{e.key, e.kind == Event::Kind::KeyDown});
        break;
      case Event::Kind::Text:
        Input::Push(TextEvent{e.text});
        break;
      case Event::Kind::Quit:
        // Quit just raises a flag, so events after it that are already due are still pushed in
        // this call.
        Application::Quit(0);
        break;
    }
  }
}

}  // namespace platform
