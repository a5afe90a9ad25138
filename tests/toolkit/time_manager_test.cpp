/*
 * Tests pausing by named reasons. Static calls add and remove holds, which are counted by name,
 * and the manager turns the outcome into Time::timeScale and pause events on its next frame, so
 * the tests step the world between a change and its check. The fixture creates the manager and
 * counts both events. Further tests cover outside writes to the time scale and survival across a
 * scene load.
 */
#include "toolkit/time_manager.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "support/test_world.h"

using namespace platform;
using com::Velmo::Tools::TimeManager;

namespace {

class TimeManagerTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    pauseToken = TimeManager::OnPause.Subscribe([this] { ++pauses; });
    unpauseToken = TimeManager::OnUnpause.Subscribe([this] { ++unpauses; });
    world.StepFrame();
  }
  void TearDown() override {
    // The handlers capture the fixture, and the static events outlive it, so they must be
    // unsubscribed before it goes away.
    TimeManager::OnPause.Unsubscribe(pauseToken);
    TimeManager::OnUnpause.Unsubscribe(unpauseToken);
  }
  int pauses = 0, unpauses = 0;
  EventToken pauseToken = 0, unpauseToken = 0;
};

TEST_F(TimeManagerTest, ReasonsAreCountedAndEventsFireOncePerChangeOfState) {
  TimeManager::AddReasonForPause("OptionsPanel");
  TimeManager::AddReasonForPause("OptionsPanel");
  TimeManager::AddReasonForPause("Revive");
  EXPECT_TRUE(TimeManager::Paused());
  EXPECT_EQ(Time::timeScale, 1.0f) << "takes effect at the next TimeManager frame";
  world.StepFrames(3);
  EXPECT_EQ(Time::timeScale, 0.0f);
  // Three holds and three frames still make one event, because only the change from running to
  // paused counts.
  EXPECT_EQ(pauses, 1);
  // OptionsPanel is held twice and Revive once; these calls leave OptionsPanel with 2 - 1 = 1
  // hold, and removing a name that is not held takes nothing from the others.
  TimeManager::RemoveReasonForPause("OptionsPanel");
  TimeManager::RemoveReasonForPause("Revive");
  TimeManager::RemoveReasonForPause("NotHeld");
  world.StepFrames(2);
  EXPECT_TRUE(TimeManager::Paused()) << "one OptionsPanel hold is left";
  EXPECT_EQ(TimeManager::GetReasonForPause(), "OptionsPanel");
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(unpauses, 0);
  TimeManager::RemoveReasonForPause("OptionsPanel");
  world.StepFrames(3);
  EXPECT_FALSE(TimeManager::Paused());
  EXPECT_EQ(TimeManager::GetReasonForPause(), "");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(unpauses, 1);
  EXPECT_EQ(pauses, 1);
}

TEST_F(TimeManagerTest, TimeScaleIsRewrittenEveryFrameAndGameTimeStandsStillWhilePaused) {
  // A value written from outside lasts only until the manager's next frame.
  Time::timeScale = 0.25f;
  world.StepFrame();
  EXPECT_EQ(Time::timeScale, 1.0f);
  TimeManager::AddReasonForPause("CardSelectionUI");
  world.StepFrame();
  // Read after the pause has taken hold, so the following second of real time must leave it
  // exactly equal.
  float t = Time::time;
  world.Step(1.0);
  EXPECT_EQ(Time::time, t);
  TimeManager::RemoveAllReasonsForPause();
  world.Step(0.5);
  EXPECT_GT(Time::time, t);
}

TEST_F(TimeManagerTest, ReasonListAndInstanceOutliveASceneLoadAndADuplicateDestroysItself) {
  SceneManager::RegisterScene("Next", [](Scene&) { GameObject::Create("dup")->AddComponent<TimeManager>(); });
  TimeManager* first = TimeManager::Instance();
  ASSERT_NE(first, nullptr);
  TimeManager::AddReasonForPause("Revive");
  SceneManager::LoadScene("Next");
  world.StepFrames(2);
  EXPECT_EQ(TimeManager::Instance(), first);
  EXPECT_EQ(SceneManager::FindObjectsOfType<TimeManager>(true).size(), 1u);
  EXPECT_TRUE(TimeManager::HasReasonForPause("Revive"));
  // The hold added before the load still keeps the game stopped in the new scene.
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_EQ(TimeManager::GetReasonsForPause(), std::vector<std::string>{"Revive"});
}

}  // namespace
