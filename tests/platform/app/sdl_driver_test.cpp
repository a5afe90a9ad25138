// The window driver's mappings: window points and touch positions to screen pixels (high-DPI,
// y flipped to the origin at the bottom left), and the cut of huge real steps.
#include "platform/app/sdl_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using platform::SdlDriver;
using platform::Vector2;

TEST(SdlDriverTest, WindowPointsMapToDrawablePixelsWithYUp) {
  struct Case {
    Vector2 point, window, drawable, screen;
  };
  const Case cases[] = {
      {{0, 0}, {450, 1000}, {450, 1000}, {0, 1000}},        // top left of the window
      {{450, 1000}, {450, 1000}, {450, 1000}, {450, 0}},    // bottom right: the origin row
      {{225, 250}, {450, 1000}, {900, 2000}, {450, 1500}},  // high-DPI: two pixels a point
      {{100, 100}, {400, 800}, {600, 1200}, {150, 1050}},   // 1.5 pixels a point
      {{10, 10}, {0, 0}, {300, 300}, {10, 290}},            // a zero-size window does not divide by 0
  };
  for (const Case& c : cases) {
    Vector2 s = SdlDriver::WindowToScreen(c.point, c.window, c.drawable);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.point.x << "," << c.point.y;
  }
}

TEST(SdlDriverTest, TouchPositionsMapToPixelsWithYUp) {
  Vector2 s = SdlDriver::TouchToScreen({0.25f, 0.75f}, {900, 2000});
  EXPECT_NEAR(s.x, 225, 1e-3);
  EXPECT_NEAR(s.y, 500, 1e-3);
  s = SdlDriver::TouchToScreen({1, 0}, {900, 2000});
  EXPECT_NEAR(s.x, 900, 1e-3);
  EXPECT_NEAR(s.y, 2000, 1e-3);
}

TEST(SdlDriverTest, HugeStepsAreCutAndNegativeOnesAreZero) {
  EXPECT_DOUBLE_EQ(SdlDriver::ClampStep(1.0 / 90), 1.0 / 90);
  EXPECT_DOUBLE_EQ(SdlDriver::ClampStep(SdlDriver::maxStep), SdlDriver::maxStep);
  EXPECT_DOUBLE_EQ(SdlDriver::ClampStep(12.0), SdlDriver::maxStep);  // a breakpoint
  EXPECT_DOUBLE_EQ(SdlDriver::ClampStep(-0.01), 0.0);
  EXPECT_DOUBLE_EQ(SdlDriver::ClampStep(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

}  // namespace

namespace {

TEST(FingerSlotsTest, FingersKeepTheirIdsAndANewTouchStartsAtZero) {
  platform::FingerSlots slots;
  EXPECT_EQ(slots.Down(501), 0);
  EXPECT_EQ(slots.Down(502), 1);
  EXPECT_EQ(slots.Down(503), 2);
  EXPECT_EQ(slots.Down(502), 1) << "a repeated down keeps the id";
  EXPECT_EQ(slots.count(), 3);
  slots.Up(501);
  EXPECT_EQ(slots.count(), 2);
  EXPECT_EQ(slots.Find(503), 2) << "lifting one finger does not renumber the others";
  EXPECT_EQ(slots.Down(504), 0) << "the lowest free id is reused";
  EXPECT_EQ(slots.Find(501), -1);
  slots.Up(999);  // a finger never seen: ignored
  EXPECT_EQ(slots.count(), 3);
  slots.Up(504);
  slots.Up(502);
  slots.Up(503);
  EXPECT_EQ(slots.count(), 0);
  EXPECT_EQ(slots.Down(505), 0);
}

}  // namespace
