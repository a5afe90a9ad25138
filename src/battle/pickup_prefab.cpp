#include <memory>
#include <string>

#include "battle/battle_prefabs.h"
#include "battle/castle_size_level.h"
#include "content/asset_ref.h"
#include "content/battlefield_data.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace battle {
namespace {

using namespace platform;

// Drawing orders: the castle's picture under the towers and enemies; pickups over the enemies.
constexpr int kCastleSortingOrder = -10;
constexpr int kPickupSortingOrder = 60;
constexpr float kPickupWorldSize = 0.45f;  // the larger side of a pickup's picture

struct PickupLook {
  const char* name;
  const char* sprite;
};

PickupLook LookOf(ExpPickup::Type type) {
  switch (type) {
    case ExpPickup::Type::Gold:
      return {"GoldPickup", "battle/coin"};
    case ExpPickup::Type::Health:
      return {"HealthPickup", "battle/heart"};
    case ExpPickup::Type::Experience:
      break;
  }
  return {"ExpPickup", "battle/exp_orb"};
}

// A child carrying the picture (none when headless), so that fitting its size leaves the parent's
// scale alone.
SpriteRenderer* AddPicture(Transform* parent, const std::string& spriteName, Vector2 offset, int order) {
  GameObject* go = GameObject::Create("Sprite", parent);
  go->transform()->SetLocalPosition({offset.x, offset.y, 0});
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sortingOrder = order;
  renderer->sprite = SpriteRef{spriteName}.LoadForDrawing();
  return renderer;
}

// Drawn at exactly `size` world units.
void FitTo(SpriteRenderer* renderer, Vector2 size) {
  const Vector2 natural = renderer->sprite ? renderer->sprite->worldSize() : Vector2();
  if (natural.x > 0 && natural.y > 0) renderer->transform()->SetLocalScale({size.x / natural.x, size.y / natural.y, 1});
}

// Drawn with its aspect kept and its larger side `side` world units.
void FitLargerSide(SpriteRenderer* renderer, float side) {
  const Vector2 natural = renderer->sprite ? renderer->sprite->worldSize() : Vector2();
  const float larger = natural.x > natural.y ? natural.x : natural.y;
  if (larger > 0) renderer->transform()->SetLocalScale({side / larger, side / larger, 1});
}

}  // namespace

Prefab PickupPrefab(ExpPickup::Type type) {
  const PickupLook look = LookOf(type);
  return Prefab(look.name, [type, look](Transform* parent) {
    GameObject* go = GameObject::Create(look.name, parent);
    go->AddComponent<ExpPickup>()->type = type;
    FitLargerSide(AddPicture(go->transform(), look.sprite, {0, 0}, kPickupSortingOrder), kPickupWorldSize);
    return go;
  });
}

Prefab CastleSizeLevelPrefab(const CastleSizeLevelData& data) {
  // The record is copied: the prefab keeps no reference into content.
  return Prefab("CastleSize", [data](Transform* parent) {
    GameObject* go = GameObject::Create("CastleSize", parent);
    auto* level = go->AddComponent<CastleSizeLevel>();
    level->colliderOffset = data.colliderOffset;
    level->colliderSize = data.colliderSize;
    for (size_t i = 0; i < data.towerPositions.size(); ++i) {
      GameObject* slot = GameObject::Create("Slot" + std::to_string(i), go->transform());
      slot->transform()->SetLocalPosition({data.towerPositions[i].x, data.towerPositions[i].y, 0});
      level->towerPositions.push_back(slot->transform());
    }
    FitTo(AddPicture(go->transform(), data.sprite.name, data.spriteOffset, kCastleSortingOrder), data.spriteSize);
    return go;
  });
}

}  // namespace battle
