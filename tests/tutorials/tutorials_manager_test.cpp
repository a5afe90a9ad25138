/*
 * Drives a TutorialsManager over fake tutorials to check which one it offers, when a completion is
 * stored and what a scene load undoes. A test plans its fakes through the fixture, adjusts their
 * records, then starts and ends tutorials through the manager. Records are shared with the fakes,
 * so a change made after the manager is built still counts and the starts of live copies can be
 * read back. A template and its live copy have the same id, so completion can be asked for through
 * the template.
 */
#include "tutorials/tutorials_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/features/unlockable_feature.h"
#include "services/analytics.h"
#include "support/fake_tutorial.h"
#include "support/test_world.h"
#include "tutorials/tutorial_object.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::Prefs;
using platform::SceneManager;

// Pads the number to 12 digits, so Id(3) ends in 000000000003. The text is 24 + 12 = 36 characters
// plus the terminator, which fits the 40 byte buffer.
std::string Id(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "33333333-0000-0000-0000-%012d", n);
  return text;
}

// Holds one manager and the records of its fakes. The index into `records` is the position in the
// plan across both lists: after Make(2, 1), records[2] belongs to Independent(0), whose id is
// Id(3).
class TutorialsManagerTest : public WorldTest {
 protected:
  // One fake to create: `independent` picks the list it joins, and `checkpoint` becomes the
  // record's savesProgress.
  struct Planned {
    bool independent = false;
    bool checkpoint = true;
    std::vector<std::string> features;
  };
  // A manager over fakes with ids 1.. in the order given; `beforeStart` runs before its start-up.
  template <class F>
  void MakeWith(const std::vector<Planned>& plan, F beforeStart) {
    GameObject* go = GameObject::Create("TutorialsManager");
    // Kept inactive so that start-up waits until the tutorials are added and `beforeStart` has
    // run.
    go->SetActive(false);
    manager = go->AddComponent<TutorialsManager>();
    for (size_t i = 0; i < plan.size(); ++i) {
      records.push_back(std::make_shared<FakeTutorialRecord>());
      records.back()->savesProgress = plan[i].checkpoint;
      records.back()->features = plan[i].features;
      manager->AddTutorial(FakeTutorialPrefab(Id(static_cast<int>(i) + 1), records.back()), plan[i].independent);
    }
    // The templates can already be reached here, so a test can store completions for start-up to
    // find.
    beforeStart();
    go->SetActive(true);
  }
  // `chain` chain fakes, then `independent` independent ones, all checkpoints.
  void Make(int chain, int independent) {
    std::vector<Planned> plan(chain + independent);
    for (int i = chain; i < chain + independent; ++i) plan[i].independent = true;
    MakeWith(plan, [] {});
  }
  // Returns the template, not the running copy; the copy comes from GetCurrentTutorial().
  TutorialObject* Chain(int i) const { return manager->tutorials[i]; }
  TutorialObject* Independent(int i) const { return manager->independentTutorials[i]; }
  // The id text of the active tutorial, "" when none.
  std::string Active() const {
    TutorialObject* active = manager->GetCurrentTutorial();
    return active ? active->tutorialID.ToString() : "";
  }
  static void Complete(const TutorialObject* t) { TutorialsManager::SaveTutorialCompletion(t->tutorialID); }
  static bool Done(const TutorialObject* t) { return TutorialsManager::IsTutorialComplete(t->tutorialID); }

  TutorialsManager* manager = nullptr;
  std::vector<std::shared_ptr<FakeTutorialRecord>> records;
};

TEST_F(TutorialsManagerTest, AnEmptyChainCountsAsComplete) {
  Make(0, 1);
  EXPECT_TRUE(manager->AllBasicTutorialsComplete());
  EXPECT_FALSE(manager->IsATutorialActive());
}

TEST_F(TutorialsManagerTest, TemplatesStayAsleepAndOnlyTheLiveCopyStarts) {
  Make(1, 0);
  EXPECT_FALSE(Chain(0)->gameObject()->activeInHierarchy()) << "a template never runs";
  manager->StartNextTutorial();
  TutorialObject* live = manager->GetCurrentTutorial();
  ASSERT_NE(live, nullptr);
  EXPECT_NE(live, Chain(0));
  EXPECT_EQ(live->tutorialID.ToString(), Id(1));
  EXPECT_TRUE(live->gameObject()->activeInHierarchy());
  EXPECT_EQ(records[0]->starts, 1);
}

TEST_F(TutorialsManagerTest, AChainTutorialNeverStartsWhileAnEarlierOneIsUnfinished) {
  Make(3, 0);
  records[0]->canStart = false;  // the first cannot start here (another scene, say)
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), "") << "the later ones wait although their own checks pass";
  EXPECT_FALSE(manager->CheckIfTutorialCanBeStarted(Chain(1)));
  EXPECT_FALSE(manager->CheckIfTutorialCanBeStarted(Chain(2)));

  // A stored value other than 0 lets the next one through; a missing key blocks like 0.
  Prefs::SetInt(TutorialsManager::CompletionKey(Chain(0)->tutorialID), 2);
  // The stored 2 clears the way for the second tutorial only. The third still waits, because the
  // second has no completion of its own.
  EXPECT_TRUE(manager->CheckIfTutorialCanBeStarted(Chain(1)));
  EXPECT_FALSE(manager->CheckIfTutorialCanBeStarted(Chain(2)));
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(2));
}

TEST_F(TutorialsManagerTest, AnIndependentTutorialDoesNotWaitForTheChain) {
  Make(2, 1);
  records[0]->canStart = false;  // the chain is stuck at its first, never completed
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(3));
}

TEST_F(TutorialsManagerTest, ATutorialThatEndsInsideItsOwnStartIsStoredComplete) {
  Make(1, 0);
  // The end arrives while StartNextTutorial is still running. The manager must already hold the
  // copy as its current tutorial by then, or the end would be refused with the error checked
  // below.
  records[0]->endOnStart = true;
  LogCapture log;
  manager->StartNextTutorial();
  world.StepFrame();
  EXPECT_TRUE(Done(Chain(0)));
  EXPECT_FALSE(log.ContainsError("Tutorial ended is not the active tutorial"));
  EXPECT_FALSE(manager->IsATutorialActive());
}

TEST_F(TutorialsManagerTest, TheChainComesFirstThenTheIndependentList) {
  Make(1, 2);
  // This is the first independent tutorial, Id(2). Since it cannot start, the offer after the
  // chain passes over it to Id(3).
  records[1]->canStart = false;
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(1));
  manager->GetCurrentTutorial()->EndTutorial();
  world.StepFrame();
  EXPECT_TRUE(Done(Chain(0)));
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(3)) << "the first independent one that may start";
  EXPECT_EQ(records[1]->starts, 0);
}

TEST_F(TutorialsManagerTest, EndingStoresTheCompletionAndDestroysTheCopy) {
  Make(1, 0);
  manager->StartNextTutorial();
  TutorialObject* live = manager->GetCurrentTutorial();
  // A Ref tests false once its object is destroyed, while the raw `live` pointer must not be used
  // after the frame below.
  platform::Ref<GameObject> copy(live->gameObject());
  live->EndTutorial();
  world.StepFrame();
  EXPECT_FALSE(copy) << "the live copy is gone";
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_TRUE(Done(Chain(0)));
  EXPECT_TRUE(manager->AllBasicTutorialsComplete());
  EXPECT_FALSE(manager->CheckIfTutorialCanBeStarted(Chain(0))) << "a completed tutorial is not offered again";
}

TEST_F(TutorialsManagerTest, EndingATutorialThatIsNotTheActiveOneStoresNothing) {
  Make(2, 1);
  LogCapture log;
  // None active.
  manager->TutorialEnded(Chain(0)->tutorialID);
  EXPECT_TRUE(log.ContainsError("Tutorial ended is not the active tutorial"));
  EXPECT_FALSE(Done(Chain(0)));

  // Another one active: it stays active.
  manager->StartTutorial(Chain(1)->tutorialID);
  ASSERT_EQ(Active(), Id(2));
  manager->TutorialEnded(Independent(0)->tutorialID);
  EXPECT_EQ(Active(), Id(2));
  EXPECT_FALSE(Done(Independent(0)));
  EXPECT_FALSE(Done(Chain(1)));
}

TEST_F(TutorialsManagerTest, NothingStartsOverARunningTutorialWhichStillFinishes) {
  Make(1, 1);
  manager->StartNextTutorial();
  TutorialObject* first = manager->GetCurrentTutorial();
  ASSERT_NE(first, nullptr);
  LogCapture log;
  manager->StartTutorial(Independent(0)->tutorialID);
  manager->StartNextTutorial();
  EXPECT_EQ(manager->GetCurrentTutorial(), first);
  EXPECT_EQ(records[1]->starts, 0);
  // The templates are inactive and are not counted by this search, so the one result is the live
  // copy.
  EXPECT_EQ(SceneManager::FindObjectsOfType<FakeTutorial>().size(), 1u) << "one live screen";
  first->EndTutorial();
  // Checked without stepping a frame: the completion is stored during EndTutorial itself.
  EXPECT_TRUE(Done(Chain(0)));
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(2)) << "the next offer starts the waiting one";
}

TEST_F(TutorialsManagerTest, AMissingTemplateIsReportedAndNothingStarts) {
  Make(1, 0);
  LogCapture log;
  EXPECT_FALSE(manager->CheckIfTutorialCanBeStarted(nullptr));
  manager->StartTutorial(com::Velmo::Tools::UniqueID(Id(99)));
  EXPECT_TRUE(log.ContainsError("Tutorial does not exist"));
  EXPECT_FALSE(manager->IsATutorialActive());
}

TEST_F(TutorialsManagerTest, ASceneLoadReopensWhatFollowsTheLastCheckpoint) {
  // A (checkpoint), B and C (no checkpoint), D (not done).
  MakeWith({{false, true, {}}, {false, false, {}}, {false, false, {}}, {false, false, {}}}, [] {});
  // A, B and C are complete, so the last completed checkpoint is A. The load must re-open B and C
  // behind it and leave A stored.
  for (int i = 0; i < 3; ++i) Complete(Chain(i));

  SceneManager::RegisterScene("Elsewhere", [](platform::Scene&) {});
  SceneManager::LoadScene("Elsewhere");
  world.StepFrame();
  EXPECT_TRUE(Done(Chain(0)));
  EXPECT_FALSE(Done(Chain(1)));
  EXPECT_FALSE(Done(Chain(2)));
  // The default of -1 tells a stored 0 from a missing key, which IsTutorialComplete alone would
  // not show.
  EXPECT_EQ(Prefs::GetInt(TutorialsManager::CompletionKey(Chain(1)->tutorialID), -1), 0) << "written back to 0";
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(2)) << "B is offered again, A is not";
}

TEST_F(TutorialsManagerTest, ACompletedIndependentTutorialIsNeverReopened) {
  // No checkpoint anywhere: the walk passes over the whole chain.
  MakeWith({{false, false, {}}, {true, false, {}}}, [] {});
  Complete(Chain(0));
  Complete(Independent(0));
  // Called directly, without a scene load, to test the reset alone.
  manager->ResetTempTutorials();
  EXPECT_FALSE(Done(Chain(0))) << "a chain tutorial after no checkpoint is re-opened";
  EXPECT_TRUE(Done(Independent(0)));
}

TEST_F(TutorialsManagerTest, ASceneLoadDestroysARunningTutorialWhichStaysIncomplete) {
  Make(1, 0);
  manager->StartNextTutorial();
  ASSERT_TRUE(manager->IsATutorialActive());
  SceneManager::RegisterScene("Elsewhere", [](platform::Scene&) {});
  // The manager outlives the load, as the same pointer is used afterwards, but the live copy does
  // not. As EndTutorial was never called, no completion is stored.
  SceneManager::LoadScene("Elsewhere");
  world.StepFrame();
  EXPECT_FALSE(manager->IsATutorialActive());
  EXPECT_FALSE(Done(Chain(0)));
  manager->StartNextTutorial();
  EXPECT_EQ(Active(), Id(1)) << "offered again";
}

TEST_F(TutorialsManagerTest, StartUpUnlocksTheFeaturesOfCompletedTutorialsOnly) {
  // The completion has to be stored before start-up, which is when features are unlocked. The
  // lambda captures `this` and not the pointer, because `manager` is only assigned inside
  // MakeWith.
  MakeWith({{false, true, {"towers"}}, {true, true, {"nuke"}}}, [this] { Complete(manager->independentTutorials[0]); });
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("nuke"));
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("towers"));
  // Ending a tutorial does not itself unlock its features.
  manager->StartNextTutorial();
  manager->GetCurrentTutorial()->EndTutorial();
  EXPECT_TRUE(Done(Chain(0)));
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("towers"));
}

TEST_F(TutorialsManagerTest, EachEndReportsItsStepEvenWhenNothingIsStored) {
  Make(2, 1);
  std::vector<std::string> events;
  Analytics::SetSink([&](const Analytics::Event& e) { events.push_back(e.ToJsonLine()); });
  manager->StartTutorial(Chain(1)->tutorialID);
  // The step is the position in the tutorial's own list, counted from 1: Chain(1) reports 2 and
  // Independent(0) reports 1. An id found in neither list reports 0.
  manager->GetCurrentTutorial()->EndTutorial();
  manager->TutorialEnded(Independent(0)->tutorialID);  // not active: still reported
  manager->TutorialEnded(com::Velmo::Tools::UniqueID(Id(42)));
  // The sink refers to the local `events`, so it is removed before the assertion below, which can
  // leave the test early.
  Analytics::SetSink(nullptr);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NE(events[0].find("\"feature_id\":\"FTUE\""), std::string::npos) << events[0];
  EXPECT_NE(events[0].find("\"tutorial_step\":2"), std::string::npos) << events[0];
  EXPECT_NE(events[1].find("\"feature_id\":\"ADV_TUTORIAL\""), std::string::npos) << events[1];
  EXPECT_NE(events[1].find("\"tutorial_step\":1"), std::string::npos) << events[1];
  EXPECT_NE(events[2].find("\"tutorial_step\":0"), std::string::npos) << "in neither list: " << events[2];
}

TEST_F(TutorialsManagerTest, ASecondManagerDestroysItselfAndTheFirstStays) {
  Make(1, 0);
  TutorialsManager* first = manager;
  // This object is active from the start, so the second manager's start-up is not held back as it
  // is in MakeWith.
  GameObject::Create("TutorialsManager")->AddComponent<TutorialsManager>();
  world.StepFrame();
  // Passing true includes inactive objects, so a duplicate that was merely switched off would
  // still be counted.
  EXPECT_EQ(SceneManager::FindObjectsOfType<TutorialsManager>(true).size(), 1u);
  EXPECT_EQ(TutorialsManager::Instance(), first);
}

}  // namespace
}  // namespace wktest
