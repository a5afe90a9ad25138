#include "screens/menu/settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "screens/menu/menu_shell_prefab.h"
#include "screens/menu/open_settings.h"
#include "screens/options_panel.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

class SettingsTest : public WorldTest {
 protected:
  void SetUp() override { settings = wardkeep::BuildSettingsCanvas(); }
  float PanelScale() const { return settings->panel->transform()->localScale().x; }
  Settings* settings = nullptr;
};

TEST_F(SettingsTest, StartsHiddenAndNotDrawn) {
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Settings::instance, settings);
  EXPECT_EQ(settings->canvas->sortingOrder, 55);
  world.Step(0.3);
  EXPECT_FALSE(settings->canvas->enabled());
  EXPECT_FLOAT_EQ(PanelScale(), 0);
}

TEST_F(SettingsTest, ShowAndHideEndStates) {
  world.Step(0.3);
  settings->Show();
  EXPECT_TRUE(settings->canvas->enabled());
  world.Step(0.35);
  EXPECT_NEAR(PanelScale(), 1, 1e-4f);
  EXPECT_NEAR(settings->background->color().a, 0.8f, 1e-4f);

  settings->Hide();
  EXPECT_TRUE(settings->canvas->enabled()) << "drawn until the dim is gone";
  world.Step(0.25);
  EXPECT_FALSE(settings->canvas->enabled());
  EXPECT_NEAR(PanelScale(), 0, 1e-4f);
  EXPECT_NEAR(settings->background->color().a, 0, 1e-4f);
}

TEST_F(SettingsTest, AShowCuttingAHideShortStaysShown) {
  world.Step(0.3);
  settings->Show();
  world.Step(0.35);
  settings->Hide();
  world.Step(0.05);
  settings->Show();
  world.Step(0.4);
  EXPECT_TRUE(settings->canvas->enabled());
  EXPECT_NEAR(PanelScale(), 1, 1e-4f);
  EXPECT_NEAR(settings->background->color().a, 0.8f, 1e-4f);
}

TEST_F(SettingsTest, RunsWhileTheGameIsPaused) {
  world.Step(0.3);
  platform::Time::timeScale = 0;
  settings->Show();
  world.Step(0.35);
  platform::Time::timeScale = 1;
  EXPECT_NEAR(PanelScale(), 1, 1e-4f);
}

TEST(OpenSettingsTest, PausesThroughTheScenesOptionsPanel) {
  TestWorld world;
  ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
  OptionsPanel* panel = wardkeep::BuildOptionsPanel(false);
  auto* opener = platform::GameObject::Create("Gear")->AddComponent<OpenSettings>();
  opener->OpenSettingsPanel();
  EXPECT_TRUE(panel->paused);
  EXPECT_TRUE(panel->optionsPanel->activeSelf());
  com::Velmo::Tools::TimeManager::RemoveAllReasonsForPause();
  ContentDatabase::SetInstance(nullptr);
}

}  // namespace
}  // namespace wktest
