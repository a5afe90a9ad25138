// STUB: to be replaced by the spawner implementation.
#include "battle/enemy_manager.h"

#include "battle/enemy.h"

int EnemyManager::AmountOfExtraEnemiesSpawned() { return 0; }
float EnemyManager::EnemySpawnCooldown() const { return 1; }
platform::Transform* EnemyManager::GetRandomSpawnPoint() const { return nullptr; }
int EnemyManager::SpawnSetIndex(float aspect) { return aspect <= 0.5f ? 0 : aspect <= 0.563f ? 1 : 2; }
void EnemyManager::Awake() {}
void EnemyManager::Start() {}
platform::Routine EnemyManager::_SpawnEnemies() { co_return; }
void EnemyManager::SpawnExtra(std::shared_ptr<Group>) {}
