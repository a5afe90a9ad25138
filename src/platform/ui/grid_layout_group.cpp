/*
 * Works out how many columns and rows the children need, reports the resulting size, then places
 * each child in its cell. The totals use only the child count and settings, except that the height
 * of a Flexible grid also reads the current width. The width must therefore be settled before the
 * vertical axis is calculated. SetLayout recomputes the counts from the current rect on each axis
 * and moves the children along that axis only.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace platform {

void GridLayoutGroup::AppendSettings(std::vector<double>& out) const {
  LayoutGroup::AppendSettings(out);
  out.insert(out.end(),
             {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<double>(static_cast<int>(startCorner)),
              static_cast<double>(static_cast<int>(startAxis)), static_cast<double>(static_cast<int>(constraint)),
              static_cast<double>(constraintCount)});
}

// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
static int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

LayoutGroup::Totals GridLayoutGroup::CalculateTotals(int axis) {
  int n = ChildCount();
  return {MinAlong(axis, n), PreferredAlong(axis, n), 0};
}

// A Flexible grid can shrink to one column, so that is its minimum width. The height has no
// smaller form, so minimum and preferred are the same.
float GridLayoutGroup::MinAlong(int axis, int n) const {
  if (axis == 1) return PreferredAlong(1, n);
  int cols = 1;
  int cc = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount)
    cols = cc;
  else if (constraint == Constraint::FixedRowCount)
    cols = CeilDiv(n, cc);
  return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
}

float GridLayoutGroup::PreferredAlong(int axis, int n) const {
  int cc = std::max(1, constraintCount);
  if (axis == 0) {
    // Flexible aims for a roughly square block: 10 children have a root of about 3.16 and ask for
    // 4 columns.
    int cols;
    if (constraint == Constraint::FixedColumnCount)
      cols = cc;
    else if (constraint == Constraint::FixedRowCount)
      cols = CeilDiv(n, cc);
    else
      cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    // Each column is counted with a gap and the last gap is taken off: 3 columns of 100 with
    // spacing 10 give 330 - 10 = 320, plus padding.
    return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
  }
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, cc);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = cc;
  } else {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    // Adding one spacing makes up for the last cell having no gap after it: a width of 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing
    // a column that fits exactly.
    int perRow = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                         (cellSize.x + spacing.x))));
    rows = CeilDiv(n, perRow);
  }
  return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows, int& perMainAxis) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  int cc = std::max(1, constraintCount);
  int cx = 1, cy = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cx = cc;
    cy = CeilDiv(n, cx);
  } else if (constraint == Constraint::FixedRowCount) {
    cy = cc;
    cx = CeilDiv(n, cy);
  } else {
    cx = cellSize.x + spacing.x <= 0
             ? INT32_MAX
             : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
    cy = cellSize.y + spacing.y <= 0
             ? INT32_MAX
             : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                       (cellSize.y + spacing.y))));
  }
  // perMainAxis is how many cells fit before wrapping, while columns and rows are cut down to
  // those in use. With room for 3 and only 2 children, perMainAxis is 3 but columns is 2, so
  // alignment places a block of two.
  if (startAxis == Axis::Horizontal) {
    perMainAxis = std::max(1, cx);
    columns = std::clamp(cx, 1, std::max(1, n));
    rows = std::clamp(cy, 1, std::max(1, CeilDiv(n, perMainAxis)));
  } else {
    perMainAxis = std::max(1, cy);
    rows = std::clamp(cy, 1, std::max(1, n));
    columns = std::clamp(cx, 1, std::max(1, CeilDiv(n, perMainAxis)));
  }
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = RectChildren();
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  int cols, rows, perMain;
  CellCounts(n, cols, rows, perMain);
  float required = axis == 0 ? cols * cellSize.x + (cols - 1) * spacing.x : rows * cellSize.y + (rows - 1) * spacing.y;
  float start = GetStartOffset(axis, required);
  // Relies on the order of the Corner values: odd ones are on the right, and 2 and 3 are at the
  // bottom.
  int corner = static_cast<int>(startCorner);
  bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirrors the index within the used block: in 3 columns, 0 becomes 2.
    if (fromRight) x = cols - 1 - x;
    if (fromBottom) y = rows - 1 - y;
    if (axis == 0)
      SetChildAlongAxis(children[i], 0, start + (cellSize.x + spacing.x) * x, cellSize.x);
    else
      SetChildAlongAxis(children[i], 1, start + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace platform
