/*
 * Follows the start-up of the online services from the request to its result. InitializeAsync only
 * changes the state; the outcome and its event come with a later frame step, so the tests check
 * once before stepping and once after. State, listeners and the simulated failure are static and
 * shared, and Application::Initialize resets them for a new run.
 */
#include "platform/app/online_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.h"
#include "support/test_world.h"

namespace {

using platform::OnlineServices;
using State = OnlineServices::State;

class OnlineServicesTest : public wktest::WorldTest {
 protected:
  // Counts successes and keeps the error texts, so a test can check how often each event was
  // raised and also that the other one stayed silent. The handlers point into this fixture, while
  // the events themselves are static.
  void SetUp() override {
    OnlineServices::initialized += [this] { ++successes; };
    OnlineServices::initializationFailed += [this](const std::string& e) { failures.push_back(e); };
  }
  int successes = 0;
  std::vector<std::string> failures;
};

TEST_F(OnlineServicesTest, InitialisationSucceedsAtTheNextFrame) {
  EXPECT_EQ(OnlineServices::state(), State::Uninitialized);
  OnlineServices::InitializeAsync();
  EXPECT_EQ(OnlineServices::state(), State::Initializing);
  EXPECT_FALSE(OnlineServices::attemptFinished());
  EXPECT_EQ(successes, 0);  // never inside the call

  world.StepFrame();
  EXPECT_EQ(OnlineServices::state(), State::Initialized);
  EXPECT_TRUE(OnlineServices::attemptFinished());
  EXPECT_EQ(OnlineServices::lastError(), "");
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(failures.empty());
}

TEST_F(OnlineServicesTest, FailureCarriesTheErrorAndAllowsARetry) {
  OnlineServices::SetFailure("no network");
  OnlineServices::InitializeAsync();
  world.StepFrame();
  // A failed attempt goes back to Uninitialized, the state from which a retry can start.
  // attemptFinished is what tells it apart from never having tried.
  EXPECT_EQ(OnlineServices::state(), State::Uninitialized);
  EXPECT_TRUE(OnlineServices::attemptFinished());
  EXPECT_EQ(OnlineServices::lastError(), "no network");
  EXPECT_EQ(failures, std::vector<std::string>{"no network"});
  EXPECT_EQ(successes, 0);

  OnlineServices::SetFailure("");
  OnlineServices::InitializeAsync();
  // The retry clears the finished flag at once, so code that polls it does not take the old
  // failure for the new result.
  EXPECT_FALSE(OnlineServices::attemptFinished());
  world.StepFrame();
  EXPECT_EQ(OnlineServices::state(), State::Initialized);
  EXPECT_EQ(OnlineServices::lastError(), "");
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(OnlineServicesTest, StartedDuringAFrameCompletesAtTheNextOne) {
  // A frame's Input phase may already have passed when a behaviour asks: the answer still waits.
  int hook = platform::Application::AddPhaseHook(platform::Application::Phase::Input,
                                                 [] { OnlineServices::InitializeAsync(); });
  world.StepFrame();
  // The hook is removed before the second frame, so the request is made only once.
  platform::Application::RemovePhaseHook(hook);
  EXPECT_EQ(OnlineServices::state(), State::Initializing);
  world.StepFrame();
  EXPECT_EQ(OnlineServices::state(), State::Initialized);
  EXPECT_EQ(successes, 1);
}

TEST_F(OnlineServicesTest, NoSecondInitialisation) {
  OnlineServices::InitializeAsync();
  OnlineServices::InitializeAsync();  // while initialising
  world.StepFrames(2);
  EXPECT_EQ(successes, 1);

  // A failure set after success must have no effect: the next call starts no new attempt, so
  // neither event is raised again.
  OnlineServices::SetFailure("late failure");
  OnlineServices::InitializeAsync();  // while initialised
  EXPECT_EQ(OnlineServices::state(), State::Initialized);
  world.StepFrames(2);
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(OnlineServices::state(), State::Initialized);
}

TEST_F(OnlineServicesTest, ANewRunStartsClean) {
  OnlineServices::SetFailure("down");
  OnlineServices::StartDataCollection();
  EXPECT_TRUE(OnlineServices::dataCollectionStarted());
  OnlineServices::InitializeAsync();

  platform::Application::Initialize("TestScene");  // what a new run (or test) does
  EXPECT_EQ(OnlineServices::state(), State::Uninitialized);
  EXPECT_FALSE(OnlineServices::dataCollectionStarted());
  EXPECT_EQ(OnlineServices::initialized.Count(), 0u);
  EXPECT_EQ(OnlineServices::initializationFailed.Count(), 0u);

  // A fresh attempt shows both resets at once: it succeeds although a failure was set earlier, and
  // the fixture's counter does not move.
  OnlineServices::InitializeAsync();
  world.StepFrame();
  EXPECT_EQ(OnlineServices::state(), State::Initialized);  // the failure was cleared too
  EXPECT_EQ(successes, 0);                                 // the old run's listener is gone
}

}  // namespace
