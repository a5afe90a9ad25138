#pragma once
// The one shared random generator (xorshift128). An integer range excludes its top, a float
// range includes it. InitState(seed) makes a run repeatable; the state is plain data so a
// battle can be replayed from a seed.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Random {
 public:
  struct State {
    uint32_t s0, s1, s2, s3;
    bool operator==(const State&) const = default;
  };

  static void InitState(uint32_t seed);
  static State GetState();
  static void SetState(const State& s);

  // min ≤ r < max; returns min when max ≤ min.
  static int Range(int min, int max);
  // min ≤ r ≤ max.
  static float Range(float min, float max);
  // 0 ≤ r ≤ 1.
  static float value();
  static Vector2 insideUnitCircle();
  static Vector2 onUnitCircle();
  // Total draws since the last InitState: lets tests check "draws no random number".
  static uint64_t drawCount();

  static uint32_t NextUInt();
};

}  // namespace platform
