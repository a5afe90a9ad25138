#pragma once
// In-place ascending quicksorts over the inclusive index range [left, right], pivoting on the
// range's first element. Equal keys are gathered around the pivot (three-way partition) and the
// smaller side is recursed while the larger is looped, so the stack stays O(log n) deep even on
// sorted input (where the first-element pivot still costs O(n^2) comparisons). A range outside
// the container logs an error and sorts nothing.
#include <span>

namespace com::Velmo::Tools {

class IQuickSortCompatible {
 public:
  virtual ~IQuickSortCompatible() = default;
  virtual int GetValue() const = 0;
};

class SortMethods {
 public:
  SortMethods() = delete;

  static void Quick_Sort(std::span<int> arr, int left, int right);
  // Ordered by GetValue(); a null entry in the range logs an error and sorts nothing.
  static void Quick_Sort(std::span<IQuickSortCompatible*> arr, int left, int right);
  // Values closer than `tolerance` count as equal and keep no particular order between them.
  static void Quick_Sort32(std::span<float> arr, int left, int right, float tolerance = 0);
  static void Quick_Sort64(std::span<double> arr, int left, int right, double tolerance = 0);
};

}  // namespace com::Velmo::Tools
