/*
 * Checks the camera sizing for different screen shapes, first as plain arithmetic on width and
 * height, then on a live camera. The fixer reads the current screen size, so the size is set
 * before the component is added or LetterBox is called.
 */
#include "screens/effects/ratio_fixer.h"

#include <gtest/gtest.h>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "support/test_world.h"

namespace {

using platform::Rect;

// The sizes follow 2.5 * h / w: 1920 / 1080 * 2.5 = 4.444. An orthographic size is half the
// visible height, so half the width stays 2.5 at any aspect.
TEST(AspectRatioFixerMath, FitToWidthShowsTheSameWidthAtEveryAspect) {
  struct Case {
    float w, h, size;
  };
  for (const Case& c : {Case{1080, 1920, 4.4444447f}, Case{1080, 2340, 5.4166665f}, Case{1536, 2048, 3.3333333f},
                        Case{1000, 1000, 2.5f}}) {
    EXPECT_NEAR(AspectRatioFixer::FitToWidthSize(c.w, c.h), c.size, 1e-4f) << c.w << "x" << c.h;
  }
}

// Taller than 18 : 37 → full width, bars above and below; wider → full height, bars at the sides.
TEST(AspectRatioFixerMath, LetterBoxKeepsEighteenByThirtySeven) {
  struct Case {
    float w, h;
    Rect expected;
  };
  const float tall = (1080.0f / 2400.0f) / AspectRatioFixer::kTargetAspect;        // 0.925
  const float wide = 1 / ((1080.0f / 1920.0f) / AspectRatioFixer::kTargetAspect);  // 0.865
  // The unused part is split evenly: a height of 0.925 leaves 0.075, so y is 0.0375. At exactly 18
  // : 37 the viewport is the full screen.
  for (const Case& c : {Case{1080, 2400, Rect(0, (1 - tall) / 2, 1, tall)},
                        Case{1080, 1920, Rect((1 - wide) / 2, 0, wide, 1)}, Case{1800, 3700, Rect(0, 0, 1, 1)}}) {
    const Rect r = AspectRatioFixer::LetterBoxRect(c.w, c.h);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.y, c.expected.y, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.width, c.expected.width, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.height, c.expected.height, 1e-4f) << c.w << "x" << c.h;
  }
}

class AspectRatioFixerTest : public wktest::WorldTest {
 protected:
  // The screen size is global and would carry over into the next test.
  void TearDown() override { platform::Screen::SetSize(1080, 1920); }
};

// On creation the camera of its object is fitted to the screen; LetterBox sets that camera's viewport.
TEST_F(AspectRatioFixerTest, FitsItsCameraOnCreationAndLetterBoxesOnRequest) {
  platform::Screen::SetSize(1080, 1920);
  platform::GameObject* go = platform::GameObject::Create("Camera");
  auto* camera = go->AddComponent<platform::Camera>();
  // Added after the camera, which it fits as it is created.
  auto* fixer = go->AddComponent<AspectRatioFixer>();
  EXPECT_NEAR(camera->orthographicSize, 4.444f, 1e-3f);

  platform::Screen::SetSize(1080, 2400);
  fixer->LetterBox();
  EXPECT_FLOAT_EQ(camera->rect.x, 0);
  EXPECT_FLOAT_EQ(camera->rect.width, 1);
  EXPECT_GT(camera->rect.y, 0);
  // Twice the lower bar plus the picture makes 1, so both bars are equally high.
  EXPECT_NEAR(camera->rect.y * 2 + camera->rect.height, 1, 1e-5f);
}

}  // namespace
