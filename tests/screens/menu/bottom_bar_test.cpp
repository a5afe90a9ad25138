/*
 * Builds the menu's bottom bar over five empty pages and checks selection, animation, locks and
 * badges. Buttons and pages are paired by index, so the fixture makes the pages first and hands
 * them to Build in button order. Selecting a button switches the pages at once, while its width,
 * icon height and icon scale follow over the next steps of the world. Locks follow named features
 * and can open while the bar is live.
 */
#include "screens/menu/bottom_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "progression/features/unlockable_feature.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/menu_shell_prefab.h"
#include "screens/menu/notification_container.h"
#include "screens/ui_build.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::GameObject;

// The menu's five buttons over five empty pages; shop, towers and talents locked.
class BottomBarTest : public WorldTest {
 protected:
  void SetUp() override {
    canvas = platform::Canvas::Create("Menu", 0);
    for (int i = 0; i < 5; ++i)
      pages.push_back(wardkeep::AddRect("Page", canvas->transform(), {540, 950}, {1080, 1500})->gameObject());
  }
  BottomBar* Build() {
    // The third text is the feature key that UnlockFeature takes, and the flag says whether the
    // button is open from the start. The rows must keep the order of the pages.
    bar = wardkeep::BuildBottomBar(canvas->transform(),
                                   {{"Shop", "menu/shop", "shop", false},
                                    {"Towers", "menu/towers", "towers", false},
                                    {"Battle", "menu/battle", "battle", true},
                                    {"Hunts", "menu/hunts", "hunts", true},
                                    {"Talents", "menu/talents", "talents", false}},
                                   pages);
    return bar;
  }
  BottomBarButton* Button(int i) const { return bar->buttons[static_cast<size_t>(i)]; }
  std::vector<bool> PagesShown() const {
    std::vector<bool> shown;
    for (GameObject* p : pages) shown.push_back(p->activeSelf());
    return shown;
  }

  platform::Canvas* canvas = nullptr;
  std::vector<GameObject*> pages;
  BottomBar* bar = nullptr;
};

TEST_F(BottomBarTest, StartsOnTheBattlePageWithItsButtonWideAndRaised) {
  Build();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->buttons.size(), 5u);
  EXPECT_EQ(bar->selectedButtonIndex, 2);
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true, false, false}));
  // Gives the opening animation time to finish, so that final values can be compared.
  world.Step(0.3);
  for (int i = 0; i < 5; ++i) {
    const float width = i == 2 ? 300.0f : 200.0f;
    const float y = i == 2 ? 30.0f : 15.0f;
    const float scale = i == 2 ? 1.2f : 1.0f;
    EXPECT_FLOAT_EQ(Button(i)->layoutElement->preferredWidth, width) << i;
    EXPECT_NEAR(Button(i)->icon->localPosition().y, y, 1e-3f) << i;
    EXPECT_NEAR(Button(i)->icon->localScale().x, scale, 1e-4f) << i;
  }
  // The row fits the reference width with one button wide.
  auto* row = static_cast<platform::RectTransform*>(Button(0)->transform()->parent());
  // Without a forced layout the rectangles could lag behind the preferred widths just reached. The
  // laid-out widths together must fill the row, with the selected button the wider one.
  platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
  float total = 0;
  for (int i = 0; i < 5; ++i) total += static_cast<platform::RectTransform*>(Button(i)->transform())->rect().width;
  EXPECT_NEAR(total, row->rect().width, 0.5f);
  EXPECT_GT(static_cast<platform::RectTransform*>(Button(2)->transform())->rect().width,
            static_cast<platform::RectTransform*>(Button(3)->transform())->rect().width);
}

TEST_F(BottomBarTest, SelectingShowsOnlyThatPageAndSelectingItAgainDoesNothing) {
  Build();
  int huntsSelected = 0, battleSelected = 0;
  Button(3)->OnSelected.Subscribe([&] { ++huntsSelected; });
  Button(2)->OnSelected.Subscribe([&] { ++battleSelected; });
  // Lets the opening animation end, so the swap below starts from settled widths of 200 and 300.
  world.Step(0.3);

  Button(3)->button->Press();
  EXPECT_EQ(bar->selectedButtonIndex, 3);
  EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(huntsSelected, 1);
  world.Step(0.1);
  const float midway = Button(3)->layoutElement->preferredWidth;
  EXPECT_GT(midway, 200.0f);
  EXPECT_LT(midway, 300.0f);
  // What one button gains the other loses, so the pair stays at 200 + 300 = 500 and the row keeps
  // its total width during the animation.
  EXPECT_NEAR(Button(2)->layoutElement->preferredWidth, 500.0f - midway, 1e-3f) << "the two widths trade places";
  world.Step(0.2);
  EXPECT_FLOAT_EQ(Button(3)->layoutElement->preferredWidth, 300.0f);
  EXPECT_FLOAT_EQ(Button(2)->layoutElement->preferredWidth, 200.0f);
  ASSERT_EQ(platform::Tweens::ActiveCount(), 0);

  // Both ways in are tried, the button and the bar's own method. Neither may raise the event again
  // or start a tween.
  Button(3)->button->Press();
  bar->SelectButton(3);
  EXPECT_EQ(huntsSelected, 1);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0) << "no animation either";
  EXPECT_EQ(battleSelected, 0) << "battle was selected before anyone listened";
}

TEST_F(BottomBarTest, ALockedButtonIsGreyedOutUntilItsFeatureIsUnlocked) {
  Build();
  BottomBarButton* shop = Button(0);
  EXPECT_TRUE(shop->gameObject()->activeSelf()) << "a locked button stays visible";
  EXPECT_TRUE(shop->lockImage->activeSelf());
  EXPECT_FALSE(shop->label->activeSelf());
  // The badge group is hidden through its alpha, so its object can stay active while the button is
  // locked.
  EXPECT_FLOAT_EQ(shop->notification->alpha, 0);
  EXPECT_FALSE(shop->button->interactable());
  // A press on a disabled button is ignored, so the battle page stays selected.
  shop->button->Press();
  EXPECT_EQ(bar->selectedButtonIndex, 2);

  BottomBarButton* hunts = Button(3);
  EXPECT_FALSE(hunts->lockImage->activeSelf());
  EXPECT_TRUE(hunts->label->activeSelf());
  EXPECT_FLOAT_EQ(hunts->notification->alpha, 1);

  // No frame is stepped before the checks: the live button has to react to the unlock at once.
  UnlockableFeature::UnlockFeature("shop");
  EXPECT_FALSE(shop->lockImage->activeSelf());
  EXPECT_TRUE(shop->label->activeSelf());
  EXPECT_FLOAT_EQ(shop->notification->alpha, 1);
  EXPECT_TRUE(shop->button->interactable());
  shop->button->Press();
  EXPECT_EQ(bar->selectedButtonIndex, 0);

  // Stays unlocked when enabled again; towers is still locked.
  shop->gameObject()->SetActive(false);
  shop->gameObject()->SetActive(true);
  EXPECT_TRUE(shop->button->interactable());
  // Unlocking one feature must leave buttons with other keys alone.
  EXPECT_FALSE(Button(1)->button->interactable());
}

TEST_F(BottomBarTest, ABadgeInsideAPageShowsOnItsButton) {
  // Placed in the page before Build, so that it is already there when the bar is put together over
  // the pages.
  auto* container = wardkeep::AddChildRect("Slot", pages[3]->transform(), {0, 0}, {10, 10})
                        ->gameObject()
                        ->AddComponent<NotificationContainer>();
  Build();
  // The dot is the first child of the badge group. It is switched on and off by the page's
  // notifications, separately from the group's alpha, which follows the lock.
  auto* dot = Button(3)->notification->transform()->GetChild(0)->gameObject();
  EXPECT_FALSE(dot->activeSelf());
  container->ShowNotification();
  EXPECT_TRUE(dot->activeSelf()) << "the page is hidden, its badge still counts";
  container->HideNotification();
  EXPECT_FALSE(dot->activeSelf());
}

}  // namespace
}  // namespace wktest
