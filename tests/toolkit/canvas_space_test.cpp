/*
 * Checks the conversion between world positions and canvas positions, in both directions, against
 * a known camera and screen. The fixture fixes a 1080 by 1920 screen and an orthographic camera,
 * so expected pixels can be worked out by hand at 192 pixels per world unit. Later tests cover
 * what is refused: other canvas render modes and a null camera or canvas give a zero vector and an
 * error. The last test covers the cached rect transform that UI components use.
 */
#include <gtest/gtest.h>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"
#include "toolkit/cached_references.h"
#include "toolkit/velmo_utilities.h"

using namespace platform;
using com::Velmo::Tools::CachedReferences;
using com::Velmo::Tools::VelmoUtilities;

namespace {

class CanvasSpaceTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    camera = go->AddComponent<Camera>();
    camera->orthographicSize = 5;  // 10 units high, 5.625 wide
    canvas = Canvas::Create();
  }
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

// Compares by component with a small tolerance, because the conversions go through float
// arithmetic.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CanvasSpaceTest, WorldPointsLandOnTheCanvasInScreenPixels) {
  // The camera looks at the origin, so that point lands in the middle of the screen, at 540, 960.
  ExpectNear(VelmoUtilities::WorldToCanvasSpace({0, 0, 0}, camera, canvas), {540, 960, 0});
  // Half the view is 2.8125 wide and 5 high, so this is the top right corner; the depth of 3
  // neither shifts it nor reaches the result.
  ExpectNear(VelmoUtilities::WorldToCanvasSpace({2.8125f, 5, 3}, camera, canvas), {1080, 1920, 0});
  // A y of -2.5 is a quarter of the way up the 10 unit view, and a quarter of 1920 is 480.
  ExpectNear(VelmoUtilities::WorldToCanvasSpace({-2.8125f, -2.5f, 0}, camera, canvas), {0, 480, 0});
  // A UI object placed there sits over the world point.
  auto* marker =
      static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("marker", canvas->transform())->transform());
  marker->SetPosition(VelmoUtilities::WorldToCanvasSpace({1, 1, 0}, camera, canvas));
  // The marker has z 0, which the camera reads as no distance in front of itself, so the point
  // comes back on the camera's own plane at z -10.
  ExpectNear(camera->ScreenToWorldPoint(marker->position()), {1, 1, -10});
}

TEST_F(CanvasSpaceTest, CanvasToWorldIsTheInverseOnThePlaneZZero) {
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1.5f, -3, 0}, Vector3{-2, 4.5f, 0}}) {
    Vector3 onCanvas = VelmoUtilities::WorldToCanvasSpace(p, camera, canvas);
    ExpectNear(VelmoUtilities::CanvasToWorldSpace(onCanvas, camera, canvas), p);
  }
  camera->transform()->SetPosition({3, 1, -20});
  // With the camera moved, the screen centre maps to its new x and y, but the result stays on z 0
  // whatever the camera's depth.
  ExpectNear(VelmoUtilities::CanvasToWorldSpace({540, 960, 0}, camera, canvas), {3, 1, 0});
}

TEST_F(CanvasSpaceTest, OtherCanvasKindsAreRefusedByName) {
  for (Canvas::RenderMode mode : {Canvas::RenderMode::ScreenSpaceCamera, Canvas::RenderMode::WorldSpace}) {
    std::string kind(Canvas::RenderModeName(mode));
    SCOPED_TRACE(kind);
    canvas->renderMode = mode;
    wktest::LogCapture log;
    EXPECT_EQ(VelmoUtilities::WorldToCanvasSpace({1, 1, 0}, camera, canvas), Vector3::zero());
    EXPECT_EQ(VelmoUtilities::CanvasToWorldSpace({1, 1, 0}, camera, canvas), Vector3::zero());
    // One error per call: the first entry comes from the world to canvas direction and the second
    // from the way back.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "not implemented for " + kind);
    EXPECT_EQ(log.Errors()[1], "not implemented for " + kind);
  }
}

TEST_F(CanvasSpaceTest, MissingCameraOrCanvasIsAnErrorNotACrash) {
  wktest::LogCapture log;
  EXPECT_EQ(VelmoUtilities::WorldToCanvasSpace({1, 1, 0}, nullptr, canvas), Vector3::zero());
  EXPECT_EQ(VelmoUtilities::CanvasToWorldSpace({1, 1, 0}, camera, nullptr), Vector3::zero());
  // The message must name both the function and the missing argument, so the log alone tells which
  // of the two was null.
  EXPECT_TRUE(log.AnyErrorContains("WorldToCanvasSpace", "camera"));
  EXPECT_TRUE(log.AnyErrorContains("CanvasToWorldSpace", "canvas"));
}

class Probe : public CachedReferences {};

TEST_F(CanvasSpaceTest, MyRectTransformIsTheRectOrNothing) {
  GameObject* ui = GameObject::CreateWith<RectTransform>("ui", canvas->transform());
  Probe* p = ui->AddComponent<Probe>();
  EXPECT_EQ(p->MyRectTransform(), ui->transform());
  EXPECT_EQ(p->MyRectTransform(), p->MyRectTransform());
  // A plain object has an ordinary transform, so the lookup gives null rather than a wrongly cast
  // pointer.
  Probe* plain = GameObject::Create("plain")->AddComponent<Probe>();
  EXPECT_EQ(plain->MyRectTransform(), nullptr);
}

}  // namespace
