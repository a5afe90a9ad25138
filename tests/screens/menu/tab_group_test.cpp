/*
 * Checks that a tab group shows the page of the selected tab, hides the others, colours the
 * headers to match and follows button presses. The fixture wires three headers and their pages to
 * one group, and Start then chooses the first tab and sets the group running. From there the tests
 * press the tabs' own buttons and read the colours, the active pages and the scroll positions.
 */
#include "screens/menu/tab_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/menu/tab.h"
#include "screens/ui_build.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::RectTransform;

// Three tabs, each with a page holding a scroll view whose content is taller than it.
class TabGroupTest : public WorldTest {
 protected:
  void SetUp() override {
    canvas = platform::Canvas::Create("Canvas", 0);
    GameObject* groupObject = GameObject::CreateWith<RectTransform>("Tabs", canvas->transform());
    // Kept inactive while the parts are added, so that the group and its tabs do not start before
    // the tab list and the first selection are in place.
    groupObject->SetActive(false);
    group = groupObject->AddComponent<TabGroup>();
    for (int i = 0; i < 3; ++i) {
      RectTransform* header = wardkeep::AddChildRect("Tab", groupObject->transform(), {i * 200.0f, 0}, {180, 80});
      wardkeep::AddImage(header, platform::Sprite::White())->raycastTarget = true;
      header->gameObject()->AddComponent<platform::Button>();
      wardkeep::AddText(wardkeep::AddStretchedRect("Label", header), "Tab", 30);
      Tab* tab = header->gameObject()->AddComponent<Tab>();

      RectTransform* page = wardkeep::AddRect("Page", canvas->transform(), {540, 900}, {1000, 1000});
      RectTransform* view = wardkeep::AddChildRect("View", page, {0, 0}, {800, 600});
      auto* scroll = view->gameObject()->AddComponent<platform::ScrollRect>();
      RectTransform* content = wardkeep::AddChildRect("Content", view, {0, 0}, {800, 2000});
      // Top pivot and top anchors hang the content from the view's upper edge. With 2000 units of
      // content in a 600 unit view, 1400 are left to scroll, so positions 0 and 1 are far apart.
      content->SetPivot({0.5f, 1});
      content->SetAnchors({0.5f, 1}, {0.5f, 1});
      scroll->content = content;
      tab->content = page->gameObject();
      tabs.push_back(tab);
      scrolls.push_back(scroll);
      group->tabs.push_back(tab);
    }
  }
  void Start(Tab* first) {
    group->selectedTab = first;
    group->gameObject()->SetActive(true);
  }

  platform::Canvas* canvas = nullptr;
  TabGroup* group = nullptr;
  std::vector<Tab*> tabs;
  std::vector<platform::ScrollRect*> scrolls;
};

TEST_F(TabGroupTest, TabsFindTheirOwnPartsAndTheFirstTabIsShown) {
  Start(tabs[1]);
  for (Tab* tab : tabs) {
    // The fixture sets none of these four fields, so values here show that the tab looked them up
    // itself.
    EXPECT_NE(tab->tabButton, nullptr);
    EXPECT_NE(tab->tabImage, nullptr);
    EXPECT_NE(tab->tabText, nullptr);
    EXPECT_EQ(tab->tabGroup, group);
  }
  EXPECT_EQ(tabs[1]->tabImage->color(), group->tabActive);
  EXPECT_EQ(tabs[0]->tabImage->color(), group->tabIdle);
  EXPECT_EQ(tabs[2]->tabImage->color(), group->tabIdle);
  EXPECT_TRUE(tabs[1]->content->activeSelf());
  EXPECT_FALSE(tabs[0]->content->activeSelf());
  EXPECT_FALSE(tabs[2]->content->activeSelf());
}

TEST_F(TabGroupTest, WithoutAFirstTabEveryTabStartsIdleAndHidden) {
  Start(nullptr);
  for (Tab* tab : tabs) {
    EXPECT_EQ(tab->tabImage->color(), group->tabIdle);
    EXPECT_FALSE(tab->content->activeSelf());
  }
}

TEST_F(TabGroupTest, PressingATabSwitchesPagesAndScrollsTheNewOneToTheTop) {
  Start(tabs[0]);
  // The page is moved to its bottom first and that is confirmed; otherwise the 1 expected at the
  // end could simply be the starting value.
  scrolls[2]->SetVerticalNormalizedPosition(0);
  ASSERT_NEAR(scrolls[2]->verticalNormalizedPosition(), 0, 1e-3f);

  tabs[2]->tabButton->Press();
  EXPECT_EQ(group->selectedTab, tabs[2]);
  EXPECT_EQ(tabs[2]->tabImage->color(), group->tabActive);
  EXPECT_EQ(tabs[0]->tabImage->color(), group->tabIdle);
  EXPECT_TRUE(tabs[2]->content->activeSelf());
  EXPECT_FALSE(tabs[0]->content->activeSelf());
  EXPECT_NEAR(scrolls[2]->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(TabGroupTest, ATabOutlivingItsGroupNoLongerCallsIt) {
  Start(tabs[0]);
  // Just the group component is destroyed. Its object and the tabs below it live on, and the frame
  // step lets the removal take effect before the press.
  platform::Object::Destroy(group);
  world.StepFrame();
  tabs[1]->tabButton->Press();  // must not reach the freed group
  EXPECT_FALSE(tabs[1]->content->activeSelf());
}

}  // namespace
}  // namespace wktest
