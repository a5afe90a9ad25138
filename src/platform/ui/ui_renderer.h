#pragma once
// UIRenderer: the UI pass of the render pipeline (order 100, after the world). Each root canvas
// in sortingOrder, bottom first; inside it the hierarchy in order (a parent before its children,
// earlier siblings first, so later ones cover them). CanvasGroup alpha multiplies down the branch
// (a branch at alpha 0 is skipped), and a ScrollRect's viewport clips its branch.
namespace platform {

class DrawList;

class UIRenderer {
 public:
  static void Draw(DrawList& list);
};

}  // namespace platform
