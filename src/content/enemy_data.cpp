/*
 * Rates an enemy, about 11.4 with the default values, and scans statusVisuals in order for the
 * first match.
 */
#include "content/enemy_data.h"

float EnemyData::DifficultyRating() const { return static_cast<float>(health) / 8.75f * (damage / attackCooldown); }

const EnemyStatusVisualData* EnemyData::FindStatusVisual(StatusEffectType type) const {
  for (const EnemyStatusVisualData& visual : statusVisuals) {
    if (visual.type == type) return &visual;
  }
  return nullptr;
}
