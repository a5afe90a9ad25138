/*
 * Drives the debug console the way a user does: a line of text goes in, and the answer is read
 * from the captured log. Two routes are covered. Commands answer by logging, which can be checked
 * right after SendCommand(). Log messages become rows, but just on the next frame, so the row
 * tests step the world between logging and looking. The fixture builds a whole window, so filters,
 * the input field and the trace overlay are the real parts and work on the same list of rows.
 */
#include "devtools/console/console.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devtools/console/console_prefab.h"
#include "devtools/console/log_element.h"
#include "devtools/console/switch_log_visibility.h"
#include "devtools/console/trace_log.h"
#include "devtools/debug_members.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "support/test_world.h"

namespace {

using platform::LogType;
using Velmo::Console;
using Velmo::LogElement;

// Each test gets a fresh window with one extra command, Echo, and a log capture. The helpers below
// read either the captured messages or the rows of the console, which are not the same thing until
// a frame has passed.
class ConsoleTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    platform::Canvas* canvas = platform::Canvas::Create("Panel", 90);
    platform::GameObject* go =
        platform::GameObject::CreateWith<platform::RectTransform>("ConsoleWindow", canvas->rectTransform());
    // The cast holds because the object was created with a RectTransform as its transform.
    window = static_cast<platform::RectTransform*>(go->transform());
    // Anchored to all four corners of the canvas, with the offsets leaving a margin of 20 on each
    // side.
    window->SetAnchors({0, 0}, {1, 1});
    window->SetOffsetMin({20, 20});
    window->SetOffsetMax({-20, -20});
    console = wardkeep::BuildConsoleWindow(window);
    console->Initialize();
    // Records what it was given: shows how the line was split.
    Console::AddCommand(Velmo::Command("Echo", 0, 3, [this](const std::vector<std::string>& p) { echoed = p; }));
  }

  // The lines logged since `from`, of `type`.
  std::vector<std::string> Lines(LogType type, size_t from = 0) const {
    // A test that logs several times notes the size of the log first and passes it as the start,
    // so that earlier lines do not count.
    std::vector<std::string> out;
    for (size_t i = from; i < log.messages.size(); ++i)
      if (log.messages[i].type == type) out.push_back(log.messages[i].message);
    return out;
  }
  // Compares whole lines, colour tags included, over everything captured in the test.
  bool Logged(const std::string& line, LogType type) const {
    for (const std::string& l : Lines(type))
      if (l == line) return true;
    return false;
  }
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> out;
    for (LogElement* e : console->elements) out.push_back(e->text->text);
    return out;
  }
  // Matches the start of the row's text, since a row may go on with the place it was logged from.
  // The first hit wins, so messages in one test should not begin alike.
  LogElement* RowWithMessage(const std::string& message) const {
    for (LogElement* e : console->elements)
      if (e->text->text.rfind(message, 0) == 0) return e;
    return nullptr;
  }
  // Includes inactive objects. The order is that of the window: the tests use 1 for warnings and 2
  // for errors. An index past the end throws.
  Velmo::SwitchLogVisibility* Filter(int index) const {
    auto filters = window->gameObject()->GetComponentsInChildren<Velmo::SwitchLogVisibility>(true);
    return filters.at(index);
  }

  wktest::LogCapture log;
  platform::RectTransform* window = nullptr;
  Console* console = nullptr;
  // Starts with a marker, so a command that never ran can be told from one that ran without
  // parameters.
  std::vector<std::string> echoed{"untouched"};
};

// The lines must be all that the input logs of this type, in order: an extra line fails the case
// too.
struct CommandCase {
  const char* input;
  LogType type;
  std::vector<std::string> lines;  // each logged exactly so
};

TEST_F(ConsoleTest, CommandsLogTheirLines) {
  // Command names ignore case, and errors show them in lower case. The wording follows the limits:
  // "parameter" for exactly 0 or 1, "parameters" for 2, and "between" when the limits differ. The
  // sum of 2147483647 and 1 must not wrap around, and "+10" is read as 10.
  const std::vector<CommandCase> cases = {
      {"LS",
       LogType::Log,
       {"<color=#FFB347>LS</color> > parameters 0/0", "<color=#FFB347>SUM</color> > parameters 2/2",
        "<color=#FFB347>GGV</color> > parameters 1/1", "<color=#FFB347>ECHO</color> > parameters 0/3"}},
      {"sum 2 3", LogType::Log, {"<color=#FFB347>SUM:</color> 2+3=5"}},
      {"SuM -4 +10", LogType::Log, {"<color=#FFB347>SUM:</color> -4+10=6"}},
      {"sum 2147483647 1", LogType::Log, {"<color=#FFB347>SUM:</color> 2147483647+1=2147483648"}},
      {"sum 2", LogType::Error, {"<color=#FF5555>ERROR: sum requires exactly 2 parameters</color>"}},
      {"ls x", LogType::Error, {"<color=#FF5555>ERROR: ls requires exactly 0 parameter</color>"}},
      {"ggv", LogType::Error, {"<color=#FF5555>ERROR: ggv requires exactly 1 parameter</color>"}},
      {"echo a b c d", LogType::Error, {"<color=#FF5555>ERROR: echo requires between 0 and 3 parameters</color>"}},
      {"Teleport 1 2", LogType::Error, {"<color=#FF5555>ERROR: Command teleport not found!</color>"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.input);
    // Marks the end of the log, so each case is judged by its own lines.
    const size_t before = log.messages.size();
    console->SendCommand(std::string(c.input));
    EXPECT_EQ(Lines(c.type, before), c.lines);
  }
}

TEST_F(ConsoleTest, SplitKeepsEmptyParameters) {
  struct Case {
    const char* input;
    std::vector<std::string> parameters;
  };
  // Every single space separates. Two spaces enclose an empty parameter, and one at the end adds
  // an empty one: "ECHO" with two spaces gives two empty parameters, while "echo" alone gives
  // none.
  const std::vector<Case> cases = {
      {"echo a  b", {"a", "", "b"}},
      {"echo a ", {"a", ""}},
      {"echo", {}},
      {"ECHO  ", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Puts the marker back, or the answer of the previous case could pass for this one.
    echoed = {"untouched"};
    console->SendCommand(std::string(c.input));
    EXPECT_EQ(echoed, c.parameters);
  }
  // A double space before the numbers makes three parameters for sum.
  console->SendCommand(std::string("sum  2 3"));
  EXPECT_TRUE(Logged("<color=#FF5555>ERROR: sum requires exactly 2 parameters</color>", LogType::Error));
}

TEST_F(ConsoleTest, AnEmptyFirstPartDoesNothing) {
  // A leading space makes the first part empty, so " ls" names no command. It is ignored without
  // an error line, unlike an unknown name.
  for (const char* input : {"", " ls", " "}) {
    SCOPED_TRACE(input);
    const size_t before = log.messages.size();
    echoed = {"untouched"};
    console->SendCommand(std::string(input));
    EXPECT_EQ(log.messages.size(), before);
  }
}

TEST_F(ConsoleTest, AFailedCommandLeavesTheConsoleUsable) {
  Console::AddCommand(
      Velmo::Command("boom", 0, 0, [](const std::vector<std::string>&) { throw std::runtime_error("kaboom"); }));
  console->SendCommand(std::string("sum a b"));
  EXPECT_TRUE(log.AnyErrorContains("\"a\"", "not a whole number"));
  // The number is made of digits but too large to be accepted, so it gets the same answer as a
  // word.
  console->SendCommand(std::string("sum 99999999999 1"));
  EXPECT_TRUE(log.AnyErrorContains("\"99999999999\"", "not a whole number"));
  // The exception must end inside SendCommand(), which turns its text into an error line.
  EXPECT_NO_THROW(console->SendCommand(std::string("boom")));
  EXPECT_TRUE(Logged("<color=#FF5555>ERROR: boom failed: kaboom</color>", LogType::Error));
  EXPECT_EQ(Lines(LogType::Log), std::vector<std::string>{});  // no sum line for the bad ones

  console->SendCommand(std::string("sum 1 1"));
  EXPECT_TRUE(Logged("<color=#FFB347>SUM:</color> 1+1=2", LogType::Log));
}

TEST_F(ConsoleTest, TheCommandLineIsClearedAndRun) {
  platform::InputField* field = window->gameObject()->GetComponentInChildren<platform::InputField>();
  ASSERT_NE(field, nullptr);
  // The overload that takes the field has to read the text before it clears it: afterwards the
  // field is empty and the sum has still been logged.
  field->SetText("sum 2 3");
  console->SendCommand(*field);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(Logged("<color=#FFB347>SUM:</color> 2+3=5", LogType::Log));
}

TEST_F(ConsoleTest, GgvReadsRegisteredValuesAndRejectsUnknownTypes) {
  // A value is registered as a function under a type and a name, and is printed as "name: value".
  Velmo::GlobalValues::Register("ConsoleTestType", "answer", [] { return std::string("42"); });
  console->SendCommand(std::string("ggv ConsoleTestType"));
  EXPECT_TRUE(Logged("answer: 42", LogType::Log));

  // Moves the frame counter on, so the number printed below is not simply its starting value.
  world.StepFrames(3);
  const size_t before = log.messages.size();
  console->SendCommand(std::string("ggv Time"));
  const std::vector<std::string> time = Lines(LogType::Log, before);
  ASSERT_EQ(time.size(), 4u);
  EXPECT_EQ(time[0], "timeScale: 1");
  // The clock values change from run to run, so just their names are checked, while the scale and
  // the frame count are compared in full.
  EXPECT_EQ(time[1].rfind("time: ", 0), 0u);
  EXPECT_EQ(time[2], "frameCount: " + std::to_string(platform::Time::frameCount));
  EXPECT_EQ(time[3].rfind("realtimeSinceStartup: ", 0), 0u);

  console->SendCommand(std::string("ggv Application"));
  EXPECT_TRUE(Logged("targetFrameRate: " + std::to_string(platform::Application::targetFrameRate), LogType::Log));
  EXPECT_TRUE(Logged("screenWidth: " + std::to_string(platform::Screen::width), LogType::Log));
  EXPECT_TRUE(Logged("screenHeight: " + std::to_string(platform::Screen::height), LogType::Log));

  console->SendCommand(std::string("ggv PlayerData"));
  // Nothing has created a PlayerData in this test, and the command must say so instead of failing.
  EXPECT_TRUE(Logged("gold: (no PlayerData)", LogType::Log));

  console->SendCommand(std::string("ggv NoSuchType"));
  EXPECT_TRUE(log.AnyErrorContains("ERROR: GGV", "\"NoSuchType\""));
  console->SendCommand(std::string("ggv time"));  // type names are matched as written
  EXPECT_TRUE(log.AnyErrorContains("ERROR: GGV", "\"time\""));
}

TEST_F(ConsoleTest, GgvReadsTheLiveWallet) {
  PlayerData* data = platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
  data->AddCurrency(CurrencyType::Gold, 25);
  console->SendCommand(std::string("ggv PlayerData"));
  // Compares with what the object reports, not with 25, so the starting amount of the wallet does
  // not matter.
  EXPECT_TRUE(Logged("gold: " + std::to_string(data->Gold()), LogType::Log));
  EXPECT_TRUE(Logged("gems: " + std::to_string(data->Gems()), LogType::Log));
  EXPECT_TRUE(Logged("lives: " + std::to_string(data->Lives()), LogType::Log));
}

TEST_F(ConsoleTest, RowsShowTheMessageWithItsFileAndLine) {
  // Names the line of the log call directly below. Nothing may be put between the two, or the
  // expected number is off.
  const int line = __LINE__ + 1;
  platform::Debug::Log("located");
  world.StepFrame();
  LogElement* row = RowWithMessage("located");
  ASSERT_NE(row, nullptr);
  // The row adds the place in smaller type on a second line, without folders. The trace keeps the
  // full entry for the overlay.
  EXPECT_EQ(row->text->text, "located<size=18>\n(console_test.cpp:" + std::to_string(line) + ")</size>");
  EXPECT_NE(row->trace.find("console_test.cpp:" + std::to_string(line)), std::string::npos);

  // An empty trace has no place to show, so the text is the message alone.
  console->LogMessageReceived("bare", "", LogType::Log);
  world.StepFrame();
  ASSERT_NE(RowWithMessage("bare"), nullptr);
  EXPECT_EQ(RowWithMessage("bare")->text->text, "bare");
}

TEST_F(ConsoleTest, LocationIsTheFirstFileAndLineWithoutFolders) {
  // The place is the first file name followed by a colon and a number, with folders cut off at
  // either kind of slash. The colon after a drive letter, the double colon in a function name and
  // a colon without digits do not count.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/work/src/battle/enemy.cpp:42 (void Enemy::Die())", "enemy.cpp:42"},
      {"C:\\game\\src\\wave.cpp:7 (Wave::Start)", "wave.cpp:7"},
      {"no place here\nsrc/a.h:3 (f)\nsrc/b.h:9 (g)", "a.h:3"},
      {"Velmo::Console::Update()", ""},
      {"file.cpp: (f)", ""},
      {"", ""},
  };
  for (const auto& [trace, location] : cases) {
    SCOPED_TRACE(trace);
    EXPECT_EQ(Console::LocationOf(trace), location);
  }
}

TEST_F(ConsoleTest, RowsAreStripedInTurn) {
  for (int i = 0; i < 5; ++i) platform::Debug::Log("row " + std::to_string(i));
  world.StepFrame();
  ASSERT_GE(console->elements.size(), 5u);
  // Compares each row with the one before it, so the test does not depend on which colour the list
  // starts with.
  for (size_t i = 1; i < console->elements.size(); ++i) {
    LogElement* previous = console->elements[i - 1];
    LogElement* row = console->elements[i];
    EXPECT_NE(row->striped(), previous->striped()) << i;
    EXPECT_EQ(row->background->color(), row->striped() ? LogElement::kStripeColor : LogElement::kPlainColor) << i;
  }
}

TEST_F(ConsoleTest, IconFollowsTheType) {
  const std::vector<std::pair<LogType, platform::Color>> cases = {
      {LogType::Log, LogElement::kLogTint},         {LogType::Warning, LogElement::kWarningTint},
      {LogType::Error, LogElement::kErrorTint},     {LogType::Assert, LogElement::kErrorTint},
      {LogType::Exception, LogElement::kErrorTint},
  };
  for (const auto& [type, tint] : cases) {
    // The number of the type goes into the message, which lets RowWithMessage() find the row of
    // this round.
    const std::string message = "typed " + std::to_string(static_cast<int>(type));
    platform::Debug::Write(type, message, std::source_location::current());
    world.StepFrame();
    LogElement* row = RowWithMessage(message);
    ASSERT_NE(row, nullptr) << message;
    EXPECT_EQ(row->logType, type);
    EXPECT_EQ(row->image->color(), tint) << message;
  }
}

TEST_F(ConsoleTest, AFilteredWarningIsMadeHiddenAndComesBackWithItsFilter) {
  platform::Debug::LogWarning("early warning");
  platform::Debug::Log("plain log");
  world.StepFrame();
  Velmo::SwitchLogVisibility* warnings = Filter(1);
  // Hides rows that already exist and dims the button. The same call a second time undoes both.
  warnings->Switch(1);
  EXPECT_FALSE(console->showingWarnings);
  EXPECT_FLOAT_EQ(warnings->group->alpha, 0.12f);
  EXPECT_FALSE(RowWithMessage("early warning")->gameObject()->activeSelf());

  // Logged while the filter is off: the row is still created, but hidden, so it can come back
  // later.
  platform::Debug::LogWarning("late warning");
  platform::Debug::LogError("an error");
  world.StepFrame();
  LogElement* late = RowWithMessage("late warning");
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->gameObject()->activeSelf());
  EXPECT_TRUE(RowWithMessage("plain log")->gameObject()->activeSelf());
  EXPECT_TRUE(RowWithMessage("an error")->gameObject()->activeSelf());

  // Brings back both warnings, the one hidden by the switch and the one that was never shown.
  warnings->Switch(1);
  EXPECT_TRUE(console->showingWarnings);
  EXPECT_FLOAT_EQ(warnings->group->alpha, 1.0f);
  EXPECT_TRUE(late->gameObject()->activeSelf());
  EXPECT_TRUE(RowWithMessage("early warning")->gameObject()->activeSelf());
}

TEST_F(ConsoleTest, TheErrorFilterCoversErrorsAssertsAndExceptions) {
  for (LogType type : {LogType::Error, LogType::Assert, LogType::Exception, LogType::Log})
    platform::Debug::Write(type, "kind " + std::to_string(static_cast<int>(type)), std::source_location::current());
  world.StepFrame();
  Filter(2)->Switch(2);
  // Checks the whole list: a row is visible exactly when it is a plain log. A warning logged in
  // this test would break that rule, as this filter leaves warnings alone.
  for (LogElement* row : console->elements)
    EXPECT_EQ(row->gameObject()->activeSelf(), row->logType == LogType::Log) << row->text->text;
}

TEST_F(ConsoleTest, AMessageFromAnotherThreadBecomesARowOnTheNextFrame) {
  // Lets earlier messages become rows first, so the count taken next can change just because of
  // the worker.
  world.StepFrame();
  const size_t before = console->elements.size();
  std::thread worker([] { platform::Debug::LogWarning("from the worker"); });
  // After the join the message has been delivered, so finding no row yet means that it is waiting
  // and not that it is late.
  worker.join();
  EXPECT_EQ(console->elements.size(), before);  // not touched from the worker
  EXPECT_EQ(RowWithMessage("from the worker"), nullptr);
  EXPECT_GE(console->PendingMessageCount(), 1u);

  world.StepFrame();
  LogElement* row = RowWithMessage("from the worker");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->logType, LogType::Warning);
  EXPECT_EQ(row->image->color(), LogElement::kWarningTint);
  EXPECT_EQ(console->PendingMessageCount(), 0u);
}

TEST_F(ConsoleTest, OnlyTheLastRowsAreKept) {
  // Twenty more than fit: n0 to n19 drop out, and n20 becomes the first row.
  const int count = static_cast<int>(Console::kMaxRows) + 20;
  for (int i = 0; i < count; ++i) console->LogMessageReceived("n" + std::to_string(i), "", LogType::Log);
  world.StepFrame();
  ASSERT_EQ(console->elements.size(), Console::kMaxRows);
  EXPECT_EQ(console->elements.front()->text->text, "n20");
  EXPECT_EQ(console->elements.back()->text->text, "n" + std::to_string(count - 1));
  // Gives the dropped rows one more frame to leave the window, then counts the objects themselves
  // and not just the list.
  world.StepFrame();
  EXPECT_EQ(window->gameObject()->GetComponentsInChildren<LogElement>(true).size(), Console::kMaxRows);
}

TEST_F(ConsoleTest, CleanAllLogsEmptiesTheList) {
  platform::Debug::Log("one");
  platform::Debug::Log("two");
  world.StepFrame();
  console->CleanAllLogs();
  // The list is empty at once, while the row objects are counted after another frame. A later
  // message must still get its row.
  EXPECT_TRUE(console->elements.empty());
  world.StepFrame();
  EXPECT_TRUE(window->gameObject()->GetComponentsInChildren<LogElement>(true).empty());
  platform::Debug::Log("three");
  world.StepFrame();
  EXPECT_EQ(RowTexts().size(), 1u);
}

TEST_F(ConsoleTest, TheTraceOverlayOpensOnRealTimeAndCloses) {
  platform::Time::timeScale = 0;  // the panel is used while the game is paused
  platform::Debug::Log("traced");
  console->LogMessageReceived("untraced", "", LogType::Log);
  world.StepFrame();
  Velmo::TraceLog* overlay = console->traceLog;
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());

  // Finds the right row although another message contains the same word: "untraced" does not begin
  // with it.
  LogElement* traced = RowWithMessage("traced");
  traced->ShowTrace();
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  EXPECT_EQ(overlay->text->text, traced->trace);
  // Time is scaled to 0, so reaching full size and opacity shows that the animation does not use
  // game time.
  world.Step(0.3);
  EXPECT_NEAR(overlay->background->alpha, Velmo::TraceLog::kBackgroundAlpha, 1e-4);
  EXPECT_NEAR(overlay->main->localScale().x, 1.0f, 1e-4);

  overlay->HideTraceLog();
  // Closing is done within 0.15 seconds, after which the overlay is switched off as well as faded
  // out.
  world.Step(0.15);
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_NEAR(overlay->background->alpha, 0.0f, 1e-4);

  RowWithMessage("untraced")->ShowTrace();
  // A row without a trace still opens the overlay, with a fixed text in place of the missing one.
  EXPECT_EQ(overlay->text->text, Velmo::TraceLog::kUnavailable);
  // The scale is shared by the whole program, so it is set back for whatever runs next.
  platform::Time::timeScale = 1;
}

TEST_F(ConsoleTest, ADestroyedConsoleStopsListening) {
  platform::Destroy(window->gameObject());
  // Lets the destruction take effect before the instance pointer is checked.
  world.StepFrame();
  EXPECT_EQ(Console::instance, nullptr);
  // Logging on any thread afterwards reaches no freed console.
  std::thread worker([] { platform::Debug::Log("after the console"); });
  // Waits for the worker, so its message has gone through the log before the test goes on.
  worker.join();
  platform::Debug::Log("after the console, main thread");
  world.StepFrame();
  EXPECT_EQ(Console::instance, nullptr);
}

}  // namespace
