#include "platform/ui/scroll_snap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "ui_test_support.h"

namespace {

using namespace platform;

// Three 600-wide pages in a 600 x 400 viewport at (100, 100).
class ScrollSnapTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    EventSystem::Reset();
    view = MakeRect("view", {100, 100}, {600, 400});
    view->gameObject()->AddComponent<Image>();  // takes the pointer
    snap = view->gameObject()->AddComponent<HorizontalScrollSnap>();
    content = MakeRect("content", {0, 0}, {10, 10}, view);
    for (int i = 0; i < 3; ++i) MakeRect("page", {0, 0}, {500, 300}, content)->gameObject()->AddComponent<Image>();
    snap->content = content;
    snap->Refresh();
    world.StepFrame();
  }
  // Presses at x = 400, drags to `toX` over `frames` frames, releases and lets the list settle.
  void Drag(float toX, int frames = 4) {
    Press({400, 300});
    world.StepFrame();
    for (int i = 1; i <= frames; ++i) {
      MoveTo({400 + (toX - 400) * static_cast<float>(i) / static_cast<float>(frames), 300});
      world.StepFrame();
    }
    Release({toX, 300});
    world.StepFrame();
  }
  float ContentX() const { return content->anchoredPosition().x; }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  HorizontalScrollSnap* snap = nullptr;
};

TEST_F(ScrollSnapTest, LaysThePagesOutSideBySideWithTheFirstInView) {
  EXPECT_EQ(snap->PageCount(), 3);
  EXPECT_EQ(snap->CurrentPage(), 0);
  EXPECT_NEAR(ContentX(), 0, 1e-3f);
  EXPECT_NEAR(content->rect().width, 1800, 1e-3f);
  // Page 1 is centred one viewport to the right.
  EXPECT_NEAR(content->children()[1]->position().x, 100 + 600 + 300, 1e-3f);
}

struct DragCase {
  const char* name;
  float toX;
  int frames;
  int page;
};

class ScrollSnapDragTest : public ScrollSnapTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollSnapDragTest, ReleaseSettlesOnTheNearestPageOrTheFlickedOne) {
  const DragCase c = GetParam();
  std::vector<int> changes;
  snap->onPageChanged.Subscribe([&](int p) { changes.push_back(p); });
  Drag(c.toX, c.frames);
  EXPECT_EQ(snap->CurrentPage(), c.page);
  world.Step(1.0);
  EXPECT_FALSE(snap->Settling());
  EXPECT_NEAR(ContentX(), -600.0f * static_cast<float>(c.page), 1e-3f) << "lands exactly on the page";
  EXPECT_EQ(changes, c.page == 0 ? std::vector<int>{} : std::vector<int>{c.page});
}

// Drags are measured from where the drag began, 10 px past the press.
INSTANTIATE_TEST_SUITE_P(Drags, ScrollSnapDragTest,
                         ::testing::Values(DragCase{"PastHalfAPage", 40, 60, 1},  // ~350 px left, slowly: the next page
                                           DragCase{"SmallSlowDrag", 330, 60, 0},  // 60 px over 2/3 s: back to the same
                                           DragCase{"ShortButQuickFlick", 200, 3,
                                                    1},                              // ~130 px in 1/30 s: the next page
                                           DragCase{"SlowShortOfHalf", 160, 60, 0},  // 230 px, slowly: back
                                           DragCase{"RightwardAtTheStart", 700, 4, 0},  // nothing before the first page
                                           DragCase{"FarLeftStopsAtTheEnd", -900, 6, 2}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollSnapTest, GoToScreenClampsAndSettlesOnRealTime) {
  snap->GoToScreen(7);
  EXPECT_EQ(snap->CurrentPage(), 2);
  Time::timeScale = 0;  // a paused game does not stop the list
  world.Step(1.0);
  Time::timeScale = 1;
  EXPECT_NEAR(ContentX(), -1200, 1e-3f);
  snap->GoToScreen(-3, true);
  EXPECT_EQ(snap->CurrentPage(), 0);
  EXPECT_NEAR(ContentX(), 0, 1e-3f);
  snap->NextScreen();
  snap->NextScreen();
  EXPECT_EQ(snap->CurrentPage(), 2);
  snap->PreviousScreen();
  EXPECT_EQ(snap->CurrentPage(), 1);
}

TEST_F(ScrollSnapTest, NarrowPagesSitCentredAndARemovedPageIsLaidOutAgain) {
  snap->pageWidth = 400;
  snap->GoToScreen(2, true);
  EXPECT_NEAR(content->children()[2]->position().x, 100 + 300, 1e-3f) << "centred in the viewport";
  content->children()[2]->gameObject()->SetActive(false);
  world.Step(1.0);
  EXPECT_EQ(snap->PageCount(), 2);
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_NEAR(content->children()[1]->position().x, 100 + 300, 1e-3f);
}

}  // namespace
