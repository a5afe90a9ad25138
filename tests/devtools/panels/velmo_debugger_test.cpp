/*
 * Drives the debugger panel through queued input, direct calls and scene loads, then checks where
 * its container sits, which window is open and which rows it lists. The fixture builds the panel
 * for each test, and queued keys and touches take effect only when the world steps a frame.
 * Showing and hiding slide the container between y 0 and its own height, so tests that check a
 * position step past the slide first. The last test skips the panel's looks and writes a console
 * field straight through its setter.
 */
#include "devtools/panels/velmo_debugger.h"

#include "devtools/panels/actions.h"
#include "devtools/panels/debugging_variables.h"
#include "devtools/panels/marked_behaviour.h"
#include "platform/app/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using Velmo::VelmoDebugger;

class VelmoDebuggerTest : public WorldTest {
 protected:
  void SetUp() override { debugger = wardkeep::BuildVelmoDebugger(); }
  // The time scale is static and outlives a test, so tests that pause or speed up time must not
  // leave their value to the next one.
  void TearDown() override { platform::Time::timeScale = 1; }
  float ContainerY() const { return debugger->container->anchoredPosition().y; }
  // The parked position equals the container's own height, so the expected y is read from the
  // layout instead of being a fixed number.
  float Hidden() const { return debugger->container->rect().height; }
  // Queues the press and the release together, so both reach the panel in the same frame.
  void Key(int key) {
    platform::Input::Push(platform::KeyEvent{key, true});
    platform::Input::Push(platform::KeyEvent{key, false});
  }
  // Sends one finger's event with the index of that finger and the number of touches:
  // Finger(T::Down, 3) passes index 2 and count 3.
  void Finger(platform::PointerEvent::Type type, int touchCount) {
    platform::Input::Push(platform::PointerEvent{type, {540, 900}, touchCount - 1, touchCount});
  }
  VelmoDebugger* debugger = nullptr;
};

TEST_F(VelmoDebuggerTest, StartsParkedAboveWithTheActionsWindowOpenOnItsOwnCanvas) {
  ASSERT_EQ(VelmoDebugger::instance, debugger);
  EXPECT_EQ(debugger->canvas->sortingOrder, 90);
  EXPECT_EQ(debugger->currentWindow, 1);
  EXPECT_FALSE(debugger->showing);
  EXPECT_GT(Hidden(), 0);
  EXPECT_FLOAT_EQ(ContainerY(), Hidden());
  EXPECT_EQ(wardkeep::BuildVelmoDebugger(), debugger);  // once per run
  // Living in the persistent scene is what lets the same panel survive a scene load.
  EXPECT_EQ(debugger->gameObject()->scene(), &platform::SceneManager::PersistentScene());
}

TEST_F(VelmoDebuggerTest, SetActiveWindowShowsOneWindowAndTintsItsTab) {
  // The panel starts on window 1, so this order makes each step a real change and ends by going
  // back to the first window.
  for (int open : {0, 2, 1}) {
    SCOPED_TRACE(open);
    debugger->SetActiveWindow(open);
    EXPECT_EQ(debugger->currentWindow, open);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(debugger->windows[i]->activeSelf(), i == open);
      EXPECT_EQ(debugger->windowsButtons[i]->color(),
                i == open ? platform::Color(1, 0.7f, 0.35f, 1) : platform::Color(0.5f, 0.5f, 0.5f, 1));
    }
  }
}

TEST_F(VelmoDebuggerTest, OpeningTheConsoleRaisesConsoleOpened) {
  int raised = 0;
  // Window 2 is opened before the console, so a count of 1 shows that switching to another window
  // does not raise the event.
  debugger->consoleOpened.Subscribe([&] { ++raised; });
  debugger->SetActiveWindow(2);
  debugger->SetActiveWindow(0);
  EXPECT_EQ(raised, 1);
}

TEST_F(VelmoDebuggerTest, TheBackQuoteKeyTogglesThePanelInUnscaledTime) {
  platform::Time::timeScale = 0;  // a paused game still gets its panel
  Key(96);
  world.StepFrame();
  EXPECT_TRUE(debugger->showing);
  world.Step(0.35);
  EXPECT_FLOAT_EQ(ContainerY(), 0);

  Key(96);
  world.StepFrame();
  EXPECT_FALSE(debugger->showing);
  // 0.15 s is partway through the slide, so the container must lie strictly between its two ends;
  // the further 0.2 s finishes it.
  world.Step(0.15);
  EXPECT_GT(ContainerY(), 0);
  EXPECT_LT(ContainerY(), Hidden());
  world.Step(0.2);
  EXPECT_FLOAT_EQ(ContainerY(), Hidden());
}

TEST_F(VelmoDebuggerTest, OtherKeysLeaveThePanelAlone) {
  Key('a');
  world.StepFrame();
  EXPECT_FALSE(debugger->showing);
}

TEST_F(VelmoDebuggerTest, AThreeFingerTapTogglesOncePerTouch) {
  using T = platform::PointerEvent::Type;
  Finger(T::Down, 1);
  Finger(T::Down, 2);
  world.StepFrame();
  EXPECT_FALSE(debugger->showing);  // two fingers are a game gesture
  Finger(T::Down, 3);
  world.StepFrame();
  EXPECT_TRUE(debugger->showing);
  Finger(T::Down, 4);  // the same touch growing is no second tap
  world.StepFrame();
  EXPECT_TRUE(debugger->showing);
  // The count has to fall again before a new tap can toggle: the fingers lift one by one, then
  // three new downs close the panel.
  for (int n = 4; n >= 1; --n) Finger(T::Up, n);
  world.StepFrame();
  Finger(T::Down, 1);
  Finger(T::Down, 2);
  Finger(T::Down, 3);
  world.StepFrame();
  EXPECT_FALSE(debugger->showing);
}

TEST_F(VelmoDebuggerTest, TheConsoleButtonShowsTheConsole) {
  debugger->consoleButton->Press();
  EXPECT_TRUE(debugger->showing);
  EXPECT_EQ(debugger->currentWindow, 0);
}

TEST_F(VelmoDebuggerTest, ASceneLoadParksThePanelAndRebuildsItsLists) {
  platform::SceneManager::RegisterScene("PanelTestScene", [](platform::Scene&) {
    platform::GameObject::Create("Marked")->AddComponent<MarkedBehaviour>();
  });
  // The panel is fully open before the load, so the later checks prove that the load itself parked
  // it.
  debugger->ShowDebugger();
  world.Step(0.4);
  ASSERT_FLOAT_EQ(ContainerY(), 0);
  const size_t actionRowsBefore = debugger->action->instantedPanels.size();

  platform::SceneManager::LoadScene("PanelTestScene");
  world.StepFrames(2);
  EXPECT_EQ(VelmoDebugger::instance, debugger);
  EXPECT_FALSE(debugger->showing);
  EXPECT_FLOAT_EQ(ContainerY(), Hidden());
  EXPECT_EQ(debugger->debuggingVariables->Rows().size(), 3u);  // the marked pair and the time scale
  // MarkedBehaviour adds six console fields and one console function, which makes seven new rows.
  EXPECT_EQ(debugger->action->instantedPanels.size(), actionRowsBefore + 7);
}

TEST_F(VelmoDebuggerTest, TheTimeScaleFieldWritesThroughThePauseControl) {
  auto* time = platform::GameObject::Create("TimeManager")->AddComponent<com::Velmo::Tools::TimeManager>();
  Velmo::DebugMembers m;
  debugger->DescribeDebugMembers(m);
  const Velmo::DebugMembers::Field* field = nullptr;
  // Compares the mark as well as the name, because one name can be registered under both marks, as
  // title is in MarkedBehaviour.
  for (const auto& f : m.fields())
    if (f.mark == Velmo::DebugMembers::Mark::ConsoleField && f.name == "timeScale") field = &f;
  ASSERT_NE(field, nullptr);
  field->set(Velmo::DebugValue(2.0f));
  world.StepFrame();  // the pause control rewrites the scale each frame
  EXPECT_FLOAT_EQ(platform::Time::timeScale, 2.0f);
  EXPECT_EQ(std::get<float>(field->get()), 2.0f);

  LogCapture log;
  // A negative scale is refused with a warning, and the earlier 2 stays in force after another
  // frame.
  field->set(Velmo::DebugValue(-1.0f));
  world.StepFrame();
  EXPECT_FLOAT_EQ(time->normalTimescale, 2.0f);
  EXPECT_TRUE(log.Contains("time scale below 0", platform::LogType::Warning));
}

}  // namespace
}  // namespace wktest
