/*
 * Checks the world picker of the battle page: which card it opens on, how cards look when open,
 * dimmed or locked, and what selecting one changes. The fixture stores progress, builds the page,
 * then activates the selector and steps a frame, so the tests start with the cards in place. They
 * move by scrolling and read the outcome from the selector, its cards and the level manager.
 */
#include "screens/menu/world_selector.h"

#include <gtest/gtest.h>

#include "battle_page_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_snap.h"
#include "platform/ui/text.h"
#include "screens/menu/world_selector_option.h"
#include "screens/menu/world_ui_updater.h"

namespace wktest {
namespace {

using platform::Color;

// Three worlds: the first completed, the second open, the third locked.
class WorldSelectorTest : public BattlePageTest {
 protected:
  void SetUp() override {
    BattlePageTest::SetUp();
    content.AddWorld(3);
    content.AddWorld(4);
    content.AddWorld(2);
    // Progress goes in before Build(): 3 of 3 levels done opens the second world, and 1 of 4 done
    // there keeps the third one locked.
    Complete(0, 3);
    Complete(1, 1);
    Build();
    selector = platform::SceneManager::FindObjectOfType<WorldSelector>(true);
    ASSERT_NE(selector, nullptr);
    selector->gameObject()->SetActive(true);
    world.StepFrame();
  }
  void ShowPage(int page) {
    // The half second lets the scroll settle, so that the selected panel and the button match the
    // new page.
    selector->scrollSnap->GoToScreen(page);
    world.Step(0.5);
  }
  WorldSelector* selector = nullptr;
};

TEST_F(WorldSelectorTest, OneCardPerWorldOpenOnTheSelectedWorld) {
  ASSERT_EQ(selector->options.size(), 3u);
  EXPECT_EQ(selector->selectedPanel, 1);
  EXPECT_TRUE(selector->selectBtn->interactable());
  const WorldSelectorOption* open = selector->options[1];
  EXPECT_EQ(open->header->text, "World 2");
  EXPECT_EQ(open->level->text, "1/4");
  EXPECT_EQ(selector->options[0]->level->text, "3/3");
  EXPECT_FALSE(open->lockIcon->activeSelf());
  const WorldSelectorOption* locked = selector->options[2];
  EXPECT_TRUE(locked->lockIcon->activeSelf());
  EXPECT_EQ(locked->worldIcon->color(), (Color{0.2f, 0.2f, 0.2f, 1}));
  // The selected and dimmed colours are compared after 0.3 seconds, while the locked card is
  // already dark on the first frame.
  world.Step(0.3);
  EXPECT_EQ(open->worldIcon->color(), Color::white()) << "the selected card brightens";
  EXPECT_EQ(selector->options[0]->worldIcon->color(), (Color{0.6f, 0.6f, 0.6f, 1})) << "the others dim";
}

TEST_F(WorldSelectorTest, TheSelectButtonFollowsTheLockOfTheCardInView) {
  ShowPage(2);
  EXPECT_EQ(selector->selectedPanel, 2);
  EXPECT_FALSE(selector->selectBtn->interactable());
  EXPECT_EQ(selector->options[2]->worldIcon->color(), (Color{0.2f, 0.2f, 0.2f, 1})) << "a locked card stays dark";
  // Called directly, past the disabled button, so the selector's own check has to refuse the
  // locked world.
  selector->SelectPressed();
  EXPECT_EQ(levelManager->SelectedWorld(), 1) << "a locked world is never selected";
  ShowPage(0);
  EXPECT_TRUE(selector->selectBtn->interactable());
}

TEST_F(WorldSelectorTest, SelectingAWorldHidesTheSelectorAndRefreshesTheCard) {
  ShowPage(0);
  selector->selectBtn->Press();
  EXPECT_EQ(levelManager->SelectedWorld(), 0);
  EXPECT_FALSE(selector->gameObject()->activeSelf());
  // No frame is stepped after the press, so the battle page's card has to be refreshed within it.
  EXPECT_EQ(tab->selectedLevelUI->header->text, "World 1");
  EXPECT_EQ(tab->selectedLevelUI->level->text, "Battle: (3/3)");
  // Shown again: the same cards, open on the new selection.
  selector->gameObject()->SetActive(true);
  world.StepFrame();
  EXPECT_EQ(selector->options.size(), 3u);
  EXPECT_EQ(selector->scrollSnap->CurrentPage(), 0);
}

}  // namespace
}  // namespace wktest
