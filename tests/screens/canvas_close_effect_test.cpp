/*
 * Checks the circular screen transition in both directions. Closing shrinks the hole to nothing
 * and leaves the screen covered, while opening grows it from nothing and then removes the effect.
 * Each test creates the effect from its prefab and steps through a quarter of a second. At the
 * start and on the way it checks the circle's scale and that the dark rectangles around it still
 * meet its edges.
 */
#include "screens/canvas_close_effect.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/prefab.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using platform::RectTransform;

class CloseEffectTest : public WorldTest {
 protected:
  // The recorder is shared, so it is cleared before the effect is created. The whoosh is already
  // requested when Instantiate returns, and clearing afterwards would lose it.
  CanvasCloseEffect* Create(bool inverse) {
    platform::Audio::Recorder().Clear();
    return platform::Instantiate<CanvasCloseEffect>(wardkeep::CloseEffectPrefab(inverse));
  }
  static float Scale(const CanvasCloseEffect* effect) { return effect->circleClosing->transform()->localScale().x; }
  // Asks the scene rather than the effect, whose pointer must not be used once it has removed
  // itself.
  static size_t Alive() { return platform::SceneManager::FindObjectsOfType<CanvasCloseEffect>(true).size(); }
  static bool Whooshed() {
    for (const auto& r : platform::Audio::Recorder().requests)
      if (r.clipName == "whoosh") return true;
    return false;
  }

  // The dark fill meets the circle's square on all four sides at its present size, so only the
  // hole shows the scene.
  static void ExpectFillAgainstCircle(const CanvasCloseEffect* effect) {
    const auto* circle = static_cast<const RectTransform*>(effect->circleClosing->transform());
    // sizeDelta does not include the scale. A circle 200 wide at scale 0.5 reaches 50 from its
    // centre.
    const float half = circle->sizeDelta().x * Scale(effect) / 2;
    // Gives one edge of a rectangle from its centre and size. With a centre at y 150 and a height
    // of 100, the bottom edge is at 100.
    const auto edge = [](const RectTransform* rt, int side) {  // 0 bottom, 1 top, 2 right, 3 left
      const platform::Vector2 c = rt->anchoredPosition(), s = rt->sizeDelta();
      return side == 0 ? c.y - s.y / 2 : side == 1 ? c.y + s.y / 2 : side == 2 ? c.x + s.x / 2 : c.x - s.x / 2;
    };
    for (RectTransform* rt : effect->fill) ASSERT_NE(rt, nullptr);
    // Each piece is tested on the edge that faces the circle, so the piece above must have its
    // bottom at +half. The array order is above, below, left, right.
    EXPECT_NEAR(edge(effect->fill[0], 0), half, 3) << "above";
    EXPECT_NEAR(edge(effect->fill[1], 1), -half, 3) << "below";
    EXPECT_NEAR(edge(effect->fill[2], 2), -half, 3) << "left";
    EXPECT_NEAR(edge(effect->fill[3], 3), half, 3) << "right";
    // The 6 is the tolerance of 3 allowed at both the top and the bottom.
    EXPECT_GE(effect->fill[2]->sizeDelta().y, 2 * half - 6) << "the side fill spans the circle's height";
  }
};

TEST_F(CloseEffectTest, ClosingShrinksTheCircleToNothingInRealTimeAndStays) {
  // Paused: a transition runs on real time.
  com::Velmo::Tools::TimeManager::AddReasonForPause("OptionsPanel");
  CanvasCloseEffect* effect = Create(false);
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->inverse);
  EXPECT_TRUE(Whooshed());
  EXPECT_FLOAT_EQ(Scale(effect), 1) << "starts at its authored size";
  ExpectFillAgainstCircle(effect);
  world.Step(0.1);
  EXPECT_GT(Scale(effect), 0);
  EXPECT_LT(Scale(effect), 1);
  ExpectFillAgainstCircle(effect);
  // Brings the total to 0.25 s, by which time the circle must be fully closed.
  world.Step(0.15);
  EXPECT_FLOAT_EQ(Scale(effect), 0);
  ExpectFillAgainstCircle(effect);
  world.Step(1);
  EXPECT_EQ(Alive(), 1u) << "the closed screen stays until the next scene replaces it";
  // Pause reasons are held outside the fixture, so they are dropped here to keep later tests from
  // starting paused.
  com::Velmo::Tools::TimeManager::RemoveAllReasonsForPause();
}

TEST_F(CloseEffectTest, OpeningGrowsTheCircleFromNothingAndThenRemovesItself) {
  CanvasCloseEffect* effect = Create(true);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->inverse);
  EXPECT_TRUE(Whooshed());
  EXPECT_FLOAT_EQ(Scale(effect), 0) << "starts closed";
  ExpectFillAgainstCircle(effect);
  world.Step(0.1);
  const float midway = Scale(effect);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, CanvasCloseEffect::kOpenScale);
  ExpectFillAgainstCircle(effect);
  EXPECT_EQ(Alive(), 1u);
  // At 0.25 s the effect is gone, so nothing after this line may touch the pointer.
  world.Step(0.15);
  EXPECT_EQ(Alive(), 0u);
}

}  // namespace
}  // namespace wktest
