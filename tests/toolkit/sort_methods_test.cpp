/*
 * Checks the in-place quick sorts for integers, for pointers ordered by GetValue, and for floats
 * and doubles with a tolerance. Ranges are given by first and last index, both inclusive. Results
 * are compared with hand-written tables or with std::sort, and long ordered inputs run on a small
 * stack to limit recursion depth. Bad ranges and null items must log an error and leave the
 * container as it was.
 */
#include "toolkit/sort_methods.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/core/debug.h"

#include "support/test_world.h"

namespace {

using com::Velmo::Tools::IQuickSortCompatible;
using com::Velmo::Tools::SortMethods;

using ErrorLog = wktest::LogCapture;

// One table row: left and right are inclusive indices, and expected is the whole vector
// afterwards, so elements outside the range are checked too.
struct IntCase {
  const char* name;
  std::vector<int> input;
  int left, right;
  std::vector<int> expected;
};

TEST(SortMethodsTest, QuickSortIntegers) {
  const std::vector<IntCase> cases = {
      {"sorted", {1, 2, 3, 4, 5}, 0, 4, {1, 2, 3, 4, 5}},
      {"reversed", {5, 4, 3, 2, 1}, 0, 4, {1, 2, 3, 4, 5}},
      {"duplicates", {3, 1, 3, 2, 1, 3, 2}, 0, 6, {1, 1, 2, 2, 3, 3, 3}},
      {"all equal", {7, 7, 7, 7}, 0, 3, {7, 7, 7, 7}},
      {"negatives", {0, -5, 12, -5, 3}, 0, 4, {-5, -5, 0, 3, 12}},
      {"sub-range only", {9, 8, 7, 6, 5, 4, 3}, 2, 5, {9, 8, 4, 5, 6, 7, 3}},
      {"single element range", {3, 2, 1}, 1, 1, {3, 2, 1}},
      {"empty range", {3, 2, 1}, 2, 1, {3, 2, 1}},
      {"two", {2, 1}, 0, 1, {1, 2}},
  };
  // In the sub-range row, indices 2 to 5 hold 7, 6, 5, 4 and become 4, 5, 6, 7, while 9, 8 in
  // front and 3 behind stay put. A left index greater than the right one means an empty range and
  // changes nothing.
  for (const IntCase& c : cases) {
    std::vector<int> v = c.input;
    SortMethods::Quick_Sort(v, c.left, c.right);
    EXPECT_EQ(v, c.expected) << c.name;
  }
}

TEST(SortMethodsTest, QuickSortMatchesStdSortOnRandomInput) {
  std::mt19937 gen(42);
  for (int round = 0; round < 50; ++round) {
    // Sizes run from 1 to 200, never 0, so the last index passed below is at least 0.
    std::vector<int> v(1 + gen() % 200);
    for (int& x : v) x = static_cast<int>(gen() % 40) - 20;  // many duplicates
    std::vector<int> expected = v;
    std::sort(expected.begin(), expected.end());
    SortMethods::Quick_Sort(v, 0, static_cast<int>(v.size()) - 1);
    ASSERT_EQ(v, expected) << "round " << round;
  }
}

// Runs `fn` on a thread with a small stack, so a sort that recursed once per element on sorted
// input would overflow here rather than pass by luck on the large main stack.
template <class Fn>
void RunOnSmallStack(Fn fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 128 KiB shared by 10000 nested calls would leave about 13 bytes for a call, less than a stack
  // frame needs.
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  // pthread_create takes a plain function pointer, so the lambda captures nothing and gets fn
  // through the void pointer.
  auto trampoline = [](void* arg) -> void* {
    (*static_cast<Fn*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, trampoline, &fn), 0);
  // Joining before returning keeps fn, and what it captured by reference, alive while the thread
  // uses it.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(SortMethodsTest, SortedAndReversedInputKeepTheStackShallow) {
  std::vector<int> ascending(10000), descending(10000);
  std::iota(ascending.begin(), ascending.end(), 0);
  std::iota(descending.rbegin(), descending.rend(), 0);
  RunOnSmallStack([&] {
    SortMethods::Quick_Sort(ascending, 0, 9999);
    SortMethods::Quick_Sort(descending, 0, 9999);
  });
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  EXPECT_EQ(descending, ascending);
}

TEST(SortMethodsTest, RangeOutsideTheContainerLogsAndSortsNothing) {
  ErrorLog log;
  std::vector<int> v = {3, 2, 1};
  // Index 3 equals the size, one past the last valid inclusive index of 2.
  SortMethods::Quick_Sort(v, 0, 3);
  SortMethods::Quick_Sort(v, -1, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("[0, 3]"), std::string::npos) << log.Errors()[0];
}

// A sortable item; the tag tells apart items that share a value, such as a and d below.
struct Item : IQuickSortCompatible {
  Item(int v, char t) : value(v), tag(t) {}
  int GetValue() const override { return value; }
  int value;
  char tag;
};

TEST(SortMethodsTest, QuickSortCompatibleItemsByValue) {
  Item a(5, 'a'), b(-1, 'b'), c(3, 'c'), d(5, 'd'), e(0, 'e');
  std::vector<IQuickSortCompatible*> items = {&a, &b, &c, &d, &e};
  SortMethods::Quick_Sort(items, 0, 4);
  std::vector<int> values;
  for (auto* it : items) values.push_back(it->GetValue());
  EXPECT_EQ(values, (std::vector<int>{-1, 0, 3, 5, 5}));
  // The sort moves pointers, not items, so the front pointer must lead to the original b.
  EXPECT_EQ(static_cast<Item*>(items[0])->tag, 'b');

  ErrorLog log;
  std::vector<IQuickSortCompatible*> withNull = {&a, nullptr, &b};
  SortMethods::Quick_Sort(withNull, 0, 2);
  // The null must be noticed before the first swap, since the order is required to be untouched.
  EXPECT_EQ(withNull, (std::vector<IQuickSortCompatible*>{&a, nullptr, &b}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// Values within the tolerance may keep any order among themselves; anything farther apart than
// twice the tolerance (the width of one pivot's equal band) must be in order.
template <class F>
void ExpectSortedWithin(const std::vector<F>& v, F tolerance) {
  // Compares each pair, not just neighbours, because small allowed inversions could add up along
  // the vector. With a tolerance of 0.1, 1.05 may stand before 1.0, but 3.0 may not stand before
  // 2.02.
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j) EXPECT_LE(v[i], v[j] + 2 * tolerance) << "at " << i << " and " << j;
}

TEST(SortMethodsTest, FloatsWithTolerance) {
  std::vector<float> v = {3.0f, 1.0f, 2.0f, 1.05f, 0.5f, 2.02f, -4.0f};
  std::vector<float> original = v;
  SortMethods::Quick_Sort32(v, 0, 6, 0.1f);
  EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), original.begin()));
  ExpectSortedWithin(v, 0.1f);
  // The extremes are far from their nearest values, -4 from 0.5 and 3 from 2.02, so even a loose
  // sort must put them at the ends.
  EXPECT_EQ(v.front(), -4.0f);
  EXPECT_EQ(v.back(), 3.0f);

  std::vector<float> exact = original;
  SortMethods::Quick_Sort32(exact, 0, 6, 0.0f);
  std::sort(original.begin(), original.end());
  EXPECT_EQ(exact, original);
}

TEST(SortMethodsTest, DoublesMatchStdSortWithoutToleranceAndStayCloseWithIt) {
  std::mt19937_64 gen(9);
  std::uniform_real_distribution<double> dist(-10.0, 10.0);
  std::vector<double> v(300);
  for (double& x : v) x = dist(gen);
  std::vector<double> exact = v, loose = v;
  SortMethods::Quick_Sort64(exact, 0, 299, 0.0);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(exact, v);

  SortMethods::Quick_Sort64(loose, 0, 299, 0.05);
  // v has been sorted by now, which does not matter: the check only asks for the same values in
  // some order.
  EXPECT_TRUE(std::is_permutation(loose.begin(), loose.end(), v.begin()));
  ExpectSortedWithin(loose, 0.05);
}

}  // namespace
