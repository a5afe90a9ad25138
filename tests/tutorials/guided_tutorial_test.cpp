/*
 * Exercises GuidedTutorial on its own small screen, with a separate canvas holding the button it
 * points at. The fixture builds the tutorial with two texts and counts real presses of that
 * button. The tests then cover the dimming with its hole, the invisible button that passes presses
 * on, and the text reveal. World frames are stepped between an action and its check wherever the
 * result is expected to need time.
 */
#include "tutorials/guided_tutorial.h"

#include <gtest/gtest.h>

#include "platform/app/screen.h"
#include "platform/core/prefab.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/ui_build.h"
#include "support/test_world.h"
#include "tutorials/tutorial_prefab.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

class GuidedTutorialTest : public WorldTest {
 protected:
  void SetUp() override {
    GameObject* root = CreateTutorialRoot("Tutorial", nullptr);
    tutorial = root->AddComponent<GuidedTutorial>();
    BuildTutorialScreen(*tutorial, {"one", "two"});
    // Activation comes last, once the component and its two texts are in place.
    root->SetActive(true);
    // A control on another canvas, a quarter up the screen.
    platform::Canvas* menu = platform::Canvas::Create("Menu", 0);
    target = wardkeep::AddRect("Target", menu->transform(), {540, 1440}, {300, 200});
    button = target->gameObject()->AddComponent<platform::Button>();
    // The listener sits on the target itself, so the count rises only when a press really reaches
    // it.
    button->onClick.AddListener([this] { ++presses; });
    world.StepFrame();
  }
  // Whether some shown dim piece covers the screen point (pixels).
  bool Dimmed(Vector2 p) const {
    // Only geometry is tested, not alpha, so a transparent piece that is still active counts as
    // dimming.
    for (platform::Image* piece : tutorial->background->pieces) {
      if (!piece->gameObject()->activeInHierarchy()) continue;
      if (static_cast<RectTransform*>(piece->transform())->ContainsWorldPoint(p)) return true;
    }
    return false;
  }
  GuidedTutorial* tutorial = nullptr;
  RectTransform* target = nullptr;
  platform::Button* button = nullptr;
  int presses = 0;
};

TEST_F(GuidedTutorialTest, TheDimLeavesAHoleOverTheShownRingOnly) {
  tutorial->PlaceOn(tutorial->circle, target, {250, 250});
  tutorial->SetBackground(0.9f);
  world.StepFrame();
  const Vector3 centre = GuidedTutorial::CentreOf(target);
  const float w = static_cast<float>(platform::Screen::width), h = static_cast<float>(platform::Screen::height);
  EXPECT_FALSE(Dimmed({centre.x, centre.y})) << "the ringed control shows through";
  EXPECT_TRUE(Dimmed({w * 0.5f, h * 0.9f})) << "the rest of the screen is dimmed";
  // This point shares the ring's height, so a hole cut as a band across the whole width would fail
  // here.
  EXPECT_TRUE(Dimmed({w * 0.05f, centre.y})) << "beside the ring too";
  EXPECT_TRUE(tutorial->background->holeImages[0]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(tutorial->background->holeImages[1]->gameObject()->activeInHierarchy());

  tutorial->circle->gameObject()->SetActive(false);
  world.StepFrame();
  EXPECT_TRUE(Dimmed({centre.x, centre.y})) << "no ring, no hole";
  tutorial->SetBackground(0);
  // No frame is stepped after the alpha goes to 0, so the pieces must stop covering the point
  // within the call.
  EXPECT_FALSE(Dimmed({w * 0.5f, h * 0.9f})) << "a clear background draws nothing";
}

TEST_F(GuidedTutorialTest, TheInvisibleButtonSitsOnItsTargetAndForwardsThePress) {
  tutorial->LayInvisibleButtonOn(button);
  ASSERT_EQ(tutorial->HighlightedButton(), tutorial->invisibleButton);
  const Vector3 a = GuidedTutorial::CentreOf(target), b = GuidedTutorial::CentreOf(tutorial->invisibleButtonRect);
  EXPECT_NEAR(a.x, b.x, 0.5f);
  EXPECT_NEAR(a.y, b.y, 0.5f);
  const Vector2 sa = GuidedTutorial::SizeOf(target), sb = GuidedTutorial::SizeOf(tutorial->invisibleButtonRect);
  EXPECT_NEAR(sa.x, sb.x, 0.5f);
  EXPECT_NEAR(sa.y, sb.y, 0.5f);
  EXPECT_TRUE(tutorial->PerformHighlightedAction());
  // Exactly one: a forward wired up twice would give 2.
  EXPECT_EQ(presses, 1);
  tutorial->CleanUp();
  EXPECT_EQ(tutorial->HighlightedButton(), nullptr) << "no listener left: nothing to press";
}

TEST_F(GuidedTutorialTest, HidingATextStopsItsRevealAndTheNextShowingStartsFromTheAuthoredText) {
  tutorial->ShowText(0);
  // Three frames leave the reveal under way, so hiding interrupts it.
  world.StepFrames(3);
  tutorial->HideTexts();
  // Half a second gives a reveal that was not stopped time to show its text again.
  world.Step(0.5);
  EXPECT_FALSE(tutorial->textSteps[0]->activeSelf()) << "a stopped reveal does not bring its text back";
  tutorial->ShowText(0);
  world.Step(0.5);
  auto* label = tutorial->textSteps[0]->GetComponentInChildren<platform::Text>(true);
  // A restart from the half-revealed label would end short of "one".
  EXPECT_EQ(label->text, "one");
}

}  // namespace
}  // namespace wktest
