#include "content/experience_curve.h"

#include <climits>
#include <cmath>

int ExperienceCurve::NextExpToLevel(int expToThisLevel) {
  // Saturates instead of overflowing: a float past INT_MAX converted to int is undefined.
  const double next = std::ceil(static_cast<double>(kGrowth) * expToThisLevel);
  return next >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(next);
}

int ExperienceCurve::GetLevelFromExp(float amountOfExpTotal) {
  int needed = kFirstLevelExp;
  int count = 0;
  while (static_cast<float>(needed) <= amountOfExpTotal) {
    amountOfExpTotal -= static_cast<float>(needed);
    ++count;
    if (needed == INT_MAX) break;  // the curve has saturated: no total buys more
    needed = NextExpToLevel(needed);
  }
  return count;
}
