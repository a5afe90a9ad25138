// Which canvases are roots (they span the screen and are laid out and drawn on their own) and where
// the per-frame layout pass looks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "ui_test_support.h"

namespace {

using namespace platform;

class CanvasTest : public uitest::UiTest {
 protected:
  static bool IsListedRoot(const Canvas* c) {
    const std::vector<Canvas*> roots = Canvas::SortedRootCanvases();
    return std::find(roots.begin(), roots.end(), c) != roots.end();
  }
  // A row laid out by a group, with one 50-wide child placed by hand off its laid-out place.
  RectTransform* Row(Transform* parent, RectTransform** child) {
    RectTransform* row = MakeRect("row", {0, 0}, {400, 50}, parent);
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    *child = MakeRect("child", {123, 0}, {7, 7}, row);
    (*child)->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 50;
    return row;
  }
};

TEST_F(CanvasTest, ACanvasWithACanvasAnywhereAboveItIsNoRootUntilThatCanvasGoes) {
  RectTransform* plain = MakeRect("plain", {0, 0}, {100, 100});
  GameObject* innerObject = GameObject::CreateWith<RectTransform>("inner", plain);
  Canvas* inner = innerObject->AddComponent<Canvas>();
  world.StepFrame();
  EXPECT_FALSE(inner->isRootCanvas()) << "a canvas two levels up still counts";
  EXPECT_FALSE(IsListedRoot(inner));
  EXPECT_TRUE(IsListedRoot(canvas));

  Destroy(canvas);  // the component, not its object
  world.StepFrame();
  EXPECT_TRUE(inner->isRootCanvas());
  EXPECT_TRUE(IsListedRoot(inner));
}

TEST_F(CanvasTest, LayoutsAreKeptOnlyUnderAnEnabledRootCanvas) {
  RectTransform* laidOut = nullptr;
  Row(canvas->transform(), &laidOut);
  GameObject* plainRoot = GameObject::CreateWith<RectTransform>("plain root");
  RectTransform* offCanvas = nullptr;
  Row(plainRoot->transform(), &offCanvas);
  Canvas* disabled = Canvas::Create("disabled");
  disabled->SetEnabled(false);
  RectTransform* underDisabled = nullptr;
  Row(disabled->transform(), &underDisabled);
  world.StepFrame();
  EXPECT_NE(laidOut->anchoredPosition().x, 123) << "the group placed its child";
  EXPECT_EQ(offCanvas->anchoredPosition().x, 123) << "no canvas: nobody lays it out";
  EXPECT_EQ(underDisabled->anchoredPosition().x, 123) << "a disabled canvas is not laid out";
}

}  // namespace
