#pragma once
// TowerShopCard: a tower or passive card sold in the shop, with its price tag; a press spends the
// price and starts the card's unlock presentation (which stores the unlock).
#include <string>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
class Transform;
}  // namespace platform
class SkillCardData;

class TowerShopCard : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Vector2 kSize{300, 420};

  const SkillCardData* skill = nullptr;
  platform::Image* skillImage = nullptr;
  platform::Text* skillNameText = nullptr;
  platform::Text* priceTag = nullptr;
  platform::Button* button = nullptr;
  platform::GameObject* foilShine = nullptr;

  void Assign(const SkillCardData& skillData);
  void OnClick();

  // "$3.99" for IAP; "<sprite=0>" / "<sprite=1>" + cost for gold / gems, the bare cost for any
  // other currency; "Unknown" for a card not sold.
  static std::string PriceTagText(const SkillCardData& skillData);
  // Whether the card can be pressed now (gold and gems always: a short press opens their quick
  // shop; another currency only when the wallet holds enough).
  static bool Purchasable(const SkillCardData& skillData);
};

namespace wardkeep {

// One shop card under `parent` (a layout container places it; its LayoutElement asks for
// TowerShopCard::kSize): picture, name, price tag, button.
TowerShopCard* BuildTowerShopCard(platform::Transform* parent);

}  // namespace wardkeep
