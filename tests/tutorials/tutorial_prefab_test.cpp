/*
 * Turns small pieces of authored tutorial content into templates held by a TutorialsManager, and
 * checks which features are locked as a result. A test first installs its content as the current
 * ContentDatabase, then builds the manager. That order is needed because the manager helper takes
 * no content argument and works from what was installed before it.
 */
#include "tutorials/tutorial_prefab.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/content_database.h"
#include "content/tutorial_data.h"
#include "platform/core/game_object.h"
#include "progression/features/unlockable_feature.h"
#include "support/test_world.h"
#include "tutorials/tutorial_object.h"
#include "tutorials/tutorials_manager.h"

namespace wktest {
namespace {

class TutorialPrefabTest : public WorldTest {
 protected:
  // The content instance is static, so it would outlast the test and show its tutorials to the
  // next one.
  void TearDown() override { ContentDatabase::SetInstance(nullptr); }
  // The content of a tutorials.json and nothing else.
  static void UseTutorials(const std::string& text) {
    TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it. The directory lives until the function returns, after the load.
    std::ofstream(dir.path() / "tutorials.json") << text;
    ContentDatabase::SetInstance(ContentDatabase::Load(dir.path()).content);
  }
  TutorialsManager* Manager() {
    platform::GameObject* go = platform::GameObject::Create("TutorialsManager");
    // Inactive while the lists are filled, so the manager's start-up runs at SetActive(true) and
    // finds every tutorial in place.
    go->SetActive(false);
    auto* manager = go->AddComponent<TutorialsManager>();
    AddContentTutorials(*manager);
    go->SetActive(true);
    return manager;
  }
};

TEST_F(TutorialPrefabTest, EachAuthoredTutorialBecomesATemplateOfItsKindWithItsFeatures) {
  UseTutorials(R"({"tutorials": [{"id": "bbbbbbbb-0000-0000-0000-000000000001", "kind": "TowerUpgradesTutorial",
                   "savesProgress": false, "texts": ["1", "2", "3", "4", "5", "6"]}],
                   "independentTutorials": [{"id": "bbbbbbbb-0000-0000-0000-000000000002", "kind": "NukeTutorial",
                   "texts": ["a", "b"]}]})");
  TutorialsManager* manager = Manager();
  ASSERT_EQ(manager->tutorials.size(), 1u);
  ASSERT_EQ(manager->independentTutorials.size(), 1u);
  const TutorialObject* upgrades = manager->tutorials[0];
  EXPECT_EQ(upgrades->tutorialID.ToString(), "bbbbbbbb-0000-0000-0000-000000000001");
  EXPECT_FALSE(upgrades->savesProgress);
  EXPECT_EQ(upgrades->FeaturesUnlocked(), std::vector<std::string>{"towers"});
  EXPECT_EQ(manager->independentTutorials[0]->FeaturesUnlocked(), std::vector<std::string>{"nuke"});
  EXPECT_FALSE(upgrades->gameObject()->activeInHierarchy()) << "a template never runs";
  // Every kind's behaviour answers with its own features.
  for (const TutorialKind& kind : kTutorialKinds) {
    // Only the kind is set: a template has to build and report its features without an id or
    // texts.
    TutorialData data;
    data.kind = std::string(kind.name);
    platform::GameObject* built = platform::Instantiate(TutorialPrefab(data), manager->transform());
    ASSERT_NE(built, nullptr) << kind.name;
    EXPECT_EQ(built->GetComponent<TutorialObject>()->FeaturesUnlocked(), TutorialKindFeatures(kind.name));
  }
}

TEST_F(TutorialPrefabTest, AFeatureWhoseTutorialIsNotAuthoredIsOpenFromTheStart) {
  UseTutorials(R"({"tutorials": [{"id": "bbbbbbbb-0000-0000-0000-000000000003", "kind": "TalentsTutorial",
                   "texts": ["1", "2", "3"]}]})");
  // Opened before the manager is built, since the warning checked below is logged during that
  // step.
  LogCapture log;
  Manager();
  EXPECT_FALSE(UnlockableFeature::IsFeatureUnlocked("talents")) << "its tutorial introduces it";
  for (const char* feature : {"towers", "shop", "daily_rewards", "battle_chest", "bosses", "nuke", "active_talents"})
    EXPECT_TRUE(UnlockableFeature::IsFeatureUnlocked(feature)) << feature;
  EXPECT_TRUE(log.Contains("No TowerUpgradesTutorial in the content", platform::LogType::Warning));
}

}  // namespace
}  // namespace wktest
