/*
 * Forwards each call to the matching VelmoUtilities shuffle, so the order and the random draws are
 * those of a direct call, and no state is held here.
 */
#pragma once
// Extension-style forms of the toolkit helpers.
#include "toolkit/velmo_utilities.h"

namespace com::Velmo::Tools {

class VelmoExtensions {
 public:
  VelmoExtensions() = delete;

  template <class T>
  static void Shuffle(std::vector<T>& list) {
    VelmoUtilities::Shuffle(list);
  }
  template <class T, std::size_t N>
  static void Shuffle(std::array<T, N>& array) {
    VelmoUtilities::Shuffle(array);
  }
  template <class T>
  static void Shuffle(std::span<T> items) {
    VelmoUtilities::Shuffle(items);
  }
};

}  // namespace com::Velmo::Tools
