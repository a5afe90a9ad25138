#pragma once
// The objects of a tower, built from its card's template record: the root with its tower behaviour,
// drag behaviour and touch area, one level child per level (picture, muzzles, numbers), and the
// projectile pool's template (or the ray).
#include "platform/core/prefab.h"

class TowerSkillCardData;
struct TowerData;

namespace towers {

// The tower of `card`; the card and its template must outlive what it builds.
platform::Prefab TowerPrefab(const TowerSkillCardData& card);
// The template of one projectile of `tower` (its pool's prefab).
platform::Prefab ProjectilePrefab(const TowerData& tower);
// Makes the castle build its towers with TowerPrefab (unless something else is already set).
void InstallTowerFactory();

}  // namespace towers
