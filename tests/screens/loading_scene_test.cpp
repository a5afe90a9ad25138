/*
 * Builds the loading scene in a test world, first directly and then through scene loads by name,
 * and checks the objects it leaves behind. Both tests run with an empty content database installed
 * and the world clock offline. These two settings are global, so the fixture puts them back after
 * each test. The clock is the one object expected to outlast a scene change, which is why it is
 * compared by pointer across two loads.
 */
#include "screens/loading_scene.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/content_database.h"
#include "platform/app/application.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/world_time_api.h"
#include "screens/effects/button_clicks.h"
#include "screens/initializer.h"
#include "screens/menu/version_text.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::SceneManager;

class LoadingSceneTest : public WorldTest {
 protected:
  void SetUp() override {
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
    WorldTimeAPI::offline = true;
  }
  void TearDown() override {
    WorldTimeAPI::offline = false;
    ContentDatabase::SetInstance(nullptr);
  }
};

TEST_F(LoadingSceneTest, BuildsTheBarTheHiddenWindowTheClockAndTheClickSounds) {
  wardkeep::BuildLoadingScene();
  ASSERT_NE(SceneManager::FindObjectOfType<platform::Camera>(), nullptr);
  auto* init = SceneManager::FindObjectOfType<Initializer>();
  ASSERT_NE(init, nullptr);
  ASSERT_NE(init->loadingBar, nullptr);
  EXPECT_EQ(init->loadingBar->type, platform::Image::Type::Filled);
  EXPECT_EQ(init->loadingBar->fillMethod, platform::Image::FillMethod::Horizontal);
  ASSERT_NE(init->failedWindow, nullptr);
  EXPECT_FALSE(init->failedWindow->activeSelf());
  ASSERT_NE(init->retryButton, nullptr);
  EXPECT_TRUE(init->retryButton->transform()->IsChildOf(init->failedWindow->transform()));
  // ButtonClicks went on last, so the retry button has its click sound beside its own action.
  EXPECT_NE(SceneManager::FindObjectOfType<ButtonClicks>(), nullptr);
  EXPECT_EQ(init->retryButton->onClick.listenerCount(), 2);

  WorldTimeAPI* clock = WorldTimeAPI::Instance();
  ASSERT_NE(clock, nullptr);
  // Living in the persistent scene is what lets the clock outlast the scene that built it.
  EXPECT_EQ(clock->gameObject()->scene(), &SceneManager::PersistentScene());

  bool version = false;
  // One label with the right text is enough, so other version labels may exist beside it.
  for (VersionText* v : SceneManager::FindObjectsOfType<VersionText>())
    version = version || v->GetComponent<platform::Text>()->text == "v" + platform::Application::version();
  EXPECT_TRUE(version);
}

TEST_F(LoadingSceneTest, ASecondLoadingSceneKeepsTheLiveClock) {
  wardkeep::RegisterLoadingScene();
  SceneManager::LoadScene(wardkeep::kLoadingSceneName);
  WorldTimeAPI* clock = WorldTimeAPI::Instance();
  ASSERT_NE(clock, nullptr);
  // This load builds the scene a second time and could bring a second clock. The same pointer
  // shows the first one was kept, and the count of one shows no duplicate stayed beside it.
  SceneManager::LoadScene(wardkeep::kLoadingSceneName);
  EXPECT_EQ(WorldTimeAPI::Instance(), clock);
  EXPECT_EQ(SceneManager::FindObjectsOfType<WorldTimeAPI>().size(), 1u);
}

}  // namespace
}  // namespace wktest
