/*
 * Sorts part of an array in place. Each public overload checks its range, then passes the span,
 * the bounds and its own three-way comparison to one shared template, so the element types differ
 * only in how two values compare. Nothing moves until the checks have passed, and no state is kept
 * between calls.
 */
#include "toolkit/sort_methods.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/core/debug.h"

namespace com::Velmo::Tools {
namespace {

bool ValidRange(const char* name, std::size_t size, int left, int right) {
  if (left > right) return true;  // empty range: nothing to do, nothing wrong
  // With left not above right, a left of at least 0 also makes right non-negative, so the cast
  // cannot wrap.
  if (left >= 0 && static_cast<std::size_t>(right) < size) return true;
  platform::Debug::LogError(std::string("SortMethods.") + name + ": range [" + std::to_string(left) + ", " +
                            std::to_string(right) + "] is outside the " + std::to_string(size) +
                            " elements; nothing sorted");
  return false;
}

// cmp(a, b) < 0 when a sorts before b, 0 when they count as equal.
template <class E, class Cmp>
void QuickSort(std::span<E> arr, std::ptrdiff_t left, std::ptrdiff_t right, Cmp cmp) {
  while (left < right) {
    // A copy, because the swaps below move arr[left] away.
    E pivot = arr[left];
    // [left, lt) < pivot, [lt, i) == pivot, (gt, right] > pivot.
    std::ptrdiff_t lt = left, i = left + 1, gt = right;
    // Trace for 2 1 3 2 with pivot 2: the 1 swaps forward (1 2 3 2), the 3 swaps to the end (1 2 2
    // 3), the last 2 stays, leaving one element on either side.
    while (i <= gt) {
      int c = cmp(arr[i], pivot);
      if (c < 0) {
        std::swap(arr[lt++], arr[i++]);
      } else if (c > 0) {
        // i stays put, since the element swapped in from gt has not been compared yet.
        std::swap(arr[i], arr[gt--]);
      } else {
        ++i;
      }
    }
    if (lt - left < right - gt) {
      QuickSort(arr, left, lt - 1, cmp);
      left = gt + 1;
    } else {
      QuickSort(arr, gt + 1, right, cmp);
      right = lt - 1;
    }
  }
}

template <class F>
auto ToleranceCompare(F tolerance) {
  // A NaN tolerance would make every value unequal to itself; treat it as none.
  F tol = std::isnan(tolerance) ? F{0} : std::fabs(tolerance);
  // With tol 0.5 and pivot 2.0, 1.4 sorts before, 1.6 and 2.4 count as equal, and 2.6 sorts after.
  return [tol](F a, F b) {
    if (a < b - tol) return -1;
    if (a > b + tol) return 1;
    return 0;  // within tolerance, or a NaN: kept beside the pivot
  };
}

}  // namespace

void SortMethods::Quick_Sort(std::span<int> arr, int left, int right) {
  if (!ValidRange("Quick_Sort", arr.size(), left, right)) return;
  QuickSort(arr, left, right, [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); });
}

void SortMethods::Quick_Sort(std::span<IQuickSortCompatible*> arr, int left, int right) {
  if (!ValidRange("Quick_Sort", arr.size(), left, right)) return;
  // The whole range is checked before any swap, since the comparison dereferences both pointers.
  for (int i = left; i <= right; ++i) {
    if (!arr[i]) {
      platform::Debug::LogError("SortMethods.Quick_Sort: entry " + std::to_string(i) + " is null; nothing sorted");
      return;
    }
  }
  QuickSort(arr, left, right, [](const IQuickSortCompatible* a, const IQuickSortCompatible* b) {
    int va = a->GetValue(), vb = b->GetValue();
    return va < vb ? -1 : (va > vb ? 1 : 0);
  });
}

void SortMethods::Quick_Sort32(std::span<float> arr, int left, int right, float tolerance) {
  if (!ValidRange("Quick_Sort32", arr.size(), left, right)) return;
  QuickSort(arr, left, right, ToleranceCompare(tolerance));
}

void SortMethods::Quick_Sort64(std::span<double> arr, int left, int right, double tolerance) {
  if (!ValidRange("Quick_Sort64", arr.size(), left, right)) return;
  QuickSort(arr, left, right, ToleranceCompare(tolerance));
}

}  // namespace com::Velmo::Tools
