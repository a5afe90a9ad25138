#pragma once
// Shared helpers of the UI tests: a canvas on a 1080 x 1920 screen (scale 1, so canvas units are
// screen pixels), rect children and pointer input pushed through platform::Input.
#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"

namespace uitest {

using namespace platform;

class UiTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    canvas = Canvas::Create("Canvas");
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // A child rect at `pos` (bottom-left corner, canvas units from the parent's bottom left) of `size`.
  RectTransform* MakeRect(const char* name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    auto* rt = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas->transform())->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  void Press(Vector2 p, int id = 0) { Input::Push(PointerEvent{PointerEvent::Type::Down, p, id}); }
  void MoveTo(Vector2 p, int id = 0) { Input::Push(PointerEvent{PointerEvent::Type::Move, p, id}); }
  void Release(Vector2 p, int id = 0) { Input::Push(PointerEvent{PointerEvent::Type::Up, p, id}); }
  void Tap(Vector2 p) {
    Press(p);
    world.StepFrame();
    Release(p);
    world.StepFrame();
  }

  Canvas* canvas = nullptr;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
  EXPECT_NEAR(r.x, x, eps);
  EXPECT_NEAR(r.y, y, eps);
  EXPECT_NEAR(r.width, w, eps);
  EXPECT_NEAR(r.height, h, eps);
}

}  // namespace uitest
