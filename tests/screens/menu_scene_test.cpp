#include "screens/menu_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_scene.h"
#include "battle/battle_fixture.h"
#include "platform/app/online_services.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/daily_reward.h"
#include "progression/features/unlockable_feature.h"
#include "progression/world_time_api.h"
#include "screens/hud/currency_ui_updater.h"
#include "screens/initializer.h"
#include "screens/loading_scene.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/bottom_bar.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/hunts_tab.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/shop_tab.h"
#include "screens/menu/talents_tab.h"
#include "screens/menu/towers_tab.h"
#include "screens/menu/world_ui_updater.h"

namespace wktest {
namespace {

using platform::SceneManager;

// The whole menu built over test content, with "GameScene" an empty scene so that the tests see
// when it loads (the game's own is put back afterwards).
class MenuSceneTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    SceneManager::RegisterScene("GameScene", [](platform::Scene&) { ++gameBuilds; });
    gameBuilds = 0;
    content.AddWorld(3, 1);
    content.AddWorld(3, 1);
  }
  void TearDown() override {
    WorldTimeAPI::offline = false;
    platform::OnlineServices::Reset();
    wardkeep::RegisterGameScene();
    BattleTest::TearDown();
  }

  void Build() {
    CreateManagers();
    wardkeep::BuildMenuScene();
    world.StepFrame();
  }
  template <class T>
  static T* Find() {
    return SceneManager::FindObjectOfType<T>(true);
  }
  static bool GameLoaded() { return SceneManager::GetActiveScene().name() == "GameScene"; }

  static inline int gameBuilds = 0;
};

TEST_F(MenuSceneTest, OpensOnTheBattlePageWithTheOtherPagesBehindTheirButtons) {
  Build();
  auto* bar = Find<BottomBar>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->buttons.size(), 5u);
  ASSERT_EQ(bar->tabs.size(), 5u);
  EXPECT_EQ(bar->selectedButtonIndex, static_cast<int>(wardkeep::MenuPage::Battle));
  for (size_t i = 0; i < bar->tabs.size(); ++i) EXPECT_EQ(bar->tabs[i]->activeSelf(), i == 2) << "page " << i;

  // A new player has only the battle page: the others are locked (greyed, not pressable) until
  // their tutorials unlock them.
  for (size_t i = 0; i < bar->buttons.size(); ++i) {
    SCOPED_TRACE(i);
    BottomBarButton* b = bar->buttons[i];
    EXPECT_TRUE(b->gameObject()->activeInHierarchy()) << "a locked button stays in view";
    EXPECT_EQ(b->lockImage->activeSelf(), i != 2);
    EXPECT_EQ(b->button->interactable(), i == 2);
  }
  EXPECT_EQ(bar->buttons[0]->featureID, "shop");
  EXPECT_EQ(bar->buttons[1]->featureID, "towers");
  EXPECT_EQ(bar->buttons[3]->featureID, "bosses");
  EXPECT_EQ(bar->buttons[4]->featureID, "talents");
  for (const char* feature : {"shop", "towers", "bosses", "talents"}) UnlockableFeature::UnlockFeature(feature);
  for (BottomBarButton* b : bar->buttons) EXPECT_TRUE(b->button->interactable());

  // The hunts button shows the hunts page; the battle page starts its tab.
  bar->buttons[3]->button->Press();
  world.StepFrame();
  EXPECT_TRUE(bar->tabs[3]->activeSelf());
  EXPECT_FALSE(bar->tabs[2]->activeSelf());
  EXPECT_TRUE(Find<HuntsTab>()->isActiveAndEnabled());

  // The other pages hold their screens, which start when their button shows them.
  const auto onPage = [&](platform::Component* c, wardkeep::MenuPage page) {
    return c && c->transform()->IsChildOf(bar->tabs[static_cast<size_t>(page)]->transform());
  };
  EXPECT_TRUE(onPage(Find<ShopTab>(), wardkeep::MenuPage::Shop));
  EXPECT_TRUE(onPage(Find<TowersTab>(), wardkeep::MenuPage::Towers));
  EXPECT_TRUE(onPage(Find<TalentsTab>(), wardkeep::MenuPage::Talents));
  EXPECT_EQ(Find<TowersTab>()->bottomBarButton, bar->buttons[1]);
  bar->buttons[1]->button->Press();
  world.StepFrame();
  EXPECT_TRUE(Find<TowersTab>()->isActiveAndEnabled());
}

TEST_F(MenuSceneTest, TheGoldAndGemPillsOpenTheirQuickShops) {
  std::map<CurrencyType, InstaShop*> shops;
  for (CurrencyType c : {CurrencyType::Gold, CurrencyType::Gems}) {
    // Set up while inactive: a shop registers its currency when it wakes.
    platform::GameObject* go = platform::GameObject::Create("QuickShop");
    go->SetActive(false);
    shops[c] = go->AddComponent<InstaShop>();
    shops[c]->currencyType = c;
  }
  Build();
  for (CurrencyUIUpdater* updater : SceneManager::FindObjectsOfType<CurrencyUIUpdater>(true)) {
    // The top bar's pills (other counters, such as the refill panel's, are not pills).
    platform::GameObject* pill = updater->transform()->parent()->gameObject();
    if (pill->name != "Gold" && pill->name != "Gems") continue;
    SCOPED_TRACE(pill->name);
    auto* press = pill->GetComponent<platform::Button>();
    ASSERT_NE(press, nullptr);
    const int before = shops[updater->target]->openCount;
    press->Press();
    EXPECT_EQ(shops[updater->target]->openCount, before + 1);
  }
  EXPECT_EQ(shops[CurrencyType::Gold]->openCount, 1);
  EXPECT_EQ(shops[CurrencyType::Gems]->openCount, 1);
}

TEST_F(MenuSceneTest, TheLivesPillOpensTheRefillOnlyWhenALifeIsMissing) {
  Build();
  auto* tab = Find<BattleTab>();
  ASSERT_NE(tab, nullptr);
  platform::GameObject* pill = nullptr;
  for (auto* updater : SceneManager::FindObjectsOfType<LivesUpdater>(true))
    pill = updater->transform()->parent()->gameObject();
  ASSERT_NE(pill, nullptr);
  auto* press = pill->GetComponent<platform::Button>();
  ASSERT_NE(press, nullptr);

  press->Press();
  EXPECT_FALSE(tab->purchaseLivesPanel->activeSelf()) << "lives are full";

  // From another page the pill leads to the battle page, whose panel then follows the wallet.
  auto* bar = Find<BottomBar>();
  bar->buttons[3]->button->Press();
  world.StepFrame();
  playerData->LoseLife();
  playerData->AddCurrency(CurrencyType::Gems, BattleTab::kRefillPrice);
  press->Press();
  world.StepFrame();
  EXPECT_TRUE(bar->tabs[2]->activeSelf());
  EXPECT_TRUE(tab->purchaseLivesPanel->activeSelf());
  tab->refillLivesButton->Press();
  EXPECT_TRUE(playerData->LivesAreFull());
  EXPECT_FALSE(tab->purchaseLivesPanel->activeSelf()) << "a full refill closes the panel";
  EXPECT_FALSE(tab->refillLivesButton->interactable());
}

TEST_F(MenuSceneTest, TheStartButtonLoadsTheBattleOnceAndTheCalendarOpensFromTheTopBar) {
  // A new player's calendar is hidden until its tutorial introduces it.
  Build();
  EXPECT_FALSE(platform::SceneManager::Find("DailyRewardButton")) << "hidden while locked";
  UnlockableFeature::UnlockFeature("daily_rewards");
  auto* tab = Find<BattleTab>();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->selectedLevelUI->level->text, "Battle: (1/3)");

  auto* daily = Find<DailyReward>();
  ASSERT_NE(daily, nullptr);
  EXPECT_FALSE(daily->panel->activeSelf());
  platform::GameObject* calendar = platform::SceneManager::Find("DailyRewardButton");
  ASSERT_NE(calendar, nullptr);
  ASSERT_NE(calendar->GetComponentInChildren<platform::Button>(), nullptr);
  calendar->GetComponentInChildren<platform::Button>()->Press();
  EXPECT_TRUE(daily->panel->activeSelf());

  tab->battleButton->Press();
  tab->battleButton->Press();
  world.Step(0.1);
  EXPECT_FALSE(GameLoaded()) << "the closing circle plays first";
  world.Step(0.2);
  EXPECT_TRUE(GameLoaded());
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_EQ(levelManager->CurrentGameMode(), LevelManager::GameMode::Normal);
}

// The start of a run: the loading scene, offline, hands over to the menu once its bar has run,
// and the menu's battle button leads on into the battle.
TEST_F(MenuSceneTest, TheLoadingSceneLeadsIntoTheMenuAndOnIntoABattle) {
  CreateManagers();
  wardkeep::RegisterMenuScene();
  WorldTimeAPI::offline = true;
  wardkeep::BuildLoadingScene();
  world.Step(1.5);
  EXPECT_EQ(Find<BattleTab>(), nullptr) << "the menu is held back while the bar runs";
  world.Step(1.0);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), wardkeep::kMenuSceneName);
  ASSERT_NE(WorldTimeAPI::Instance(), nullptr) << "the clock outlives the loading scene";
  EXPECT_TRUE(WorldTimeAPI::Instance()->IsTimeLoaded);
  EXPECT_EQ(Find<Initializer>(), nullptr);

  auto* tab = Find<BattleTab>();
  ASSERT_NE(tab, nullptr);
  tab->battleButton->Press();
  world.Step(0.4);
  EXPECT_TRUE(GameLoaded());
}

}  // namespace
}  // namespace wktest
