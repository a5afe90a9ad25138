/*
 * Checks an orthographic camera's conversions between world, viewport and screen points, and which
 * camera counts as the main one. A table gives each point in all three spaces, and each case runs
 * it both ways in a fresh world with its own screen size. The scale comes from the height alone:
 * the camera shows twice orthographicSize units over the pixel height of its rect, and the width
 * shown follows from the aspect.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "render_test_util.h"
#include "support/test_world.h"

namespace {

using platform::Camera;
using platform::Rect;
using platform::Vector3;

// The expected viewport point runs from 0 to 1 across the camera's own rect, the screen point is
// in pixels from the bottom left of the whole screen, and z in both is the depth from the camera:
// world z 1 seen from -10 gives 11.
struct ConversionCase {
  const char* label;
  int screenW, screenH;
  Vector3 cameraPosition;
  float orthographicSize;
  Rect rect;
  Vector3 world;
  Vector3 viewport;  // expected
  Vector3 screen;    // expected
  float pixelsPerUnit;
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(CameraConversions, Table) {
  // The off-centre case by hand: 1920 / (2 * 5) is 192 pixels per unit, so (1, 2) lands at 540 +
  // 192 = 732 and 960 + 384 = 1344, and 1344 / 1920 is 0.7.
  const ConversionCase cases[] = {
      {"centre of the default portrait screen",
       1080,
       1920,
       {0, 0, -10},
       5,
       {0, 0, 1, 1},
       {0, 0, 0},
       {0.5f, 0.5f, 10},
       {540, 960, 10},
       192},
      {"off-centre point",
       1080,
       1920,
       {0, 0, -10},
       5,
       {0, 0, 1, 1},
       {1, 2, 0},
       {732.0f / 1080.0f, 0.7f, 10},
       {732, 1344, 10},
       192},
      {"moved camera, smaller size",
       400,
       800,
       {3, -2, -10},
       2.5f,
       {0, 0, 1, 1},
       {4, -1, 1},
       {0.5f + 1.0f / 2.5f, 0.5f + 1.0f / 5.0f, 11},
       {360, 560, 11},
       160},
      {"bottom-left corner of the view",
       400,
       800,
       {3, -2, -10},
       2.5f,
       {0, 0, 1, 1},
       {3 - 1.25f, -4.5f, 0},
       {0, 0, 10},
       {0, 0, 10},
       160},
      {"right-half bottom viewport",
       1000,
       1000,
       {0, 0, -10},
       5,
       {0.5f, 0, 0.5f, 0.5f},
       {0, 0, 0},
       {0.5f, 0.5f, 10},
       {750, 250, 10},
       50},
      {"top-right of a sub viewport",
       1000,
       1000,
       {0, 0, -10},
       5,
       {0.5f, 0, 0.5f, 0.5f},
       {5, 5, 0},
       {1, 1, 10},
       {1000, 500, 10},
       50},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.label);
    wktest::TestWorld world;
    // Restores the old size at the end of each pass, so one case's screen cannot leak into the
    // next.
    wktest::ScreenSize screen(c.screenW, c.screenH);
    Camera* cam = wktest::MakeCamera(c.cameraPosition, c.orthographicSize);
    cam->rect = c.rect;
    EXPECT_NEAR(cam->pixelsPerUnit(), c.pixelsPerUnit, 1e-3f);
    EXPECT_EQ(cam->pixelWidth(), static_cast<int>(c.rect.width * c.screenW));
    EXPECT_EQ(cam->pixelHeight(), static_cast<int>(c.rect.height * c.screenH));
    EXPECT_NEAR(cam->aspect(), c.rect.width * c.screenW / (c.rect.height * c.screenH), 1e-5f);

    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-4f, "world → viewport");
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, "world → screen");
    // Fed with the table's values rather than the results above, so an error in one direction is
    // not hidden by its inverse.
    ExpectNear(cam->ViewportToScreenPoint(c.viewport), c.screen, 1e-2f, "viewport → screen");
    ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport, 1e-4f, "screen → viewport");
    // Round trips land where they started, depth included.
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(c.world)), c.world, 1e-4f, "screen round trip");
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(c.world)), c.world, 1e-4f, "viewport round trip");
  }
}

TEST(CameraConversions, ScreenFollowsTheScreenSizeAndOrthographicSize) {
  wktest::TestWorld world;
  wktest::ScreenSize screen(450, 1000);
  Camera* cam = wktest::MakeCamera();
  EXPECT_NEAR(cam->pixelsPerUnit(), 100.0f, 1e-4f);
  cam->orthographicSize = 10;
  EXPECT_NEAR(cam->pixelsPerUnit(), 50.0f, 1e-4f);
  // A wider screen shows more world sideways, not vertically.
  platform::Screen::SetSize(900, 1000);
  EXPECT_NEAR(cam->pixelsPerUnit(), 50.0f, 1e-4f);
  // At 50 pixels per unit, 900 by 1000 pixels show 18 by 20 units.
  Rect r = cam->worldRect();
  EXPECT_NEAR(r.width, 18.0f, 1e-4f);
  EXPECT_NEAR(r.height, 20.0f, 1e-4f);
}

TEST(CameraMain, PrefersTheTaggedCameraThenTheFirstEnabled) {
  wktest::TestWorld world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = wktest::MakeCamera({0, 0, -10}, 5, "Untagged");
  Camera* second = wktest::MakeCamera({0, 0, -10}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = wktest::MakeCamera({0, 0, -10}, 5, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  plain->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  platform::Destroy(second->gameObject());
  world.StepFrame();
  // The tagged camera still exists but is disabled: the tag alone is not enough.
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
}

}  // namespace
