#pragma once
// Builders of the battle's pooled and per-scene objects from content records. Sprites are named,
// not loaded, until a renderer draws them, so headless battles never touch art.
#include "battle/exp_pickup.h"
#include "platform/core/prefab.h"

struct EnemyData;
struct CastleSizeLevelData;

namespace battle {

// An enemy's object tree (see Enemy), with every authored value copied from `data`, which must
// outlive the prefab.
platform::Prefab EnemyPrefab(const EnemyData& data);
// An experience orb, a coin or a heart.
platform::Prefab PickupPrefab(ExpPickup::Type type);
// One castle size: an object carrying a CastleSizeLevel with a child per slot.
platform::Prefab CastleSizeLevelPrefab(const CastleSizeLevelData& data);

}  // namespace battle
