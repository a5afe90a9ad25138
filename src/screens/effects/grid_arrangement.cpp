/*
 * Turns each child's index into a column by remainder and a row by division: with 5 columns, child
 * 7 goes to column 2, row 1.
 */
#include "screens/effects/grid_arrangement.h"

#include <algorithm>

#include "platform/core/transform.h"

void GridArrangement::ArrangeChildrenInGrid() {
  // A column count of 0 would divide by zero below.
  const int columns = std::max(1, maxGridColumns);
  platform::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    const float column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
    t->GetChild(i)->SetPosition({gridSpacing * column, gridSpacing * row, 0});
  }
}
