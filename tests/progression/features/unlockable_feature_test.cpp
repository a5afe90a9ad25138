/*
 * Checks how an unlockable object decides, when it is enabled, whether to stay shown or hide
 * itself, and how unlocks reach storage. The decision rests on an integer in Prefs under a key
 * made from the feature's id, or on the flag that marks it unlocked from the start. A stored
 * unlock therefore outlives the object and can even be made before one exists. Further tests let
 * the tutorials manager unlock features at start up and exercise the daily missions.
 */
#include "progression/features/unlockable_feature.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "progression/features/daily_missions_system.h"
#include "skills/testing_object.h"
#include "support/test_world.h"
#include "support/fake_tutorial.h"
#include "tutorials/tutorials_manager.h"

using namespace platform;

namespace {

// Builds the object inactive so that the id is set before the enable check, as a scene does.
UnlockableFeature* MakeFeature(const std::string& id, bool unlockedFromStart = false) {
  GameObject* go = GameObject::Create("Feature_" + id);
  go->SetActive(false);
  auto* feature = go->AddComponent<UnlockableFeature>();
  feature->featureID = id;
  feature->isUnlockedFromStart = unlockedFromStart;
  go->SetActive(true);
  return feature;
}

// An unlockable object of another kind than UnlockableFeature.
class OtherUnlockable : public UnlockableFeatureAbstract {
 public:
  void ActivateForNow() override {}
  void DeactivateForNow() override {}
  void Unlock() override {}
};

class UnlockableFeatureTest : public wktest::WorldTest {};

TEST_F(UnlockableFeatureTest, TheUnlockKeyIsThePrefixJoinedToTheID) {
  EXPECT_EQ(UnlockableFeatureAbstract::UnlockKey("shop"), "FeatureUnlocked_shop");
  UnlockableFeature::UnlockFeature("battle_chest");
  EXPECT_EQ(Prefs::GetInt("FeatureUnlocked_battle_chest"), 1);
}

TEST_F(UnlockableFeatureTest, ALockedFeatureIsHiddenAndAfterUnlockStaysShownAcrossAMenuReload) {
  // The builder runs at each load and makes a new object with the same id, so only the stored key
  // can carry the unlock over the reload.
  SceneManager::RegisterScene("MenuScene", [](Scene&) { MakeFeature("talents"); });
  SceneManager::LoadScene("MenuScene");
  UnlockableFeature* tab = UnlockableFeature::FindByID("talents");
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->gameObject()->activeSelf());
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("talents"));

  UnlockableFeature::UnlockFeature("talents");
  EXPECT_TRUE(tab->gameObject()->activeSelf());
  EXPECT_FALSE(tab->temporarilyActive);
  EXPECT_EQ(Prefs::GetInt("FeatureUnlocked_talents"), 1);

  SceneManager::LoadScene("MenuScene");
  world.StepFrame();
  // Looked up again, since `tab` still points at the object of the first load.
  tab = UnlockableFeature::FindByID("talents");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->gameObject()->activeSelf());
  tab->gameObject()->SetActive(false);
  tab->gameObject()->SetActive(true);
  EXPECT_TRUE(tab->gameObject()->activeSelf()) << "an unlocked feature stays as the scene has it";
}

TEST_F(UnlockableFeatureTest, ActivateForNowShowsALockedFeatureUntilItIsEnabledAgain) {
  UnlockableFeature* nuke = MakeFeature("nuke");
  ASSERT_FALSE(nuke->gameObject()->activeSelf());
  // The feature is shown although no key says so; the next enable check therefore hides it again.
  nuke->ActivateForNow();
  EXPECT_TRUE(nuke->gameObject()->activeSelf());
  EXPECT_FALSE(Prefs::HasKey("FeatureUnlocked_nuke")) << "showing for now stores nothing";
  nuke->gameObject()->SetActive(false);
  nuke->gameObject()->SetActive(true);
  EXPECT_FALSE(nuke->gameObject()->activeSelf());
}

TEST_F(UnlockableFeatureTest, UnlockedFromStartIsUnlockedButNotAStoredUnlock) {
  UnlockableFeature* towers = MakeFeature("towers", true);
  EXPECT_TRUE(towers->IsUnlocked());
  EXPECT_TRUE(towers->gameObject()->activeSelf());
  // IsUnlocked on the object takes the start flag into account, the static query only the stored
  // key.
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("towers"));
}

TEST_F(UnlockableFeatureTest, AStoredValueOtherThanOneIsLocked) {
  // Only the value 1 means unlocked; 2 is neither 0 nor absent, so a test for non-zero would
  // wrongly open the shop.
  Prefs::SetInt("FeatureUnlocked_shop", 2);
  UnlockableFeature* shop = MakeFeature("shop");
  EXPECT_FALSE(shop->IsUnlocked());
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("shop"));
  EXPECT_FALSE(shop->gameObject()->activeSelf());
}

TEST_F(UnlockableFeatureTest, UnlockingAnIDWithNoObjectStoresTheKeyForALaterObject) {
  // No object has this id yet, so the unlock can do no more than store the key. The later object
  // finds it in its first enable check and stays shown.
  UnlockableFeature::UnlockFeature("daily_rewards");
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("daily_rewards"));
  UnlockableFeature* later = MakeFeature("daily_rewards");
  EXPECT_TRUE(later->gameObject()->activeSelf());
}

TEST_F(UnlockableFeatureTest, FindByIDSeesInactiveObjectsAndOnlyReturnsUnlockableFeatures) {
  UnlockableFeature* bosses = MakeFeature("bosses");
  ASSERT_FALSE(bosses->gameObject()->activeInHierarchy());
  EXPECT_EQ(UnlockableFeature::FindByID("bosses"), bosses);
  EXPECT_EQ(UnlockableFeature::FindByID("missing"), nullptr);

  GameObject* go = GameObject::Create("Other");
  // This object has a matching id but another type, so the lookup gives null instead of a wrongly
  // typed pointer. The unlock below still stores its key.
  go->AddComponent<OtherUnlockable>()->featureID = "active_talents";
  EXPECT_EQ(UnlockableFeature::FindByID("active_talents"), nullptr);
  UnlockableFeature::UnlockFeature("active_talents");
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("active_talents"));
}

TEST_F(UnlockableFeatureTest, TheTestOverrideKeepsLockedFeaturesVisibleOnlyInDebugBuilds) {
  // Must exist before the feature, whose enable check runs inside MakeFeature. Nothing is stored,
  // so the feature is locked and can be visible only through the override.
  GameObject::Create("TestingObject")->AddComponent<TestingObject>()->skipTutorials = true;
  UnlockableFeature* shop = MakeFeature("shop");
#ifdef NDEBUG
  EXPECT_FALSE(shop->gameObject()->activeSelf());
#else
  EXPECT_TRUE(shop->gameObject()->activeSelf());
#endif
}

TEST_F(UnlockableFeatureTest, TutorialsManagerStartUpUnlocksTheFeaturesOfCompletedTutorials) {
  UnlockableFeature* shop = MakeFeature("shop");
  GameObject* go = GameObject::Create("TutorialsManager");
  // Inactive while the tutorials and their completion are set up, because start up, which reads
  // them, runs on activation.
  go->SetActive(false);
  auto* manager = go->AddComponent<TutorialsManager>();
  auto add = [manager](const char* id, const char* feature, bool independent) {
    auto record = std::make_shared<wktest::FakeTutorialRecord>();
    record->features = {feature};
    manager->AddTutorial(wktest::FakeTutorialPrefab(id, record), independent);
  };
  add("22222222-0000-0000-0000-000000000001", "shop", false);
  add("22222222-0000-0000-0000-000000000002", "nuke", true);
  add("22222222-0000-0000-0000-000000000003", "bosses", true);
  TutorialsManager::SaveTutorialCompletion(manager->tutorials[0]->tutorialID);
  TutorialsManager::SaveTutorialCompletion(manager->independentTutorials[0]->tutorialID);
  go->SetActive(true);
  EXPECT_TRUE(manager->initialized);
  EXPECT_TRUE(shop->gameObject()->activeSelf());
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("shop"));
  EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked("nuke"));
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("bosses")) << "its tutorial is not complete";
  // True although the third tutorial is open, since that one was added as independent and does not
  // count here.
  EXPECT_TRUE(manager->AllBasicTutorialsComplete());
}

TEST(DailyMissionTest, ProgressReachesTheGoalAndResets) {
  DailyMission mission("Kill", "Defeat enemies", 3);
  EXPECT_EQ(mission.missionProgress, 0);
  EXPECT_FALSE(mission.IsCompleted());
  mission.AddProgress(2);
  EXPECT_FALSE(mission.IsCompleted());
  mission.AddProgress(1);
  EXPECT_TRUE(mission.IsCompleted());
  mission.Reset();
  EXPECT_FALSE(mission.IsCompleted());
  DailyMission other("Kill", "Defeat enemies", 3);
  // Equal arguments still give different ids, so missions can be told apart by id and not by name.
  EXPECT_NE(mission.uniqueID.ToString(), other.uniqueID.ToString());
}

TEST_F(UnlockableFeatureTest, DailyMissionsSystemIsFoundInactiveAndLogsOnlyCompletedMissions) {
  GameObject* go = GameObject::Create("DailyMissions");
  auto* system = go->AddComponent<DailyMissionsSystem>();
  auto* ui = go->AddComponent<DailyMissionsUI>();
  // Switched off before the lookups, which must find inactive objects too.
  go->SetActive(false);
  system->dailyMissions.emplace_back("Win", "Win a battle", 1);
  system->dailyMissions.emplace_back("Spend", "Spend gold", 500);
  system->dailyMissions[0].AddProgress(1);
  // 499 of 500 is one short, so this mission must not be logged.
  system->dailyMissions[1].AddProgress(499);
  EXPECT_EQ(DailyMissionsSystem::Instance(), system);
  EXPECT_EQ(DailyMissionsSystem::UI(), ui);

  wktest::LogCapture log;
  system->CheckDailyMissions();
  EXPECT_TRUE(log.Contains("Daily Mission Completed: Win", LogType::Log));
  EXPECT_FALSE(log.Contains("Daily Mission Completed: Spend", LogType::Log));
  system->ResetDailyMissions();
  EXPECT_EQ(system->dailyMissions[0].missionProgress, 0);
  EXPECT_EQ(system->dailyMissions[1].missionProgress, 0);
}

}  // namespace
