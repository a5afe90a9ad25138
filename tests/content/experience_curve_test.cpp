#include "content/experience_curve.h"

#include <gtest/gtest.h>

namespace {

TEST(ExperienceCurve, LevelUpsBoughtByATotal) {
  // Steps 5, 8, 12, 18, 27: totals 5, 13, 25, 43, 70.
  const std::pair<float, int> cases[] = {{0, 0},  {4.9f, 0}, {5, 1},  {12, 1}, {13, 2}, {24, 2},
                                         {25, 3}, {42, 3},   {43, 4}, {69, 4}, {70, 5}, {-3, 0}};
  for (auto [total, level] : cases) EXPECT_EQ(ExperienceCurve::GetLevelFromExp(total), level) << total;
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(5), 8);
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(8), 12);
  EXPECT_EQ(ExperienceCurve::NextExpToLevel(27), 41);
}

}  // namespace
