/*
 * Checks how a rect's anchors, pivot, size delta and anchored position turn into a world rect, and
 * how they are worked out again when the transform is moved or reparented. Most tests place rects
 * made by NewRect under the fixture's canvas, which is 1080 x 1920 at scale 1 unless a test
 * resizes the screen, so canvas units and world units then agree. The last two tests change the
 * screen size and follow the canvas scale through to the rects below it. World y grows upwards
 * from the bottom of the screen.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/tween/transform_tweens.h"
#include "platform/ui/ui_tweens.h"
#include "ui_test_support.h"

namespace {

using namespace platform;
using uitest::ExpectRect;

using RectTransformTest = uitest::UiTest;

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// valid. Anchors and pivot stay at their defaults, both the centre, and several tests count on
// that.
RectTransform* NewRect(const char* name, Transform* parent) {
  return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

TEST_F(RectTransformTest, CanvasRootSpansTheScreen) {
  RectTransform* root = canvas->rectTransform();
  ExpectRect(root->WorldRect(), 0, 0, 1080, 1920);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_EQ(canvas->pixelRect(), Rect(0, 0, 1080, 1920));
}

// The pivot sits at the anchor point plus the position, and the size is the anchored span plus the
// size delta. For the top right corner the left edge is 1080 - 10 - 100 = 970. Stretched across
// the top, a delta of -40 gives a width of 1080 - 40 = 1040, starting at 20.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRect) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect world;
  } cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
      {"bottom left, centre pivot", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 50}, {50, 75, 100, 50}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 200}, {20, 1720, 1040, 200}},
      {"stretched everywhere", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-100, -100}, {60, 50, 980, 1820}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = NewRect(c.name, canvas->transform());
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.pos);
    ExpectRect(rt->WorldRect(), c.world.x, c.world.y, c.world.width, c.world.height);
  }
}

// With stretched anchors the offsets are insets from the parent's corners: the width is 1080 - 10
// - 30 = 1040. Asking for a width of 500 leaves the anchors alone, so the size delta has to become
// negative, 500 - 1080 = -580.
TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
  RectTransform* rt = NewRect("panel", canvas->transform());
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->WorldRect(), 10, 20, 1040, 1860);
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_FLOAT_EQ(rt->rect().width, 500);
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, 500 - 1080);
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRect) {
  RectTransform* panel = NewRect("panel", canvas->transform());
  panel->SetSizeDelta({400, 400});
  RectTransform* badge = NewRect("badge", panel);
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetSizeDelta({20, 20});
  ExpectRect(badge->WorldRect(), 730, 1150, 20, 20);
  panel->SetSizeDelta({600, 400});  // the badge keeps to the top-right corner
  ExpectRect(badge->WorldRect(), 830, 1150, 20, 20);
  // Scaling works about the panel's centre pivot at (540, 960), so its top right corner moves to
  // (1140, 1360). The badge doubles to 40 x 40 and stays centred on that corner.
  panel->SetLocalScale({2, 2, 1});
  ExpectRect(badge->WorldRect(), 540 + 600 - 20, 960 + 400 - 20, 40, 40);
}

TEST_F(RectTransformTest, MovingTheTransformUpdatesTheAnchoredPosition) {
  RectTransform* rt = NewRect("icon", canvas->transform());
  // With both anchors at the bottom left of an unscaled canvas, the anchored position equals the
  // world position, so the numbers compare directly.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPosition({300, 400, 0});
  EXPECT_NEAR(rt->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 400, 1e-3f);
  DOLocalMove(rt, rt->localPosition() + Vector3(100, 0, 0), 0.1f);
  // Longer than the 0.1 s tween, so the move has ended before the position is read.
  world.Step(0.2);
  EXPECT_NEAR(rt->anchoredPosition().x, 400, 1e-3f);
  DOMove(rt, {50, 60, 0}, 0.1f);
  world.Step(0.2);
  EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 60, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
  RectTransform* a = NewRect("a", canvas->transform());
  a->SetAnchoredPosition({-200, 0});
  RectTransform* b = NewRect("b", canvas->transform());
  b->SetAnchoredPosition({200, 0});
  RectTransform* c = NewRect("c", a);
  c->SetAnchoredPosition({10, 0});
  Vector3 before = c->position();
  // Keeps the world place: the pivot of c is at 540 - 200 + 10 = 350 and that of b at 740, so the
  // anchored position becomes 350 - 740 = -390.
  c->SetParent(b);
  EXPECT_NEAR(c->position().x, before.x, 1e-3f);
  EXPECT_NEAR(c->anchoredPosition().x, -390, 1e-3f);
  // Passing false keeps the local values instead, so the same -390 now counts from a, and c jumps
  // to 340 - 390 = -50.
  c->SetParent(a, false);
  EXPECT_NEAR(c->anchoredPosition().x, -390, 1e-3f);
  EXPECT_NEAR(c->position().x, 540 - 200 - 390, 1e-3f);
}

TEST_F(RectTransformTest, AnchorPositionTweenAndNullTarget) {
  RectTransform* rt = NewRect("toast", canvas->transform());
  DOAnchorPos(rt, {0, 300}, 0.5f).SetEase(Ease::Linear);
  world.Step(0.25);
  // Halfway through a linear tween; the tolerance of 5 allows for the time being advanced in
  // frames. The end value is compared exactly, because the tween must land on its target.
  EXPECT_NEAR(rt->anchoredPosition().y, 150, 5);
  world.Step(0.3);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 300));
  wktest::LogCapture log;
  DOAnchorPos(nullptr, {1, 1}, 1).SetDelay(1);  // chained calls on the ended tween are harmless
  EXPECT_TRUE(log.AnyErrorContains("DOAnchorPos", "null"));
}

// The expected factor is (w / 1080)^(1 - match) * (h / 1920)^match. For 1080 x 960 at 0.5 that is
// sqrt(1 * 0.5) = 0.7071, where a plain average would give 0.75. Match 0 follows the width alone
// and match 1 the height alone.
TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightLogarithmically) {
  struct Case {
    int w, h;
    float match, expected;
  } cases[] = {
      {1080, 1920, 0.5f, 1}, {540, 960, 0.5f, 0.5f},  {1080, 960, 0.5f, 0.70710678f}, {2160, 1920, 0.5f, 1.41421356f},
      {1080, 960, 0.0f, 1},  {1080, 960, 1.0f, 0.5f}, {450, 1000, 0.5f, 0.4658475f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " match " << c.match);
    Screen::SetSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
    world.StepFrame();
    // The root keeps spanning the screen, in canvas units of screen / scale.
    ExpectRect(canvas->rectTransform()->WorldRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h), 1e-2f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, c.w / c.expected, 1e-2f);
  }
  // The screen is still 450 x 1000 from the last case, which would scale by about 0.466, so a
  // result of 1 shows that the switch is obeyed.
  canvas->scaleWithScreenSize = false;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(RectTransformTest, UiScalesWithTheScreen) {
  RectTransform* rt = NewRect("button", canvas->transform());
  rt->SetAnchors({1, 0}, {1, 0});
  rt->SetPivot({1, 0});
  rt->SetSizeDelta({200, 100});
  Screen::SetSize(540, 960);
  // Applies the new screen size at once instead of waiting for a frame. The scale is 0.5, so the
  // 200 x 100 button covers 100 x 50 and starts at 540 - 100 = 440.
  canvas->UpdateRootRect();
  ExpectRect(rt->WorldRect(), 440, 0, 100, 50);
}

}  // namespace
