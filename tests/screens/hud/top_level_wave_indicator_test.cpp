/*
 * Checks the wave indicator's timed changes: a fade of the whole widget after a delay, and a fill
 * that eases towards the progress it is given. Each test makes a call, steps the world part of the
 * way and then to the end, and reads the alpha or fill at each point.
 */
#include "screens/hud/top_level_wave_indicator.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace wktest {
namespace {

class WaveIndicatorTest : public WorldTest {
 protected:
  void SetUp() override {
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>("Indicator");
    // Held inactive until the fill and number are assigned, so the indicator does not wake with
    // empty references.
    go->SetActive(false);
    fill = platform::GameObject::CreateWith<platform::RectTransform>("Fill", go->transform())
               ->AddComponent<platform::Image>();
    fill->type = platform::Image::Type::Filled;
    fill->SetFillAmount(0.2f);
    number = platform::GameObject::CreateWith<platform::RectTransform>("Number", go->transform())
                 ->AddComponent<platform::Text>();
    indicator = go->AddComponent<EnemyWaveIndicator>();
    indicator->fill = fill;
    indicator->waveNumber = number;
    go->SetActive(true);
  }
  float Alpha() { return indicator->canvasGroup->alpha; }

  EnemyWaveIndicator* indicator = nullptr;
  platform::Image* fill = nullptr;
  platform::Text* number = nullptr;
};

TEST_F(WaveIndicatorTest, ShowAndHideFadeTheWholeIndicatorAfterTheirDelay) {
  ASSERT_NE(indicator->canvasGroup, nullptr);
  // Arguments are duration, then delay: with a 0.3 s delay and a 0.4 s fade, 0.25 s is still
  // waiting, 0.5 s is halfway and 0.8 s is past the end.
  indicator->Show(0.4f, 0.3f);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  world.Step(0.25);
  EXPECT_FLOAT_EQ(Alpha(), 0);  // still waiting
  world.Step(0.25);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  world.Step(0.3);
  EXPECT_FLOAT_EQ(Alpha(), 1);

  indicator->Hide(0.2f, 0);
  world.Step(0.1);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  world.Step(0.15);
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(WaveIndicatorTest, TheEnemyIndicatorShowsItsNumberAndEasesItsFill) {
  indicator->Initialize(7);
  EXPECT_EQ(number->text, "7");
  indicator->SetProgress(0.6f);
  world.Step(0.2);
  EXPECT_GT(fill->fillAmount(), 0.2f);
  EXPECT_LT(fill->fillAmount(), 0.6f);
  // A new progress mid-way starts from where the fill is.
  const float midway = fill->fillAmount();
  indicator->SetProgress(1);
  world.StepFrame();
  // Equality is allowed because a single frame of easing may move the fill very little; what must
  // not happen is a drop below midway.
  EXPECT_GE(fill->fillAmount(), midway);
  world.Step(0.45);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
}

}  // namespace
}  // namespace wktest
