#pragma once
// The menu tutorials over the real menu, entered by a scene load (so the scene is "MenuScene" and
// the manager's after-load reset runs); "GameScene" is an empty scene that counts its loads.
#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "platform/core/scene.h"
#include "screens/menu_scene.h"

namespace wktest {

class MenuTutorialTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    platform::SceneManager::RegisterScene(wardkeep::kGameSceneName, [](platform::Scene&) { ++gameBuilds; });
    gameBuilds = 0;
    wardkeep::RegisterMenuScene();
  }
  void TearDown() override {
    wardkeep::RegisterGameScene();
    BattleTest::TearDown();
  }
  // Loads the menu and runs its first frame, where the battle page offers the next tutorial.
  void OpenMenu() {
    platform::SceneManager::LoadScene(wardkeep::kMenuSceneName);
    world.StepFrame();
  }

  static inline int gameBuilds = 0;
};

}  // namespace wktest
