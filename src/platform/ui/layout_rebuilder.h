#pragma once
// LayoutRebuilder: runs the layout of a branch. Widths first, then heights (a wrapped text's height
// depends on the width it was given), parents before children.
#include <vector>

namespace platform {

class GameObject;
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
  // Engine-internal: a layout group or content size fitter joined / left `go`. The per-frame pass
  // looks at the components only of the objects that hold one (a walk of every component of every
  // UI object each frame cost more than the rest of a battle frame).
  static void NoteLayoutAttached(const GameObject* go);
  static void NoteLayoutDetached(const GameObject* go);
};

}  // namespace platform
