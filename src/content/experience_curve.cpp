#include "content/experience_curve.h"

#include <cmath>

int ExperienceCurve::NextExpToLevel(int expToThisLevel) {
  return static_cast<int>(std::ceil(kGrowth * static_cast<float>(expToThisLevel)));
}

int ExperienceCurve::GetLevelFromExp(float amountOfExpTotal) {
  int needed = kFirstLevelExp;
  int count = 0;
  while (static_cast<float>(needed) <= amountOfExpTotal) {
    amountOfExpTotal -= static_cast<float>(needed);
    ++count;
    needed = NextExpToLevel(needed);
  }
  return count;
}
