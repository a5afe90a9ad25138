#include "towers/tower_prefab.h"
// STUB: to be written.
namespace towers {
platform::Prefab TowerPrefab(const TowerSkillCardData&) { return {}; }
platform::Prefab ProjectilePrefab(const TowerData&) { return {}; }
void InstallTowerFactory() {}
}  // namespace towers
