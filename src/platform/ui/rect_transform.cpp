/*
 * Turns anchors, pivot, anchored position and size delta into a local position, and keeps the two
 * descriptions in step. Setters store their values and call Apply, which writes the position and
 * repeats this for child rects, since their anchors depend on this rect. In the other direction,
 * OnTransformChanged sees a position set through the Transform and derives the anchored position
 * from it. applied_ remembers the last position agreed on, which is how the two cases are told
 * apart.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"

namespace platform {

RectTransform* RectTransform::parentRect() const {
  // The cast is repeated only when the parent pointer changes, as the parent's rect is asked for
  // in nearly every calculation here.
  if (parent() != castParent_) {
    castParent_ = parent();
    castParentRect_ = parent() ? parent()->AsRectTransform() : nullptr;
  }
  return castParentRect_;
}

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return {};
}

Vector2 RectTransform::size() const {
  Rect pr = ParentRect();
  // The anchors' share of the parent plus the delta: parent width 200, anchors 0.25 to 0.75 and
  // delta 20 give 120. Without a parent rect the size is the delta alone.
  return {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2(sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y));
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  // The pivot's place between the anchors, in the parent's local space: a parent rect from -100 to
  // 100, anchors 0.25 and 0.75 and pivot 0 give -100 + 200 * 0.25 = -50.
  return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
          pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::Apply() {
  Vector2 ref = AnchorReference();
  Vector3 p{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z};
  // While set, OnTransformChanged ignores the change made here; otherwise it would treat the
  // rect's own write as an outside move.
  applying_ = true;
  applied_ = p;
  parentSeen_ = parent();
  if (!(localPosition() == p)) SetLocalPosition(p);
  applying_ = false;
  for (Transform* child : children())
    if (auto* rt = child->AsRectTransform()) rt->Apply();
}

void RectTransform::OnAttached() { Apply(); }

void RectTransform::OnTransformChanged() {
  if (parent() != castParent_) parentRect();  // every re-parenting passes here: no stale cast
  if (applying_) return;
  Vector3 p = localPosition();
  if (parent() != parentSeen_) {
    parentSeen_ = parent();
    // An unchanged position means only the parent changed, so the anchored position is kept. If
    // the position changed too, the code below derives it against the new parent.
    if (p == applied_) {
      // Re-parented keeping the local values: the anchors now refer to the new parent.
      Apply();
      return;
    }
  }
  if (!(p == applied_)) {
    // Moved through the Transform (SetPosition, a move tween): the rect follows.
    Vector2 ref = AnchorReference();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
    applied_ = p;
  }
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // The second test matters when the object was moved without the rect having followed yet: the
  // same value must then still be applied.
  if (v == anchoredPosition_ && localPosition() == applied_) return;
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Apply();
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {};
  sizeDelta_ = {};
  Apply();
}

void RectTransform::SetPlacement(Vector2 min, Vector2 max, Vector2 pos, Vector2 size) {
  if (min == anchorMin_ && max == anchorMax_ && pos == anchoredPosition_ && size == sizeDelta_ &&
      localPosition() == applied_)
    return;
  anchorMin_ = min;
  anchorMax_ = max;
  anchoredPosition_ = pos;
  sizeDelta_ = size;
  Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moves the lower left corner and leaves the upper right in place: for d = 10 and pivot 0.5 the
  // size drops by 10 and the position rises by 5, so offsetMax is unchanged.
  Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2(d.x * (1 - pivot_.x), d.y * (1 - pivot_.y));
  Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  // The mirror case: the size grows by d and the position shifts by the pivot's share, which holds
  // the lower left corner still.
  Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vector2(d.x * pivot_.x, d.y * pivot_.y);
  Apply();
}

// Solves size() for the delta: to be 150 wide in a parent of 200 with anchors 0 and 1, the delta
// becomes -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Rect pr = ParentRect();
  Vector2 d = sizeDelta_;
  if (axis == Axis::Horizontal)
    d.x = s - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    d.y = s - pr.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = rect();
  const Matrix4x4& m = WorldMatrix();
  // The order is bottom left, top left, top right, bottom right in local terms; a rotation or
  // negative scale can put them elsewhere in the world.
  corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
  corners[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
  corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
  corners[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::WorldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // Takes the extremes of all four corners, so a rotated rect yields its enclosing upright box,
  // which is larger than the rect itself.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::fmin(x0, c[i].x);
    x1 = std::fmax(x1, c[i].x);
    y0 = std::fmin(y0, c[i].y);
    y1 = std::fmax(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
  // Testing in local space keeps the answer exact for rotated or scaled rects, where WorldRect
  // would be too generous. Points on the edge count as inside.
  Vector3 local = InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace platform
