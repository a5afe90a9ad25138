/*
 * Checks how experience totals turn into level-ups and how one step grows into the next, at
 * ordinary totals and at extreme ones.
 */
#include "content/experience_curve.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace {

TEST(ExperienceCurve, LevelUpsBoughtByATotal) {
  // Steps 5, 8, 12, 18, 27: totals 5, 13, 25, 43, 70.
  const std::pair<float, int> cases[] = {{0, 0},  {4.9f, 0}, {5, 1},  {12, 1}, {13, 2}, {24, 2},
                                         {25, 3}, {42, 3},   {43, 4}, {69, 4}, {70, 5}, {-3, 0}};
  for (auto [total, level] : cases) EXPECT_EQ(ExperienceCurve::GetLevelFromExp(total), level) << total;
  // The argument is the size of the current step, not a level: 5 grows by half to 7.5 and gives 8,
  // and 27 gives 41 from 40.5.
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(5), 8);
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(8), 12);
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(27), 41);
}

}  // namespace

namespace {

// Huge or infinite totals end (they used to overflow the step and loop forever).
TEST(ExperienceCurve, HugeTotalsSaturateInsteadOfLoopingForever) {
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(2000000000), INT_MAX);
  const int atBillions = ExperienceCurve::GetLevelFromExp(3e9f);
  EXPECT_GT(atBillions, 40);
  EXPECT_GE(ExperienceCurve::GetLevelFromExp(std::numeric_limits<float>::infinity()), atBillions);
}

}  // namespace
