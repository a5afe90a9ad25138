/*
 * Draws every random value from one shared four-word state that NextUInt advances and counts, so
 * an added or removed draw shifts all later results.
 */
#include "platform/core/random.h"

#include <cmath>

namespace platform {
namespace {
Random::State g_state{123456789u, 362436069u, 521288629u, 88675123u};
uint64_t g_draws = 0;
}  // namespace

void Random::InitState(uint32_t seed) {
  // Seeding with a 32-bit linear generator spreads close seeds apart.
  g_state.s0 = seed;
  g_state.s1 = g_state.s0 * 1812433253u + 1u;
  g_state.s2 = g_state.s1 * 1812433253u + 1u;
  g_state.s3 = g_state.s2 * 1812433253u + 1u;
  // From an all-zero state the generator would return zero forever.
  if ((g_state.s0 | g_state.s1 | g_state.s2 | g_state.s3) == 0) g_state.s3 = 1;
  g_draws = 0;
}

Random::State Random::GetState() { return g_state; }
void Random::SetState(const State& s) { g_state = s; }
uint64_t Random::drawCount() { return g_draws; }

uint32_t Random::NextUInt() {
  ++g_draws;
  uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
  g_state.s0 = g_state.s1;
  g_state.s1 = g_state.s2;
  g_state.s2 = g_state.s3;
  g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ t ^ (t >> 8);
  return g_state.s3;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracting in 64 bits avoids int overflow: from -2000000000 to 2000000000 the span is
  // 4000000000, which still fits in uint32_t.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + NextUInt() % span);
}

// Uses the low 23 bits, which a float holds exactly, and divides by their maximum so that 1 can be
// reached.
float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::onUnitCircle() {
  float a = value() * 2.0f * Mathf::PI;
  return {std::cos(a), std::sin(a)};
}

Vector2 Random::insideUnitCircle() {
  // The square root spreads points evenly by area: a radius below 0.5 comes up for a quarter of
  // draws, matching that disc's share.
  float r = std::sqrt(value());
  return onUnitCircle() * r;
}

}  // namespace platform
