// STUB: to be replaced by the pickups implementation.
#include "battle/battle_prefabs.h"
#include "battle/castle_size_level.h"

namespace battle {
platform::Prefab PickupPrefab(ExpPickup::Type type) {
  return platform::Prefab("Pickup", [type](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create("Pickup", parent);
    go->AddComponent<ExpPickup>()->type = type;
    return go;
  });
}
platform::Prefab CastleSizeLevelPrefab(const CastleSizeLevelData&) {
  return platform::Prefab("CastleSize", [](platform::Transform* parent) {
    platform::GameObject* go = platform::GameObject::Create("CastleSize", parent);
    go->AddComponent<CastleSizeLevel>();
    return go;
  });
}
}  // namespace battle
