/*
 * Builds rows, columns and grids of UI rects and checks where the layout groups put their children
 * and which preferred sizes they report. A test creates a parent, adds a group, sets its fields
 * and adds children. It then calls ForceRebuildLayoutImmediate on the parent and reads the result
 * through FromTopLeft. Inputs have to be in place before that call, because the expectations
 * follow it directly with no frame in between. The last test instead leaves the rebuild to
 * world.StepFrame, to check that changed inputs are picked up without an explicit request.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/vertical_layout_group.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using uitest::ExpectRect;

class LayoutGroupTest : public uitest::UiTest {
 protected:
  // The child's rect relative to the parent's top left: x right, y down.
  static Rect FromTopLeft(RectTransform* child) {
    // World y grows upwards, so the distance down from the parent's top edge is the difference of
    // the two yMax values. A child whose top touches the parent's top gives y = 0, and one 20
    // lower gives 20.
    RectTransform* p = child->parentRect();
    Rect pr = p->WorldRect(), cr = child->WorldRect();
    return {cr.x - pr.x, pr.yMax() - cr.yMax(), cr.width, cr.height};
  }
  // Starts the child at 7 x 7, a size that no expectation here uses, so a matching rect shows that
  // the group really resized it. With the default flexW of -1 the child claims no spare width; a
  // positive value makes it take some.
  RectTransform* Child(RectTransform* parent, float prefW, float prefH, float flexW = -1) {
    RectTransform* c = MakeRect("child", {0, 0}, {7, 7}, parent);
    auto* e = c->gameObject()->AddComponent<LayoutElement>();
    e->preferredWidth = prefW;
    e->preferredHeight = prefH;
    e->flexibleWidth = flexW;
    return c;
  }
};

TEST_F(LayoutGroupTest, HorizontalTableOfPaddingSpacingAlignmentAndExpansion) {
  struct Case {
    const char* name;
    // Given as left, right, top, bottom: {10, 0, 5, 5} moves the first child to x = 10 and y = 5.
    RectOffset padding;
    float spacing;
    // The block is 3 * 50 + 2 * 5 = 160 wide and the left padding leaves 390 of the 400, so 230 is
    // spare. Centring puts half of that before the block, 10 + 115 = 125, and right alignment all
    // of it, 10 + 230 = 240. Vertically 60 is spare, giving y = 30 or 60.
    TextAnchor alignment;
    // Shares the spare width out equally: (390 - 2 * 5) / 3 = 126.6667 for each child, so no slack
    // is left to align.
    bool expandWidth;
    // With 1 here and -1 on its neighbours, the middle child takes all the spare width: 50 + (400
    // - 150) = 300, which pushes the third child to x = 350.
    float flexMiddle;
    std::vector<float> xs, widths;
    float y, height;
  } cases[] = {
      {"upper left", {10, 0, 5, 5}, 5, TextAnchor::UpperLeft, false, -1, {10, 65, 120}, {50, 50, 50}, 5, 40},
      {"middle center", {10, 0, 0, 0}, 5, TextAnchor::MiddleCenter, false, -1, {125, 180, 235}, {50, 50, 50}, 30, 40},
      {"lower right", {10, 0, 0, 0}, 5, TextAnchor::LowerRight, false, -1, {240, 295, 350}, {50, 50, 50}, 60, 40},
      {"force expand",
       {10, 0, 0, 0},
       5,
       TextAnchor::UpperLeft,
       true,
       -1,
       {10, 10 + 126.6667f + 5, 10 + 2 * (126.6667f + 5)},
       {126.6667f, 126.6667f, 126.6667f},
       0,
       40},
      {"flexible middle", {0, 0, 0, 0}, 0, TextAnchor::UpperLeft, false, 1, {0, 50, 350}, {50, 300, 50}, 0, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* parent = MakeRect("row", {100, 100}, {400, 100});
    auto* g = parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->padding = c.padding;
    g->spacing = c.spacing;
    g->childAlignment = c.alignment;
    g->childForceExpandWidth = c.expandWidth;
    // Keeps the children at their preferred height of 40, so the vertical half of the alignment
    // shows in y.
    g->childForceExpandHeight = false;
    std::vector<RectTransform*> kids{Child(parent, 50, 40), Child(parent, 50, 40, c.flexMiddle), Child(parent, 50, 40)};
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
    for (int i = 0; i < 3; ++i) ExpectRect(FromTopLeft(kids[i]), c.xs[i], c.y, c.widths[i], c.height, 2e-3f);
    // Each case builds its own row, so the old one is destroyed and a frame is run before the next
    // begins.
    Destroy(parent->gameObject());
    world.StepFrame();
  }
}

// Height expansion is turned off but width expansion is left at its default, which stretches both
// children to 200 - 4 - 6 = 190 although they prefer 30. The second child starts at 10 + 40 + 8 =
// 58.
TEST_F(LayoutGroupTest, VerticalStacksTopDownAndFillsTheWidthWhenExpanding) {
  RectTransform* parent = MakeRect("column", {0, 0}, {200, 500});
  auto* g = parent->gameObject()->AddComponent<VerticalLayoutGroup>();
  g->padding = {4, 6, 10, 0};
  g->spacing = 8;
  g->childForceExpandHeight = false;
  RectTransform* a = Child(parent, 30, 40);
  RectTransform* b = Child(parent, 30, 60);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  ExpectRect(FromTopLeft(a), 4, 10, 190, 40);
  ExpectRect(FromTopLeft(b), 4, 58, 190, 60);
  // Axis 1 is vertical and adds up the children, the spacing and the padding. Axis 0 takes the
  // widest child plus the side padding, so it stays 40 however wide the children were laid out.
  EXPECT_FLOAT_EQ(g->PreferredSize(1), 10 + 40 + 8 + 60);
  EXPECT_FLOAT_EQ(g->PreferredSize(0), 4 + 30 + 6);
}

TEST_F(LayoutGroupTest, ShrinksBetweenMinimumAndPreferred) {
  RectTransform* parent = MakeRect("row", {0, 0}, {100, 50});
  auto* g = parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->childForceExpandWidth = false;
  RectTransform* a = Child(parent, 80, 10);
  RectTransform* b = Child(parent, 80, 10);
  // The minimums add up to 40 and the preferred widths to 160. A width of 100 lies (100 - 40) /
  // (160 - 40) = 0.5 of the way, so each child gets 20 + 0.5 * 60 = 50.
  a->gameObject()->GetComponent<LayoutElement>()->minWidth = 20;
  b->gameObject()->GetComponent<LayoutElement>()->minWidth = 20;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  // Room for 100 of the 160 preferred: halfway from 20 to 80.
  EXPECT_NEAR(FromTopLeft(a).width, 50, 1e-3f);
  EXPECT_NEAR(FromTopLeft(b).x, 50, 1e-3f);
}

TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenTakeNoPlace) {
  RectTransform* parent = MakeRect("row", {0, 0}, {400, 50});
  auto* g = parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->childForceExpandWidth = false;
  RectTransform* a = Child(parent, 50, 10);
  RectTransform* ignored = Child(parent, 50, 10);
  ignored->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
  // A position the row would not choose, so the exact comparison at the end shows that the rebuild
  // never wrote to the ignored child.
  ignored->SetAnchoredPosition({300, 0});
  RectTransform* hidden = Child(parent, 50, 10);
  hidden->gameObject()->SetActive(false);
  RectTransform* c = Child(parent, 50, 10);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  EXPECT_NEAR(FromTopLeft(a).x, 0, 1e-3f);
  // Directly after the first child: neither the ignored nor the inactive one takes up its 50 of
  // width.
  EXPECT_NEAR(FromTopLeft(c).x, 50, 1e-3f);
  EXPECT_EQ(ignored->anchoredPosition(), Vector2(300, 0));
}

// The parent is wide enough for five columns of 100 with gaps of 10, so it is the constraint that
// wraps the cells after two. Cell i lands in column i % 2 and row i / 2, one step being 110 across
// and 55 down. Five cells need three rows, hence a preferred height of 3 * 50 + 2 * 5 = 160.
TEST_F(LayoutGroupTest, GridWithFixedColumnCount) {
  RectTransform* parent = MakeRect("grid", {0, 0}, {600, 600});
  auto* g = parent->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 5};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(MakeRect("cell", {0, 0}, {1, 1}, parent));
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  const float xs[] = {0, 110, 0, 110, 0}, ys[] = {0, 0, 55, 55, 110};
  for (int i = 0; i < 5; ++i) ExpectRect(FromTopLeft(kids[i]), xs[i], ys[i], 100, 50);
  EXPECT_FLOAT_EQ(g->PreferredSize(0), 210);
  EXPECT_FLOAT_EQ(g->PreferredSize(1), 160);
}

// No constraint is set, so the width decides: three columns need 320 of the 350, while a fourth
// would need 430. Filling from the upper right puts the first cell at 15 + 2 * 110 = 235 and the
// third at 15. The fourth wraps to the right end of the next row, 110 down.
TEST_F(LayoutGroupTest, FlexibleGridFitsColumnsToTheWidthAndAlignsTheBlock) {
  RectTransform* parent = MakeRect("grid", {0, 0}, {350, 400});
  auto* g = parent->gameObject()->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->spacing = {10, 10};
  g->childAlignment = TextAnchor::UpperCenter;
  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 4; ++i) kids.push_back(MakeRect("cell", {0, 0}, {1, 1}, parent));
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  // Three columns of 100 with 10 between: 320 wide, centred in 350 -> starts at 15; filled from the right.
  EXPECT_NEAR(FromTopLeft(kids[0]).x, 235, 1e-3f);
  EXPECT_NEAR(FromTopLeft(kids[2]).x, 15, 1e-3f);
  EXPECT_NEAR(FromTopLeft(kids[3]).x, 235, 1e-3f);
  EXPECT_NEAR(FromTopLeft(kids[3]).y, 110, 1e-3f);
}

// The list can only be sized once the row inside it knows its own preferred height, so this covers
// the order of the passes through nested groups as well as the sum.
TEST_F(LayoutGroupTest, ContentSizeFitterTakesThePreferredSizeOfNestedGroups) {
  RectTransform* list = MakeRect("list", {0, 0}, {300, 10});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->padding = {0, 0, 5, 5};
  v->spacing = 10;
  v->childForceExpandHeight = false;
  auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  // A row that is itself a group: its height is its tallest child.
  RectTransform* row = MakeRect("row", {0, 0}, {1, 1}, list);
  row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  Child(row, 20, 30);
  Child(row, 20, 45);
  Child(list, 10, 30);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
  EXPECT_NEAR(list->rect().height, 5 + 45 + 10 + 30 + 5, 1e-3f);
  EXPECT_NEAR(row->rect().height, 45, 1e-3f);
}

// No rebuild is requested here: fields are assigned directly and the next frame has to notice. The
// child moved by hand tells the two situations apart, since its y goes back to 0 only when a
// rebuild has run.
TEST_F(LayoutGroupTest, RebuildsByItselfWhenInputsChangeButNotWhenAChildIsMoved) {
  RectTransform* parent = MakeRect("row", {0, 0}, {400, 50});
  auto* g = parent->gameObject()->AddComponent<HorizontalLayoutGroup>();
  g->childForceExpandWidth = false;
  RectTransform* a = Child(parent, 50, 10);
  world.StepFrame();
  RectTransform* b = Child(parent, 60, 10);  // added later: joins at the end of the frame
  world.StepFrame();
  EXPECT_NEAR(FromTopLeft(b).x, 50, 1e-3f);
  a->gameObject()->GetComponent<LayoutElement>()->preferredWidth = 80;
  world.StepFrame();
  EXPECT_NEAR(FromTopLeft(b).x, 80, 1e-3f);
  // An animation moving a laid-out child is left alone until something else changes.
  b->SetAnchoredPosition(b->anchoredPosition() + Vector2(0, -20));
  // Two frames, so that a rebuild arriving one frame late would also be caught.
  world.StepFrames(2);
  EXPECT_NEAR(FromTopLeft(b).y, 20, 1e-3f);
  g->spacing = 5;
  world.StepFrame();
  EXPECT_NEAR(FromTopLeft(b).y, 0, 1e-3f);
  EXPECT_NEAR(FromTopLeft(b).x, 85, 1e-3f);
}

}  // namespace
