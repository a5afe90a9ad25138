#pragma once
// GridArrangement: lays its children out on a grid in world space, in child order, filling
// maxGridColumns columns per row: child i goes to (gridSpacing × column, gridSpacing × row, 0).
#include "toolkit/cached_references.h"

class GridArrangement : public com::Velmo::Tools::CachedReferences {
 public:
  float gridSpacing = 1;
  int maxGridColumns = 5;  // below 1 counts as 1

  void ArrangeChildrenInGrid();
};
