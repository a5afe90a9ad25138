/*
 * Tests how pointer input becomes UI and world events: which object takes a press, when a click or
 * a drag results, and how buttons, groups and scroll areas respond. The tests lay out rects in
 * pixels on the fixture's canvas, with a camera on the world origin behind them, then send input
 * and read counters, recorded calls or tints. Tap needs no frame step after it here, while Press,
 * MoveTo and Release are followed by world.StepFrame() before their effect is read. Several of
 * them before one step make a gesture that fits in a single frame.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/circle_collider2d.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_support.h"

namespace {

using namespace platform;

// Records every pointer event it gets.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Event names in order of arrival, with a run of drags kept as one entry.
  std::vector<std::string> calls;
  // A copy, so a test can still read the latest event's data after dispatch.
  PointerEventData last;
  void OnPointerDown(PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
  void OnDrag(PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(PointerEventData& d) override { Note("end", d); }

 private:
  void Note(const char* what, PointerEventData& d) {
    // Only a drag right after a drag is left out: begin, drag, drag, up is kept as begin, drag,
    // up. A repeated down or click would still show twice.
    if (calls.empty() || calls.back() != what || std::string(what) != "drag") calls.push_back(what);
    // Updated for unlisted drags too, so delta is that of the newest move.
    last = d;
  }
};

// Clicks only.
class ClickCounter : public Behaviour, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

using Calls = std::vector<std::string>;

class EventSystemTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    EventSystem::Reset();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    // Half the view height is 5 units, so 10 units fill the 1920 px of screen height, 192 px each.
    cam->AddComponent<Camera>()->orthographicSize = 5;
  }
  // A button of an image, with a counter on its listener.
  Button* MakeButton(const char* name, Vector2 pos, Vector2 size, int* counter, Transform* parent = nullptr) {
    RectTransform* rt = MakeRect(name, pos, size, parent);
    // The image is what the pointer hits and what carries the button's tint.
    rt->gameObject()->AddComponent<Image>();
    Button* b = rt->gameObject()->AddComponent<Button>();
    // Keeps the pointer, so the int must outlive the clicks on this button.
    b->onClick.AddListener([counter] { ++*counter; });
    return b;
  }
  // A world object with a collider at the screen centre (world origin) and a click counter.
  ClickCounter* MakeWorldTarget() {
    GameObject* go = GameObject::Create("tower");
    go->AddComponent<CircleCollider2D>()->SetRadius(1);
    return go->AddComponent<ClickCounter>();
  }
  const Vector2 centre{540, 960};
};

TEST_F(EventSystemTest, UiTakesThePressBeforeTheWorld) {
  ClickCounter* tower = MakeWorldTarget();
  int clicks = 0;
  // Covers x 440 to 640, so the centre hits both button and tower. The second tap at x 690 misses
  // the button but is 150 / 192 = 0.78 units from the tower's centre, within its radius of 1.
  MakeButton("button", {440, 860}, {200, 200}, &clicks);
  world.StepFrame();
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tower->clicks, 0);
  Tap(centre + Vector2(150, 0));  // off the button, still on the tower's circle (1 unit = 192 px)
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tower->clicks, 1);
  Tap({50, 50});  // nothing there
  EXPECT_EQ(tower->clicks, 1);
}

TEST_F(EventSystemTest, TopMostSiblingAndHigherCanvasWin) {
  int under = 0, over = 0, front = 0;
  MakeButton("under", {0, 0}, {500, 500}, &under);
  // Both rects contain (150, 150), and the later sibling wins there. (400, 400) lies past this
  // one's edge at 300 and reaches the lower button.
  MakeButton("over", {100, 100}, {200, 200}, &over);
  Tap({150, 150});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap({400, 400});
  EXPECT_EQ(under, 1);
  // A canvas with a higher sorting order is above, even when created later... or earlier.
  Canvas* popup = Canvas::Create("Popup", 10);
  MakeButton("front", {0, 0}, {300, 300}, &front, popup->transform());
  // Raised, but still below the popup's 10.
  canvas->sortingOrder = 5;
  Tap({150, 150});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(over, 1);
}

TEST_F(EventSystemTest, ChildrenAboveParentsAndHandlersBubbleUp) {
  RectTransform* card = MakeRect("card", {0, 0}, {400, 400});
  card->gameObject()->AddComponent<Image>();
  auto* rec = card->gameObject()->AddComponent<Recorder>();
  RectTransform* icon = MakeRect("icon", {50, 50}, {100, 100}, card);
  icon->gameObject()->AddComponent<Image>();
  Tap({100, 100});
  EXPECT_EQ(rec->calls, (Calls{"down", "up", "click"}));
  // The hit object and the handling object are kept apart: the icon was hit, but it has no
  // handler, so the press belongs to the card.
  EXPECT_EQ(rec->last.pointerCurrentRaycast.Get(), icon->gameObject());
  EXPECT_EQ(rec->last.pointerPress.Get(), card->gameObject());
}

TEST_F(EventSystemTest, DisabledButtonTakesThePressButDoesNothingAndShowsItsTint) {
  int under = 0, clicks = 0;
  MakeButton("under", {0, 0}, {500, 500}, &under);
  Button* b = MakeButton("disabled", {100, 100}, {200, 200}, &clicks);
  b->SetInteractable(false);
  world.StepFrame();
  Tap({150, 150});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(b->state(), Button::State::Disabled);
  EXPECT_EQ(b->GetComponent<Image>()->tint(), b->colors.disabledColor);
  b->SetInteractable(true);
  // Read without a frame step, so enabling has to restore the tint at once.
  EXPECT_EQ(b->GetComponent<Image>()->tint(), b->colors.normalColor);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // Runs the listeners with no pointer involved.
  b->Press();
  EXPECT_EQ(clicks, 2);
  b->onClick.RemoveAllListeners();
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PressedTintWhileHeld) {
  int clicks = 0;
  Button* b = MakeButton("b", {0, 0}, {200, 200}, &clicks);
  Press({50, 50});
  world.StepFrame();
  EXPECT_EQ(b->GetComponent<Image>()->tint(), b->colors.pressedColor);
  Release({50, 50});
  world.StepFrame();
  EXPECT_EQ(b->GetComponent<Image>()->tint(), b->colors.normalColor);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupsBlockingAndInteractable) {
  int under = 0, over = 0;
  MakeButton("under", {0, 0}, {500, 500}, &under);
  Button* top = MakeButton("over", {100, 100}, {200, 200}, &over);
  auto* group = top->gameObject()->AddComponent<CanvasGroup>();
  // With blocking off, the hit test passes through the group to the button below.
  group->blocksRaycasts = false;
  Tap({150, 150});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 0);
  EXPECT_TRUE(EventSystem::IsPointerOverUI({150, 150}));  // the lower button is still UI
  // Now the upper button keeps the press from the lower one but does not act on it, so both counts
  // stay as they were.
  group->blocksRaycasts = true;
  group->interactable = false;
  Tap({150, 150});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 0);
  EXPECT_FALSE(top->IsInteractable());
}

TEST_F(EventSystemTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
  int under = 0, hidden = 0;
  MakeButton("under", {0, 0}, {500, 500}, &under);
  Button* h = MakeButton("hidden", {100, 100}, {200, 200}, &hidden);
  h->gameObject()->SetActive(false);
  RectTransform* deco = MakeRect("decoration", {100, 100}, {200, 200});
  // Like the inactive button, this lies over (150, 150) as a later sibling, so either would stop
  // the tap if it were hit.
  deco->gameObject()->AddComponent<Image>()->raycastTarget = false;
  Tap({150, 150});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(hidden, 0);
}

TEST_F(EventSystemTest, SmallMoveIsAClickLongMoveIsADrag) {
  RectTransform* rt = MakeRect("pad", {0, 0}, {800, 800});
  rt->gameObject()->AddComponent<Image>();
  auto* rec = rt->gameObject()->AddComponent<Recorder>();
  // The release is 6 px right and 4 px up of the press, about 7.2 px away: too short for a drag,
  // so it stays a click.
  Press({100, 100});
  MoveTo({105, 103});
  Release({106, 104});
  world.StepFrame();
  EXPECT_EQ(rec->calls, (Calls{"down", "up", "click"}));
  rec->calls.clear();
  Press({100, 100});
  world.StepFrame();
  MoveTo({130, 100});
  world.StepFrame();
  MoveTo({160, 120});
  world.StepFrame();
  EXPECT_TRUE(rec->last.dragging);
  // Delta spans only the last move, (160, 120) - (130, 100), while pressPosition stays where the
  // press began.
  EXPECT_EQ(rec->last.delta, Vector2(30, 20));
  EXPECT_EQ(rec->last.pressPosition, Vector2(100, 100));
  Release({160, 120});
  world.StepFrame();
  // The drag suppresses the click, and up is sent before end.
  EXPECT_EQ(rec->calls, (Calls{"down", "begin", "drag", "up", "end"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClick) {
  int a = 0, b = 0;
  MakeButton("a", {0, 0}, {100, 100}, &a);
  MakeButton("b", {500, 0}, {100, 100}, &b);
  Press({50, 50});
  // A click needs press and release on the same button.
  Release({550, 50});
  world.StepFrame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, IsPointerOverUiFollowsThePointer) {
  int clicks = 0;
  MakeButton("b", {0, 0}, {100, 100}, &clicks);
  MoveTo({50, 50});
  world.StepFrame();
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  MoveTo({600, 600});
  world.StepFrame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventSystemTest, ScrollRectDragsClampedAndCancelsTheClickOfItsButtons) {
  RectTransform* view = MakeRect("view", {0, 0}, {400, 400});
  view->gameObject()->AddComponent<Image>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  // Without a glide the content rests where the finger leaves it, so exact positions can be
  // checked.
  scroll->inertia = false;
  RectTransform* content = MakeRect("content", {0, 0}, {400, 1000}, view);
  // Hangs the content from the view's top edge at the view's width, so anchoredPosition.y is the
  // distance scrolled: 0 at the top, 1000 - 400 = 600 at the bottom.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  content->SetAnchoredPosition({0, 0});
  scroll->content = content;
  int clicks = 0;
  MakeButton("item", {0, 800}, {400, 100}, &clicks, content);  // near the content's top: visible
  world.StepFrame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  Press({200, 150});
  world.StepFrame();
  MoveTo({200, 160});  // the drag begins here, at the threshold
  world.StepFrame();
  MoveTo({200, 460});
  world.StepFrame();
  Release({200, 460});
  world.StepFrame();
  // Only the way after the drag began counts: 460 - 160 = 300, not the 310 from the press. That is
  // half of 600, hence 0.5 below.
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);  // followed the finger up
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_EQ(clicks, 0);
  // Dragging far past the end stops at the bottom.
  Press({200, 50});
  // The next move asks for 1900 more on top of the 300 already scrolled; the clamp holds it at
  // 600.
  MoveTo({200, 100});
  MoveTo({200, 2000});
  Release({200, 2000});
  world.StepFrame();
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  // The normalized scale runs from 1 at the top to 0 at the bottom, against the direction of
  // anchoredPosition.y.
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
  // Items scrolled out of the viewport are clipped out of hit testing.
  scroll->SetVerticalNormalizedPosition(0);
  // The content has no graphic of its own, so the view's image takes the hit.
  EXPECT_EQ(EventSystem::RaycastUI({200, 350}), view->gameObject());
}

TEST_F(EventSystemTest, ScrollRectGlidesAfterAFlingAndStopsAtTheEnd) {
  RectTransform* view = MakeRect("view", {0, 0}, {400, 400});
  view->gameObject()->AddComponent<Image>();
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  // The content's top starts level with the view's, as -4600 + 5000 = 400. It can move up until y
  // is 0, where the two bottoms meet.
  RectTransform* content = MakeRect("content", {0, -4600}, {400, 5000}, view);
  scroll->content = content;
  std::vector<Vector2> seen;
  scroll->onValueChanged.Subscribe([&](Vector2 v) { seen.push_back(v); });
  world.StepFrame();
  Press({200, 100});
  world.StepFrame();
  // Six moves, one per frame, keep the finger in motion up to the release, which leaves the scroll
  // with a velocity.
  for (float y = 120; y <= 320; y += 40) {
    MoveTo({200, y});
    world.StepFrame();
  }
  Release({200, 320});
  world.StepFrame();
  float atRelease = content->anchoredPosition().y;
  EXPECT_GT(scroll->velocity.y, 0);
  world.StepFrames(10);
  float later = content->anchoredPosition().y;
  EXPECT_GT(later, atRelease + 10);  // still moving after the finger left
  // Long enough for the glide to end: the velocity must be exactly zero, not merely small.
  world.Step(5.0);
  EXPECT_EQ(scroll->velocity.y, 0);
  EXPECT_LE(content->anchoredPosition().y, 0 + 1e-3f);  // never past the end
  EXPECT_FALSE(seen.empty());
}

TEST_F(EventSystemTest, ListenersComeOffByToken) {
  int a = 0, b = 0;
  Button* button = MakeButton("b", {0, 0}, {100, 100}, &a);
  EventToken token = button->onClick.AddListener([&b] { ++b; });
  // One from MakeButton and one added here; the token takes off only the second.
  EXPECT_EQ(button->onClick.listenerCount(), 2);
  button->onClick.RemoveListener(token);
  Tap({50, 50});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, TheHookIsInstalledOnceAcrossApplicationResets) {
  int clicks = 0;
  MakeButton("b", {0, 0}, {100, 100}, &clicks);
  // Repeated installs before a single tap, so a hook added by each call could show up as extra
  // clicks.
  EventSystem::Install();
  EventSystem::Install();
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);  // one hook, one click
}

}  // namespace
