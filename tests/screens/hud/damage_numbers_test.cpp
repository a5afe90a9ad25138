/*
 * Follows floating numbers through their life: the manager creates a label at a world point, the
 * label rises and is placed on the canvas each frame, and after its time it returns to the pool to
 * be used again. The manager's active list, ordered oldest first, is what the tests read to find a
 * label and to see it leave.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "screens/hud/damage_numbers_manager.h"
#include "screens/hud/damage_text.h"
#include "screens/hud/hud_fixture.h"
#include "toolkit/velmo_utilities.h"

namespace wktest {
namespace {

using platform::Color;
using platform::Vector3;

class DamageNumbersTest : public HudTest {
 protected:
  DamageNumbersManager& numbers() { return *widgets.damageNumbers; }
  // New labels are added at the end of the list, so the last entry is the latest one; null when
  // nothing is active.
  DamageText* Newest() {
    const auto& texts = numbers().ActiveTexts();
    return texts.empty() ? nullptr : texts.back();
  }
};

TEST_F(DamageNumbersTest, ANumberRisesAQuarterUnitOverHalfASecondThenGoesBackToThePool) {
  world.StepFrame();  // the pool's first labels are made
  const Color hit{0.97f, 0.77f, 0.2f, 1};
  numbers().CreateDamageText({1, 2, 0}, 37, hit);
  DamageText* t = Newest();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text->text, "37");
  EXPECT_EQ(t->shadow->text, "37");
  EXPECT_EQ(t->damage, 37);
  EXPECT_EQ(t->text->color(), hit);
  EXPECT_FLOAT_EQ(t->lifeTime, 0.5f);

  world.Step(0.25);
  EXPECT_FALSE(t->inPool);
  // Half of the 0.5 s life has passed, so half of the 0.25 rise is done: 2 + 0.125.
  EXPECT_NEAR(t->worldPosition.y, 2.125f, 0.01f);
  EXPECT_FLOAT_EQ(t->worldPosition.x, 1);
  world.Step(0.26);
  EXPECT_TRUE(t->inPool);
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_TRUE(numbers().ActiveTexts().empty());
  // The label can still be read here because going back to the pool deactivates it without
  // destroying it.
  EXPECT_NEAR(t->worldPosition.y, 2.25f, 0.01f);

  // The next text reuses the label, with a fresh life and the new words.
  numbers().CreateFloatingText({-1, 0, 0}, "+3g", Color(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_EQ(Newest(), t);
  EXPECT_FALSE(t->inPool);
  EXPECT_FLOAT_EQ(t->lifeTime, 0.5f);
  EXPECT_EQ(t->text->text, "+3g");
  EXPECT_EQ(t->worldPosition, Vector3(-1, 0, 0));
}

TEST_F(DamageNumbersTest, TheLabelSitsOverTheCamerasViewOfItsPoint) {
  numbers().CreateDamageText({2, 4, 0}, 5, Color::white());
  DamageText* t = Newest();
  ASSERT_NE(t, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    world.StepFrame();
    // Worked out again each frame from the label's current world position, since the label keeps
    // rising and its place on the canvas has to follow.
    const Vector3 expected = com::Velmo::Tools::VelmoUtilities::WorldToCanvasSpace(t->worldPosition, camera, canvas);
    const Vector3 at = t->transform()->position();
    EXPECT_NEAR(at.x, expected.x, 1e-3);
    EXPECT_NEAR(at.y, expected.y, 1e-3);
  }
  // Right of centre and below the camera's centre (y 6.5) on a 1080 x 1920 screen.
  EXPECT_GT(t->transform()->position().x, 540);
  EXPECT_LT(t->transform()->position().y, 960);
}

TEST_F(DamageNumbersTest, NumbersStandStillWhileTheGameIsPaused) {
  numbers().CreateDamageText({0, 1, 0}, 9, Color::white());
  DamageText* t = Newest();
  ASSERT_NE(t, nullptr);
  platform::Time::timeScale = 0;
  // Four times a label's life, so any use of real time would have returned it to the pool.
  world.Step(2);
  EXPECT_FALSE(t->inPool);
  EXPECT_FLOAT_EQ(t->worldPosition.y, 1);
  platform::Time::timeScale = 1;
  world.Step(0.51);
  EXPECT_TRUE(t->inPool);
}

// Many at once: each goes back on its own schedule, oldest first, and the list follows.
TEST_F(DamageNumbersTest, OverlappingNumbersLeaveInTheOrderTheyCame) {
  numbers().CreateDamageText({0, 0, 0}, 1, Color::white());
  world.Step(0.2);
  numbers().CreateDamageText({0, 0, 0}, 2, Color::white());
  numbers().CreateDamageText({0, 0, 0}, 3, Color::white());
  ASSERT_EQ(numbers().ActiveTexts().size(), 3u);
  EXPECT_EQ(numbers().ActiveTexts().front()->damage, 1);
  // The first number is now 0.55 s old and past its 0.5 s life, while the other two are only 0.35
  // s old. The next 0.2 s takes them to 0.55 s as well.
  world.Step(0.35);
  ASSERT_EQ(numbers().ActiveTexts().size(), 2u);
  EXPECT_EQ(numbers().ActiveTexts().front()->damage, 2);
  EXPECT_EQ(numbers().ActiveTexts().back()->damage, 3);
  world.Step(0.2);
  EXPECT_TRUE(numbers().ActiveTexts().empty());
}

TEST_F(DamageNumbersTest, PastTheFieldsLimitTheOldestLabelCarriesTheNewNumber) {
  numbers().maxOnField = 3;
  for (int i = 1; i <= 3; ++i) numbers().CreateDamageText({0, 0, 0}, i, Color::white());
  DamageText* oldest = numbers().ActiveTexts().front();
  world.Step(0.3);
  // At 0.3 s all three labels are still alive, so the fourth number has to take one over. The
  // reused label moves to the end of the list with a full life, which leaves number 2 as the
  // oldest.
  numbers().CreateDamageText({2, 1, 0}, 4, Color::white());
  const auto& texts = numbers().ActiveTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts.back(), oldest);  // reused, not a new label
  EXPECT_EQ(oldest->damage, 4);
  EXPECT_FLOAT_EQ(oldest->lifeTime, 0.5f);
  EXPECT_EQ(oldest->worldPosition, Vector3(2, 1, 0));
  EXPECT_EQ(texts.front()->damage, 2);
}

}  // namespace
}  // namespace wktest
