#include "skills/soldier_prefab.h"

#include "content/active_power_data.h"
#include "platform/core/game_object.h"
#include "skills/soldier.h"

// STUB: the soldiers helper fills this file in.

namespace skills {

platform::Prefab SoldierPrefab(const ActivePowerData&) {
  return platform::Prefab("Soldier", [](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create("Soldier", parent);
    go->AddComponent<Soldier>();
    return go;
  });
}

}  // namespace skills
