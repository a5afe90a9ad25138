#include "content/enemy_data.h"

float EnemyData::DifficultyRating() const { return static_cast<float>(health) / 8.75f * (damage / attackCooldown); }
