#include "screens/menu/tower_shop_card.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

// STUB
void TowerShopCard::Assign(const SkillCardData& skillData) { skill = &skillData; }
void TowerShopCard::OnClick() {}

namespace wardkeep {

TowerShopCard* BuildTowerShopCard(platform::Transform* parent) {
  platform::GameObject* go = platform::GameObject::Create("TowerShopCard");
  go->transform()->SetParent(parent, false);
  return go->AddComponent<TowerShopCard>();
}

}  // namespace wardkeep
