#pragma once
// The battle page built over test content the way the menu builds it: a canvas with a page rect
// and an overlay rect, BuildBattlePage, one frame (the tab's first enable and Start). "GameScene"
// is an empty scene while the test runs, so that a start can be seen loading it.
#include <string>

#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/canvas_close_effect.h"
#include "screens/menu/battle_page_prefab.h"
#include "screens/menu/battle_tab.h"
#include "screens/ui_build.h"

namespace wktest {

class BattlePageTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    platform::SceneManager::RegisterScene("GameScene", [](platform::Scene&) {});
  }
  void TearDown() override {
    wardkeep::RegisterGameScene();
    BattleTest::TearDown();
  }

  BattleTab* Build() {
    CreateManagers();
    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    // The menu's page area: between the top bar (200) and the bottom bar (1700).
    page = wardkeep::AddRect("BattlePage", canvas->transform(), {540, 950}, {1080, 1500});
    overlays = wardkeep::AddStretchedRect("Overlays", canvas->transform());
    tab = wardkeep::BuildBattlePage(page, overlays);
    world.StepFrame();
    return tab;
  }
  // The first `count` levels of world `w` completed (and the world's completion refreshed).
  void Complete(int w, int count) {
    for (int i = 0; i < count; ++i) content.worlds[w]->levels[i]->SetCompleted(true);
    if (levelManager) content.worlds[w]->UpdateCompleted();
  }
  void SetWallet(CurrencyType type, int amount) {
    CreateManagers();
    playerData->RemoveCurrency(type, playerData->GetCurrencyAmount(type));
    playerData->AddCurrency(type, amount);
  }
  static bool GameLoaded() { return platform::SceneManager::GetActiveScene().name() == "GameScene"; }
  static size_t ClosingEffects() {
    size_t n = 0;
    for (const CanvasCloseEffect* e : platform::SceneManager::FindObjectsOfType<CanvasCloseEffect>()) n += !e->inverse;
    return n;
  }

  platform::RectTransform* page = nullptr;
  platform::RectTransform* overlays = nullptr;
  BattleTab* tab = nullptr;
};

}  // namespace wktest
