#pragma once
// RectTransform: a Transform that places a rectangle inside its parent's rectangle.
//
// Anchors are normalised points of the parent rect (0,0 bottom left .. 1,1 top right). The rect's
// size is the span between the anchors plus sizeDelta; the pivot is the normalised point of the
// rect that sits at anchoredPosition, measured from the anchors' reference point (the point between
// the anchors weighted by the pivot). The transform's local position is that pivot point in the
// parent's local space, with the parent's pivot as origin, so the inherited world matrix places the
// rect. Under a screen-space canvas one world unit is one screen pixel.
//
// The two views stay in step both ways: the rect setters write the local position, and code that
// moves the Transform itself (SetPosition, DOMove, DOLocalMove) updates anchoredPosition. A change
// of this rect re-places the RectTransform children, whose anchors follow it.
#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace platform {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform* AsRectTransform() override { return this; }
  const RectTransform* AsRectTransform() const override { return this; }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Anchors spread over the whole parent with zero offsets.
  void Stretch();
  // All four placement values at once (layout groups): one update of the children.
  void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

  // Edges relative to the anchors: offsetMin is the bottom-left corner minus the lower anchor,
  // offsetMax the top-right corner minus the upper anchor.
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2(sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y); }
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rect in local space: the pivot is the origin.
  Rect rect() const;
  Vector2 size() const;
  // Sets the size along one axis, keeping the anchors (sizeDelta takes up the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Bottom left, top left, top right, bottom right, in world space.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The world-space axis-aligned bounds of the corners (screen pixels under an overlay canvas).
  Rect WorldRect() const;
  // Whether a world point (screen pixel under an overlay canvas) falls inside the rect.
  bool ContainsWorldPoint(Vector2 worldPoint) const;

  // The parent's rect, or an empty rect at the origin when the parent is not a RectTransform.
  Rect ParentRect() const;
  RectTransform* parentRect() const;

 protected:
  void OnAttached() override;
  void OnTransformChanged() override;

 private:
  // Writes the local position from the rect values and re-places the children.
  void Apply();
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  Vector3 applied_{};  // the local position last written or seen
  const Transform* parentSeen_ = nullptr;
  // parentRect() without a cast per call: recomputed when the parent changes.
  mutable const Transform* castParent_ = nullptr;
  mutable RectTransform* castParentRect_ = nullptr;
  bool applying_ = false;
};

}  // namespace platform
