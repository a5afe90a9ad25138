/*
 * Moves a content rect inside a viewport by dragging, by gliding and by normalised position.
 * Bounds and movement are worked out in the viewport's local space, and MoveContent turns each
 * step into a world-space move. Drag events set the content's position directly, while LateUpdate
 * measures the resulting speed, continues it after release and reports changes of the normalised
 * position. Both dragging and gliding pass through CalculateOffset, which keeps clamped content in
 * bounds.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
// The enabled ScrollRects, which ClipsAt searches; the pointers are not owned, so OnDisable must
// take each one out.
std::vector<ScrollRect*> g_scrollRects;
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return transform()->AsRectTransform();
}

bool ScrollRect::ClipsAt(const Transform* t) {
  for (ScrollRect* s : g_scrollRects)
    if (s->viewRect() == t && !s->IsDestroyPending()) return true;
  return false;
}

void ScrollRect::OnEnable() {
  g_scrollRects.push_back(this);
  // Starts the speed measurement from where the content is now, so a move made while disabled does
  // not count as velocity.
  prevPosition_ = ContentViewPosition();
}
void ScrollRect::OnDisable() {
  std::erase(g_scrollRects, this);
  dragging_ = false;
  velocity = {};
}

// Takes the box around all four transformed corners, so content that is scaled or rotated against
// the viewport is still covered.
Rect ScrollRect::ContentBounds() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Matrix4x4 inv = view->WorldMatrix().Inverse();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector3 w : corners) {
    Vector3 p = inv.MultiplyPoint(w);
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 ScrollRect::ContentViewPosition() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return {};
  return view->InverseTransformPoint(c->position());
}

void ScrollRect::MoveContent(Vector2 d) {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view || !c || (d.x == 0 && d.y == 0)) return;
  Vector3 world = view->WorldMatrix().MultiplyVector({d.x, d.y, 0});
  c->SetPosition(c->position() + world);
}

float ScrollRect::horizontalNormalizedPosition() const {
  RectTransform* view = viewRect();
  if (!view || !content) return 0;
  Rect cb = ContentBounds(), vb = view->rect();
  float hidden = cb.width - vb.width;
  if (hidden <= 0.001f) return vb.xMin() > cb.xMin() + 0.001f ? 1.0f : 0.0f;
  return (vb.xMin() - cb.xMin()) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* view = viewRect();
  if (!view || !content) return 0;
  Rect cb = ContentBounds(), vb = view->rect();
  float hidden = cb.height - vb.height;
  // With nothing to scroll, this reads 1 if the content reaches below the viewport's bottom or up
  // to its top edge, and 0 otherwise.
  if (hidden <= 0.001f) return vb.yMin() > cb.yMin() + 0.001f ? 1.0f : (cb.yMax() >= vb.yMax() - 0.001f ? 1.0f : 0.0f);
  return (vb.yMin() - cb.yMin()) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* view = viewRect();
  if (!view || !content) return;
  Rect cb = ContentBounds(), vb = view->rect();
  float hidden = axis == 0 ? cb.width - vb.width : cb.height - vb.height;
  float contentMin = axis == 0 ? cb.xMin() : cb.yMin();
  float viewMin = axis == 0 ? vb.xMin() : vb.yMin();
  // Inverts the getters' formula. With the viewport starting at 0 and 200 hidden, 0.25 puts the
  // content's start at -50, which reads back as 50 / 200. The value is not clamped.
  float newMin = viewMin - value * hidden;
  float d = newMin - contentMin;
  if (std::fabs(d) < 1e-4f) return;
  MoveContent(axis == 0 ? Vector2{d, 0} : Vector2{0, d});
  // Ends any glide, and resets prevPosition_ so that the jump is not measured as drag speed.
  velocity = {};
  prevPosition_ = ContentViewPosition();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  RectTransform* view = viewRect();
  if (!view || !content) return offset;
  Rect cb = ContentBounds(), vb = view->rect();
  float minX = cb.xMin() + delta.x, maxX = cb.xMax() + delta.x;
  float minY = cb.yMin() + delta.y, maxY = cb.yMax() + delta.y;
  if (horizontal) {
    float maxOffset = vb.xMax() - maxX, minOffset = vb.xMin() - minX;
    // A gap at the left is closed before one at the right, and below the top goes before the
    // bottom, so content with gaps at both ends aligns left or top. For a viewport starting at 0,
    // a delta that would put the content's left edge at 20 gives -20.
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = vb.yMax() - maxY, minOffset = vb.yMin() - minY;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = viewRect();
  if (!view || !content) return;
  dragging_ = true;
  velocity = {};
  pointerStart_ = view->InverseTransformPoint({data.position.x, data.position.y, 0});
  contentStart_ = ContentViewPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = viewRect();
  if (!dragging_ || !view || !content) return;
  Vector2 local = view->InverseTransformPoint({data.position.x, data.position.y, 0});
  Vector2 moved = local - pointerStart_;
  if (!horizontal) moved.x = 0;
  if (!vertical) moved.y = 0;
  // The target is computed from the start of the drag, not from the last event. Movement lost at
  // an edge is therefore not carried over, and the content stays under the pointer once it comes
  // back.
  Vector2 d = contentStart_ + moved - ContentViewPosition();
  d += CalculateOffset(d);
  MoveContent(d);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime;
  Vector2 pos = ContentViewPosition();
  if (dt > 0) {
    if (dragging_ && inertia) {
      Vector2 v = (pos - prevPosition_) / dt;
      // Blends in each frame's speed to even out jitter: at dt 0.02 the new sample weighs 0.2, and
      // from 0.1 seconds up it replaces the old value.
      velocity = velocity + (v - velocity) * Mathf::Clamp01(dt * 10);
    } else if (!dragging_ && (velocity.x != 0 || velocity.y != 0)) {
      if (!inertia) {
        velocity = {};
      } else {
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 500 is 67.5
        // after one second, however many frames that took.
        float k = std::pow(decelerationRate, dt);
        velocity *= k;
        // Decay alone only approaches zero, so speeds below 1 unit per second are cut off.
        if (std::fabs(velocity.x) < 1) velocity.x = 0;
        if (std::fabs(velocity.y) < 1) velocity.y = 0;
        if (!horizontal) velocity.x = 0;
        if (!vertical) velocity.y = 0;
        Vector2 d = velocity * dt;
        Vector2 off = CalculateOffset(d);
        // A correction means the edge was reached, so the glide ends on that axis while the other
        // goes on.
        if (off.x != 0) velocity.x = 0;
        if (off.y != 0) velocity.y = 0;
        MoveContent(d + off);
        pos = ContentViewPosition();
      }
    }
  }
  prevPosition_ = pos;
  Vector2 n = normalizedPosition();
  if (!(n == lastNormalized_)) {
    // The initial -1 means no reading has been taken yet; the first one is stored without raising
    // the event.
    bool first = lastNormalized_.x < 0;
    lastNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

}  // namespace platform
