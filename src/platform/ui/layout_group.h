#pragma once
// LayoutGroup: the base of the groups that place their children (horizontal, vertical, grid).
// A group drives the anchors, position and (when it controls them) the size of each child that
// takes part: active, a RectTransform, not ignoring layout. Children are placed from the top left
// of the padded rect; childAlignment places the block when there is room to spare.
//
// Rebuilds: LayoutRebuilder::ForceRebuildLayoutImmediate does it at once; otherwise every group
// whose inputs changed (its settings, its rect size, its children or their sizes) is rebuilt at the
// end of the frame and before input and drawing. Moving or tweening a child does not count as a
// change, so an animation of a laid-out child plays until something else changes.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  // Totals of the children along an axis (0 across, 1 up), padding included.
  virtual Totals CalculateTotals(int axis) = 0;
  float MinSize(int axis) { return CalculateTotals(axis).min; }
  float PreferredSize(int axis) { return CalculateTotals(axis).preferred; }
  float FlexibleSize(int axis) { return CalculateTotals(axis).flexible; }
  // Places the children along an axis; horizontal first, then vertical.
  virtual void SetLayout(int axis) = 0;

  // Forces a rebuild at the next layout pass even if nothing seems changed.
  void SetDirty() { dirty_ = true; }

  ~LayoutGroup() override;

  RectTransform* rectTransform() const;
  std::vector<RectTransform*> RectChildren() const;
  // Calls f(RectTransform*) for each child that takes part, in order, without allocating.
  template <typename F>
  void ForEachRectChild(F&& f) const {
    for (Transform* c : ChildTransforms())
      if (RectTransform* rt = AsLayoutChild(c)) f(rt);
  }
  // The group's own settings, for the rebuilder's change check.
  void AppendSettingsFor(std::vector<double>& out) const { AppendSettings(out); }

 protected:
  friend class LayoutRebuilder;
  void OnAttached() override;
  // Appends the group's own settings to its change signature.
  virtual void AppendSettings(std::vector<double>& out) const;
  // Where a block of `requiredSpaceWithoutPadding` starts along the axis, from the top or left.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1: left/centre/right across, upper/middle/lower down.
  float AlignmentOnAxis(int axis) const;
  // Anchors the child at the top left on that axis and places it `pos` from the padded edge.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);

  static RectTransform* AsLayoutChild(Transform* t);
  const std::vector<Transform*>& ChildTransforms() const;
  bool dirty_ = true;
  std::vector<double> signature_;
};

}  // namespace platform
