#pragma once
// GridLayoutGroup: children in cells of cellSize, filled along startAxis from startCorner.
// constraint fixes the number of columns or rows (constraintCount); Flexible fits as many columns
// as the rect's width allows. The block of used cells is placed by childAlignment.
#include "platform/ui/layout_group.h"

namespace platform {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Totals CalculateTotals(int axis) override;
  void SetLayout(int axis) override;

 protected:
  void AppendSettings(std::vector<double>& out) const override;

 private:
  // Columns and rows actually used by `n` children in the current rect.
  float MinAlong(int axis, int n) const;
  float PreferredAlong(int axis, int n) const;
  void CellCounts(int n, int& columns, int& rows, int& perMainAxis) const;
  int ChildCount() const {
    int n = 0;
    ForEachRectChild([&](RectTransform*) { ++n; });
    return n;
  }
};

}  // namespace platform
