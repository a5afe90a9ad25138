// STUB: to be replaced by the enemy implementation.
#include "battle/battle_prefabs.h"
#include "battle/enemy.h"
#include "content/enemy_data.h"

namespace battle {
platform::Prefab EnemyPrefab(const EnemyData& data) {
  const EnemyData* d = &data;
  return platform::Prefab(data.enemyName, [d](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create(d->enemyName, parent);
    go->AddComponent<Enemy>()->data = d;
    return go;
  });
}
}  // namespace battle
