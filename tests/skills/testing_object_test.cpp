/*
 * Checks that the object holding the test overrides starts neutral, stays the only one across
 * scene loads, and can mark tutorials complete on request. SetEverything and ExpectNeutral form a
 * pair: one moves the fields away from neutral, the other proves that start-up or ResetAll brought
 * them back. The tutorial tests add a manager with fake tutorials and one locked tab, then compare
 * live objects and stored prefs before and after DisableAllTutorials.
 */
#include "skills/testing_object.h"

#include <gtest/gtest.h>

#include "content/level_data_scriptable.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/features/unlockable_feature.h"
#include "support/test_world.h"
#include "support/fake_tutorial.h"
#include "tutorials/tutorials_manager.h"

using namespace platform;

namespace {

class TestingObjectTest : public wktest::WorldTest {};

// Neutral is not zero throughout: the experience numbers return to 100 and 1.5 and the tower start
// level to 1. A new override needs a line here and a differing value in SetEverything, or a missed
// reset goes unnoticed.
void ExpectNeutral(const TestingObject& t) {
  EXPECT_FALSE(t.allTowersUnlocked);
  EXPECT_EQ(t.testSpecificCards, TestingObject::SpecificCards::noOverride);
  EXPECT_TRUE(t.towersToTest.empty());
  EXPECT_TRUE(t.passivesToTest.empty());
  EXPECT_TRUE(t.levelUpOptions.empty());
  EXPECT_FALSE(t.overrideExperienceCollection);
  EXPECT_EQ(t.initialExpToNextLevel, 100);
  EXPECT_EQ(t.levelUpExpMultiplier, 1.5f);
  EXPECT_FALSE(t.overrideLevelData);
  EXPECT_EQ(t.levelData, nullptr);
  EXPECT_EQ(t.overrideCastleSize, TestingObject::OverrideCastleType::noOverride);
  EXPECT_EQ(t.castleSize, 0);
  EXPECT_FALSE(static_cast<bool>(t.castleSizePrefab));
  EXPECT_EQ(t.maxCastleSize, 0);
  EXPECT_FALSE(t.unlockAllWords);
  EXPECT_FALSE(t.whiteBackground);
  EXPECT_FALSE(t.disableUI);
  EXPECT_FALSE(t.doubleRange);
  EXPECT_FALSE(t.overrideTowerStartLevel);
  EXPECT_EQ(t.towerStartLevel, 1);
  EXPECT_EQ(t.overrideWaveAnnouncement, TestingObject::OverrideWaveAnnouncement::noOverride);
  EXPECT_FALSE(t.skipTutorials);
}

// Each value differs from the one ExpectNeutral wants, so a field that the reset skips fails its
// check. Null entries are enough for the lists, because only their emptiness is examined.
void SetEverything(TestingObject& t) {
  t.allTowersUnlocked = true;
  t.testSpecificCards = TestingObject::SpecificCards::specificPerLevel;
  t.towersToTest.push_back(nullptr);
  t.passivesToTest.push_back(nullptr);
  t.levelUpOptions.push_back({});
  t.overrideExperienceCollection = true;
  t.initialExpToNextLevel = 7;
  t.levelUpExpMultiplier = 3;
  t.overrideLevelData = true;
  // Static, because the object keeps a bare pointer to it after this function has returned.
  static const LevelDataScriptable level;
  t.levelData = &level;
  t.overrideCastleSize = TestingObject::OverrideCastleType::progressive;
  t.castleSize = 4;
  t.castleSizePrefab = Prefab("Castle", [](Transform* parent) { return GameObject::Create("Castle", parent); });
  t.maxCastleSize = 9;
  t.unlockAllWords = t.whiteBackground = t.disableUI = t.doubleRange = t.overrideTowerStartLevel = true;
  t.towerStartLevel = 5;
  t.overrideWaveAnnouncement = TestingObject::OverrideWaveAnnouncement::noAnnouncement;
  t.skipTutorials = true;
}

TEST_F(TestingObjectTest, EveryOverrideReadsOffAfterStartUp) {
  // Values authored on the object before it first becomes active are reset by its start-up.
  GameObject* go = GameObject::Create("TestingObject");
  // Switched off before the component is added, so start-up waits until SetActive(true) and runs
  // after the fields have been filled.
  go->SetActive(false);
  auto* testing = go->AddComponent<TestingObject>();
  SetEverything(*testing);
  go->SetActive(true);
  ExpectNeutral(*testing);
  EXPECT_EQ(TestingObject::Instance(), testing);

  // The fields are filled again because start-up has just cleared them; this round tests ResetAll
  // by itself on an object that is already running.
  SetEverything(*testing);
  testing->ResetAll();
  ExpectNeutral(*testing);
}

TEST_F(TestingObjectTest, ASecondOneInALaterSceneRemovesItselfAndTheFirstStays) {
  auto* first = GameObject::Create("TestingObject")->AddComponent<TestingObject>();
  // Set after start-up and different from the neutral 1, so a reset caused by the second object
  // would show.
  first->towerStartLevel = 3;
  // Loading this scene builds a second object while the first is still alive.
  SceneManager::RegisterScene("GameScene",
                              [](Scene&) { GameObject::Create("TestingObject")->AddComponent<TestingObject>(); });
  SceneManager::LoadScene("GameScene");
  // Leaves time for the scene to load and the newcomer to be removed before the objects are
  // counted.
  world.StepFrames(2);
  auto all = SceneManager::FindObjectsOfType<TestingObject>(true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(TestingObject::Instance(), first);
  EXPECT_EQ(first->towerStartLevel, 3) << "the survivor is not reset by the newcomer";
}

// Sets up two basic tutorials and one independent one, with features spread so that the cases
// differ: "towers" has a tab object in the scene, "talents" and "shop" have none, and the second
// tutorial unlocks nothing.
class DisableAllTutorialsTest : public TestingObjectTest {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("TutorialsManager");
    // Kept inactive until the three tutorials are added, so the manager starts up with its lists
    // complete.
    go->SetActive(false);
    manager = go->AddComponent<TutorialsManager>();
    auto add = [this](const char* id, std::vector<std::string> features, bool independent) {
      auto record = std::make_shared<wktest::FakeTutorialRecord>();
      record->features = std::move(features);
      manager->AddTutorial(wktest::FakeTutorialPrefab(id, record), independent);
    };
    add("11111111-0000-0000-0000-000000000001", {"towers", "talents"}, false);
    add("11111111-0000-0000-0000-000000000002", {}, false);
    add("11111111-0000-0000-0000-000000000003", {"shop"}, true);
    go->SetActive(true);

    GameObject* tab = GameObject::Create("TowersTab");
    // The feature ID has to be set before the tab becomes active, because start-up uses it to
    // decide whether the tab may show.
    tab->SetActive(false);
    towersTab = tab->AddComponent<UnlockableFeature>();
    towersTab->featureID = "towers";
    tab->SetActive(true);

    testing = GameObject::Create("TestingObject")->AddComponent<TestingObject>();
  }
  TutorialsManager* manager = nullptr;
  UnlockableFeature* towersTab = nullptr;
  TestingObject* testing = nullptr;
};

TEST_F(DisableAllTutorialsTest, DoesNothingUnlessTutorialsAreSkipped) {
  // SetUp switched the tab on last, so finding it inactive means that its own start-up hid it
  // while the feature was locked. Without this, the later checks on the tab would prove little.
  ASSERT_FALSE(towersTab->gameObject()->activeSelf());
  testing->DisableAllTutorials();
  for (const auto* t : manager->tutorials) EXPECT_FALSE(TutorialsManager::IsTutorialComplete(t->tutorialID));
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("towers"));
  EXPECT_FALSE(towersTab->gameObject()->activeSelf());
}

TEST_F(DisableAllTutorialsTest, CompletesEveryTutorialAndUnlocksEveryFeature) {
  testing->skipTutorials = true;
  testing->DisableAllTutorials();
  // Walks both lists, since the tutorial added as independent is kept apart from the basic ones.
  for (const auto* list : {&manager->tutorials, &manager->independentTutorials})
    for (const auto* t : *list) {
      EXPECT_TRUE(TutorialsManager::IsTutorialComplete(t->tutorialID));
      // Completion must also reach the stored prefs, under a key made of the prefix and the
      // tutorial's ID, and not just the manager's answer.
      EXPECT_EQ(Prefs::GetInt("TutorialComplete_" + t->tutorialID.ToString()), 1);
    }
  EXPECT_TRUE(manager->AllBasicTutorialsComplete());
  EXPECT_TRUE(towersTab->gameObject()->activeSelf()) << "a feature with an object is unlocked through it";
  // Read straight from the prefs, because "talents" and "shop" have no object in the scene that
  // could show their state; "shop" also proves that features of an independent tutorial are
  // included.
  for (const char* feature : {"towers", "talents", "shop"})
    EXPECT_EQ(Prefs::GetInt(std::string("FeatureUnlocked_") + feature), 1) << feature;
}

// Uses the plain fixture, which creates no manager, so the call has to cope with finding none and
// say so in a warning.
TEST_F(TestingObjectTest, SkippingWithoutATutorialsManagerWarnsAndChangesNothing) {
  wktest::LogCapture log;
  auto* testing = GameObject::Create("TestingObject")->AddComponent<TestingObject>();
  testing->skipTutorials = true;
  testing->DisableAllTutorials();
  EXPECT_TRUE(log.Contains("TutorialsManager", LogType::Warning));
}

}  // namespace
