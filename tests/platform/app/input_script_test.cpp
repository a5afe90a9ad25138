// Input scripts: the text format, its errors, the reference → screen mapping and the timing of
// delivery through the frame loop.
#include "platform/app/input_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/core/time.h"
#include "support/test_world.h"

namespace {

using platform::InputScript;
using Kind = platform::InputScript::Event::Kind;

// Parses text that is expected to be valid. On failure it reports the parser's message and returns
// an empty script, so the calling test goes on without reading an empty optional.
InputScript MustParse(const std::string& text) {
  std::string error;
  auto script = InputScript::Parse(text, "test.script", error);
  EXPECT_TRUE(script.has_value()) << error;
  return script ? *script : InputScript{};
}

TEST(InputScriptTest, ParsesEveryKindOfLine) {
  InputScript s = MustParse(
      "# a comment line\n"
      "\n"
      "at 0.5 press 100 200\r\n"
      "  at 0.75   drag 110.5 210   # trailing comment\n"
      "at 1 release 120 220 fingers 3\n"
      "at 2 key Escape\n"
      "at 3 quit");
  const auto& e = s.events();
  // The comment and the blank line give no events, and the key line gives two, a down and an up,
  // so five action lines make six events.
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].kind, Kind::Press);
  EXPECT_DOUBLE_EQ(e[0].time, 0.5);
  EXPECT_EQ(e[0].reference, (platform::Vector2{100, 200}));
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].kind, Kind::Drag);
  EXPECT_EQ(e[1].reference, (platform::Vector2{110.5f, 210}));
  EXPECT_EQ(e[2].kind, Kind::Release);
  EXPECT_EQ(e[2].fingers, 3);
  EXPECT_EQ(e[3].kind, Kind::KeyDown);
  EXPECT_EQ(e[3].key, 27);
  EXPECT_EQ(e[4].kind, Kind::KeyUp);
  EXPECT_EQ(e[5].kind, Kind::Quit);
  // The last line has no newline at its end and must still be read; its time is the script's end
  // time.
  EXPECT_DOUBLE_EQ(s.endTime(), 3.0);
}

TEST(InputScriptTest, ClickIsAPressAndALaterReleaseAndEventsAreOrderedByTime) {
  // The key line comes first in the text but has the latest time, so the order below can only come
  // from sorting.
  InputScript s = MustParse(
      "at 2 key a\n"
      "at 1 click 540 960\n"
      "at 1 drag 10 10\n");
  const auto& e = s.events();
  // The click gives two events, the drag one and the key two.
  ASSERT_EQ(e.size(), 5u);
  // Same time keeps file order: the click's press before the drag.
  EXPECT_EQ(e[0].kind, Kind::Press);
  EXPECT_DOUBLE_EQ(e[0].time, 1.0);
  EXPECT_EQ(e[1].kind, Kind::Drag);
  EXPECT_EQ(e[2].kind, Kind::Release);
  // Only the bounds are checked: the release comes later than its press but before the key at 2 s.
  // The exact delay is left open.
  EXPECT_GT(e[2].time, 1.0);
  EXPECT_LT(e[2].time, 2.0);
  EXPECT_EQ(e[2].reference, (platform::Vector2{540, 960}));
  EXPECT_EQ(e[3].kind, Kind::KeyDown);
  EXPECT_EQ(e[3].key, 'a');
}

TEST(InputScriptTest, KeyNames) {
  EXPECT_EQ(InputScript::KeyFromName("a"), 'a');
  EXPECT_EQ(InputScript::KeyFromName("A"), 'a');  // key codes of letters are lower case
  EXPECT_EQ(InputScript::KeyFromName("/"), '/');
  EXPECT_EQ(InputScript::KeyFromName("escape"), 27);
  EXPECT_EQ(InputScript::KeyFromName("Return"), '\r');
  EXPECT_EQ(InputScript::KeyFromName("Space"), ' ');
  // Keys without a character carry the scancode with bit 30 set (SDL_SCANCODE_TO_KEYCODE).
  EXPECT_EQ(InputScript::KeyFromName("F1"), (1 << 30) | 58);
  EXPECT_EQ(InputScript::KeyFromName("Left"), (1 << 30) | 80);
  // 0 means that no key has this name, so a caller can tell an unknown name from a real key code.
  EXPECT_EQ(InputScript::KeyFromName("NoSuchKey"), 0);
  EXPECT_EQ(InputScript::KeyFromName(""), 0);
}

TEST(InputScriptTest, BadLinesNameTheFileTheLineAndWhatWasExpected) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Each case breaks one rule of the format. The coordinate cases step just outside the 1080 by
  // 1920 reference area (1081, 1921, -5), and the finger cases step just outside 1 to 10 (0 and
  // 11). Each expected text is only a part of the message, so the rest of the wording can change
  // freely.
  const Case cases[] = {
      {"press 1 2", "expected 'at <seconds> <action>"},
      {"at", "expected 'at <seconds> <action>"},
      {"at 1", "expected 'at <seconds> <action>"},
      {"at soon press 1 2", "time in seconds"},
      {"at -1 press 1 2", "time in seconds"},
      {"at 1x press 1 2", "time in seconds"},
      {"at 1 poke 1 2", "expected an action"},
      {"at 1 press 10", "expected 'press <x> <y>'"},
      {"at 1 press ten 20", "expected x"},
      {"at 1 press 1081 20", "expected x"},
      {"at 1 drag 10 -5", "expected y"},
      {"at 1 release 10 1921", "expected y"},
      {"at 1 press 10 20 30", "nothing after the coordinates"},
      {"at 1 press 10 20 fingers", "fingers <n>"},
      {"at 1 press 10 20 fingers 0", "fingers <n>"},
      {"at 1 press 10 20 fingers 11", "fingers <n>"},
      {"at 1 key", "expected 'key <name>'"},
      {"at 1 key a b", "expected 'key <name>'"},
      {"at 1 key Hyperspace", "expected a key name"},
      {"at 1 quit now", "nothing after 'quit'"},
      {"at 1 type", "expected 'type <text>'"},
      {"at 1 type    # only a comment", "expected 'type <text>'"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The bad line is the third: good lines before it must not hide its number.
    std::string text = "# header\nat 0 press 1 1\n" + std::string(c.line) + "\nat 9 quit\n";
    auto script = InputScript::Parse(text, "demo.script", error);
    EXPECT_FALSE(script.has_value()) << c.line;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with file and line.
    EXPECT_EQ(error.rfind("demo.script:3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.line << " -> " << error;
    // The message quotes the whole line as written, including a trailing comment.
    EXPECT_NE(error.find(std::string("got '") + c.line + "'"), std::string::npos) << error;
  }
}

TEST(InputScriptTest, TypeTakesTheRestOfTheLineWithItsSpaces) {
  struct Case {
    const char* line;
    const char* text;
  };
  const Case cases[] = {
      {"at 1 type hello", "hello"},
      {"at 1 type spawn  wave 3", "spawn  wave 3"},  // inner spaces kept as written
      {"at 1 type\t  ggv speed 1.5   # set the speed", "ggv speed 1.5"},
      {"at 1 type at 2 key q", "at 2 key q"},  // words of the format are just text here
      {"at 1 type caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    // The Windows line ending is added to each case to show that the carriage return does not end
    // up in the typed text.
    InputScript s = MustParse(std::string(c.line) + "\r\n");
    ASSERT_EQ(s.events().size(), 1u) << c.line;
    EXPECT_EQ(s.events()[0].kind, Kind::Text) << c.line;
    EXPECT_EQ(s.events()[0].text, c.text) << c.line;
    EXPECT_DOUBLE_EQ(s.events()[0].time, 1.0);
  }
}

TEST(InputScriptTest, LoadNamesAMissingFile) {
  wktest::TempDir dir;
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir.File("absent.script"), error).has_value());
  EXPECT_NE(error.find(dir.File("absent.script")), std::string::npos) << error;

  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(dir.File("bad.script")) << "at 1 press 1 1\nat 2 jump\n";
  EXPECT_FALSE(InputScript::Load(dir.File("bad.script"), error).has_value());
  EXPECT_EQ(error.rfind(dir.File("bad.script") + ":2: ", 0), 0u) << error;
}

TEST(InputScriptTest, ReferenceToScreenScalesAndFlipsY) {
  struct Case {
    platform::Vector2 reference;
    int w, h;
    platform::Vector2 screen;
  };
  const Case cases[] = {
      {{0, 0}, 1080, 1920, {0, 1920}},        // top left → top of a y-up screen
      {{1080, 1920}, 1080, 1920, {1080, 0}},  // bottom right → origin row
      {{540, 480}, 450, 1000, {225, 750}},    // a quarter down the screen is 3/4 up
      {{270, 1920}, 900, 2000, {225, 0}},
  };
  for (const Case& c : cases) {
    // The reference has y pointing down and the screen has y pointing up. For {540, 480} on 450 by
    // 1000, x is 540 / 1080 * 450 = 225 and y is (1 - 480 / 1920) * 1000 = 750.
    platform::Vector2 s = InputScript::ReferenceToScreen(c.reference, c.w, c.h);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.reference.x << "," << c.reference.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.reference.x << "," << c.reference.y;
  }
}

// Runs scripts through real frames on a screen whose size and shape differ from the reference, so
// a missing conversion would show up in the positions.
class InputScriptDeliveryTest : public wktest::WorldTest {
 protected:
  void SetUp() override { platform::Screen::SetSize(450, 1000); }
  // The screen size is static, so it is put back for the tests that follow.
  void TearDown() override { platform::Screen::SetSize(1080, 1920); }

  // Steps one frame the way the drivers do: due events first, then the frame.
  void StepWith(InputScript& script) {
    // The clock has not advanced yet, so the step is added to get the time the coming frame will
    // have. Without it each event would arrive one frame late.
    script.PushDue(platform::Time::unscaledTimeAsDouble + world.step);
    platform::Application::Step(world.step);
  }
};

TEST_F(InputScriptDeliveryTest, EventsArriveInTheFirstFrameWhoseTimeHasCome) {
  // 0.1 s is frame 9 at 90 frames a second; a time between frames waits for the next frame.
  InputScript s = MustParse("at 0.1 press 540 480 fingers 2\nat 0.105 release 540 480\n");
  // -1 marks an event that never arrived, which no frame number can match.
  int pressFrame = -1, releaseFrame = -1;
  platform::PointerEvent press;
  for (int i = 0; i < 20; ++i) {
    StepWith(s);
    // The event list holds only the current frame's events, so it is read after each step and the
    // frame number is noted at once.
    for (const platform::PointerEvent& e : platform::Input::pointerEvents()) {
      if (e.type == platform::PointerEvent::Type::Down) {
        pressFrame = static_cast<int>(platform::Time::frameCount);
        press = e;
      }
      if (e.type == platform::PointerEvent::Type::Up) releaseFrame = static_cast<int>(platform::Time::frameCount);
    }
  }
  EXPECT_EQ(pressFrame, 9);
  // 0.105 s * 90 is 9.45, so frame 9 is too early and frame 10 delivers the release.
  EXPECT_EQ(releaseFrame, 10);
  // The reference point {540, 480} has been converted to pixels of the 450 by 1000 screen by the
  // time it is delivered.
  EXPECT_NEAR(press.position.x, 225, 1e-3);
  EXPECT_NEAR(press.position.y, 750, 1e-3);
  EXPECT_EQ(press.touchCount, 2);
  EXPECT_TRUE(s.finished());
  EXPECT_FALSE(platform::Input::pointerPressed());
}

TEST_F(InputScriptDeliveryTest, KeysArriveAsAPressAndQuitEndsTheRun) {
  InputScript s = MustParse("at 0 key q\nat 0.05 quit\n");
  StepWith(s);
  EXPECT_TRUE(platform::Input::GetKeyDown('q'));
  // A second frame without new events shows that key-down is true for one frame only.
  StepWith(s);
  EXPECT_FALSE(platform::Input::GetKeyDown('q'));
  // The limit of 10 frames keeps a lost quit event from looping forever; the check after the loop
  // then fails.
  for (int i = 0; i < 10 && !platform::Application::quitRequested(); ++i) StepWith(s);
  EXPECT_TRUE(platform::Application::quitRequested());
  EXPECT_EQ(platform::Time::frameCount, 5);  // 0.05 s falls in frame 5 (5/90 s)
}

TEST_F(InputScriptDeliveryTest, TypedTextArrivesAsOneTextEventInItsFrame) {
  InputScript s = MustParse("at 0 type help me\nat 0 key Return\n");
  StepWith(s);
  // The whole phrase is one event, not one for each character, and the Return key at the same time
  // reaches the same frame.
  ASSERT_EQ(platform::Input::textEvents().size(), 1u);
  EXPECT_EQ(platform::Input::textEvents()[0].text, "help me");
  EXPECT_TRUE(platform::Input::GetKeyDown('\r'));
  StepWith(s);
  EXPECT_TRUE(platform::Input::textEvents().empty());
}

}  // namespace
