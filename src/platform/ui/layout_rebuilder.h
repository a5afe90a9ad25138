#pragma once
// LayoutRebuilder: runs the layout of a branch. Widths first, then heights (a wrapped text's height
// depends on the width it was given), parents before children.
#include <vector>

namespace platform {

class ContentSizeFitter;
class LayoutGroup;
class RectTransform;
class Transform;

class LayoutRebuilder {
 public:
  // Lays out `rect` and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Marks the nearest layout above `rect` (or on it) for the next pass.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Rebuilds, under every canvas, the branches whose layout inputs changed since their last build.
  static void RebuildDirty();

  // Engine-internal: the change signatures of the last build.
  static void Store(LayoutGroup& group, const std::vector<double>& signature);
  static void Store(ContentSizeFitter& fitter, const std::vector<double>& signature);
  static bool NeedsRebuild(RectTransform& rect, const std::vector<double>& signature);
};

}  // namespace platform
