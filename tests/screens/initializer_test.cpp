/*
 * Runs the loading screen from its start to the menu and through its failures. The services are
 * initialised first, then the menu is loaded but held back while the bar fills, and the load is
 * released only if the clock has a time; any failure shows a window whose retry picks up at the
 * step that failed. The tests steer the outcome through static switches on the clock and the
 * services, which is why the fixture resets them around each test.
 */
#include "screens/initializer.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/content_database.h"
#include "platform/app/online_services.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progression/world_time_api.h"
#include "screens/loading_scene.h"
#include "screens/menu_scene.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::OnlineServices;
using platform::SceneManager;

// The loading scene over empty content (no time servers: the clock's attempt fails at once
// unless offline mode trusts the device clock), with "MenuScene" a scene that counts its builds.
class InitializerTest : public WorldTest {
 protected:
  void SetUp() override {
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
    WorldTimeAPI::offline = false;
    menuBuilds = 0;
    // Replaces the real menu with a counter, so a test can tell how often the scene was built
    // without needing the menu's content.
    SceneManager::RegisterScene("MenuScene", [](platform::Scene&) { ++menuBuilds; });
  }
  void TearDown() override {
    WorldTimeAPI::offline = false;
    OnlineServices::Reset();
    // RegisterMenuScene keeps a registered scene, so the game's builder is put back by hand.
    SceneManager::RegisterScene("MenuScene", [](platform::Scene&) { wardkeep::BuildMenuScene(); });
    ContentDatabase::SetInstance(nullptr);
  }

  Initializer* Build() {
    wardkeep::BuildLoadingScene();
    return SceneManager::FindObjectOfType<Initializer>(true);
  }
  static bool InMenu() { return SceneManager::GetActiveScene().name() == "MenuScene"; }
  static bool WindowShown(const Initializer* init) { return init->failedWindow->activeSelf(); }

  // Static because the scene builder is a lambda without captures, which can reach only static
  // state.
  static inline int menuBuilds = 0;
};

TEST_F(InitializerTest, OnAFastLoadTheBarStillTakesTwoSecondsFromATenthToAHalf) {
  WorldTimeAPI::offline = true;
  Initializer* init = Build();
  ASSERT_NE(init, nullptr);
  EXPECT_FLOAT_EQ(init->loadingBar->fillAmount(), 0);
  EXPECT_FALSE(WindowShown(init));

  world.Step(1.0);
  ASSERT_NE(init->sceneLoad, nullptr);
  EXPECT_FLOAT_EQ(init->sceneLoad->progress, 0.9f) << "the load itself is done at once";
  // The bar goes from 0.1 to 0.5 in 2 s, so halfway it stands at 0.1 + 0.2 = 0.3, and at 1.9 s at
  // about 0.48.
  EXPECT_NEAR(init->loadingBar->fillAmount(), 0.3f, 0.01f);
  world.Step(0.9);
  EXPECT_GT(init->loadingBar->fillAmount(), 0.45f);
  EXPECT_LT(init->loadingBar->fillAmount(), 0.5f);
  EXPECT_FALSE(InMenu());
  EXPECT_TRUE(OnlineServices::dataCollectionStarted()) << "the first initialisation succeeded";
}

TEST_F(InitializerTest, AClockWithATimeReleasesTheHeldLoadIntoTheMenu) {
  WorldTimeAPI::offline = true;
  Initializer* init = Build();
  world.Step(1.9);
  EXPECT_FALSE(init->sceneLoad->allowSceneActivation);
  // While activation is held the scene counts as loaded but its builder has not run, so the count
  // goes up only on entering the menu.
  EXPECT_EQ(menuBuilds, 0);
  world.Step(0.2);
  EXPECT_TRUE(InMenu());
  EXPECT_EQ(menuBuilds, 1);
  ASSERT_NE(WorldTimeAPI::Instance(), nullptr) << "the clock outlives the loading scene";
  EXPECT_TRUE(WorldTimeAPI::Instance()->IsTimeLoaded);
}

TEST_F(InitializerTest, AClockFailureShowsTheWindowAndARetryReusesTheOneHeldLoad) {
  LogCapture log;
  Initializer* init = Build();
  ASSERT_NE(WorldTimeAPI::Instance(), nullptr);
  world.Step(2.2);
  EXPECT_TRUE(WindowShown(init));
  EXPECT_FLOAT_EQ(init->loadingBar->fillAmount(), 0);
  EXPECT_FALSE(InMenu());
  // Keeps the operation itself for comparison. A retry that started a second load would leave
  // another object in sceneLoad.
  const std::shared_ptr<platform::AsyncOperation> first = init->sceneLoad;
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->allowSceneActivation) << "the menu stays loaded in the background";

  // Still failing: the window comes back, and the load is still the first one.
  init->retryButton->Press();
  EXPECT_FALSE(WindowShown(init));
  // A retry starts the bar at a tenth again, after the failure had put it back to zero.
  EXPECT_NEAR(init->loadingBar->fillAmount(), 0.1f, 0.01f);
  world.Step(2.2);
  EXPECT_TRUE(WindowShown(init));
  EXPECT_EQ(init->sceneLoad, first);

  // Must be switched before the press, because the clock makes its new attempt during the press,
  // as the check two steps below shows without any frame in between.
  WorldTimeAPI::offline = true;
  init->retryButton->Press();
  EXPECT_TRUE(log.Contains("Online services already initialised: retrying the load", platform::LogType::Log));
  EXPECT_TRUE(WorldTimeAPI::Instance()->IsTimeLoaded) << "the retry asked the clock for a new attempt";
  EXPECT_EQ(init->sceneLoad, first);
  world.Step(2.2);
  EXPECT_TRUE(InMenu());
  EXPECT_EQ(menuBuilds, 1);
}

TEST_F(InitializerTest, AServicesFailureShowsTheWindowAndARetryInitialisesThemAgain) {
  LogCapture log;
  OnlineServices::SetFailure("no network");
  WorldTimeAPI::offline = true;
  Initializer* init = Build();
  world.StepFrames(2);
  EXPECT_TRUE(WindowShown(init));
  EXPECT_FLOAT_EQ(init->loadingBar->fillAmount(), 0);
  world.Step(2.5);
  // The wait of 2.5 s is longer than a whole load takes, so a load started in spite of the failure
  // would be seen here.
  EXPECT_EQ(init->sceneLoad, nullptr) << "nothing loads before the services are up";

  // The failure is still set, so this retry runs the initialisation again, hides the window and
  // brings it back within two frames.
  init->OnRetryButton();  // fails again
  EXPECT_TRUE(log.Contains("Online services not initialised: retrying their initialisation", platform::LogType::Log));
  EXPECT_FALSE(WindowShown(init));
  world.StepFrames(2);
  EXPECT_TRUE(WindowShown(init));

  OnlineServices::SetFailure("");
  init->OnRetryButton();
  world.Step(2.2);
  EXPECT_EQ(OnlineServices::state(), OnlineServices::State::Initialized);
  EXPECT_TRUE(InMenu());
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_FALSE(OnlineServices::dataCollectionStarted()) << "only a first attempt that succeeds starts it";
}

TEST_F(InitializerTest, ALostClockIsAFailureAndTheRetryMakesANewOne) {
  LogCapture log;
  WorldTimeAPI::offline = true;
  Initializer* init = Build();
  // Destroyed while the bar is still filling, so the loss is noticed only when the load looks for
  // the clock at the end.
  platform::Object::Destroy(WorldTimeAPI::Instance()->gameObject());
  world.Step(2.2);
  EXPECT_TRUE(log.AnyErrorContains("no trusted clock"));
  EXPECT_TRUE(WindowShown(init));
  EXPECT_FALSE(InMenu());

  init->OnRetryButton();
  // Checked before any frame is stepped: the retry itself has to create the new clock, as the
  // loading scene is not built again.
  ASSERT_NE(WorldTimeAPI::Instance(), nullptr);
  world.Step(2.2);
  EXPECT_TRUE(InMenu());
}

}  // namespace
}  // namespace wktest
