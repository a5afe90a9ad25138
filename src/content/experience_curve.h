#pragma once
// The battle's experience curve: 5 experience for the first level-up, each next one 1.5 times the
// previous, rounded up. Shared by the content sums and the battle's experience handler.
class ExperienceCurve {
 public:
  ExperienceCurve() = delete;
  static constexpr int kFirstLevelExp = 5;
  static constexpr float kGrowth = 1.5f;

  // The number of level-ups a total of experience buys (0 → 0, 5 → 1, 12 → 1, 13 → 2).
  static int GetLevelFromExp(float amountOfExpTotal);
  // Experience needed for the level-up after `expToThisLevel`: ceil(1.5 × it).
  static int NextExpToLevel(int expToThisLevel);
};
