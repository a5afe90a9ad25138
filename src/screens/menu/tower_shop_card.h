#pragma once
// TowerShopCard: a tower or passive card sold in the shop, with its price tag; a press spends the
// price and starts the card's unlock presentation.
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform
class SkillCardData;

class TowerShopCard : public com::Velmo::Tools::CachedReferences {
 public:
  const SkillCardData* skill = nullptr;
  platform::Button* button = nullptr;

  void Assign(const SkillCardData& skillData);
  void OnClick();
};

namespace wardkeep {

// One shop card under `parent` (a layout container places it): picture, name, price tag, button.
TowerShopCard* BuildTowerShopCard(platform::Transform* parent);

}  // namespace wardkeep
