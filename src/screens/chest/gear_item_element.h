#pragma once
// GearItemElement: the square tile that shows one item or one tower's cards, used by the chests'
// reveal and the shop's offers. The background takes the colour of the item's rarity rank; a
// tower tile shows the card's icon and, for two or more cards, "x" + amount.
#include <vector>

#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Text;
class Transform;
}  // namespace platform
class NotificationContainer;
class TowerSkillCardData;
struct ItemData;

class GearItemElement : public com::Velmo::Tools::CachedReferences {
 public:
  platform::Image* background = nullptr;
  platform::Image* icon = nullptr;
  platform::GameObject* equippedTagObj = nullptr;
  platform::GameObject* lockedObj = nullptr;
  platform::GameObject* selectedObj = nullptr;
  bool locked = false;
  bool selected = false;
  // One colour per rarity rank (common, rare, epic, legendary); a rank past the list takes the last.
  std::vector<platform::Color> rarities = DefaultRarities();
  int itemIndex = -1;  // position in the inventory, for a tile made from it
  NotificationContainer* notificationContainer = nullptr;
  platform::Text* amountText = nullptr;

  static std::vector<platform::Color> DefaultRarities();

  void LoadTowerData(const TowerSkillCardData& data, int amount);
  void LoadItemData(const ItemData& data);
  // The inventory entry at that position; an index outside the inventory is logged and ignored.
  void LoadItemData(int itemIndex);

  void SetLockedStats(bool status);
  void SetSelected(bool selectedStatus);
  void SetEquippedTag(bool equippedStatus);
  void ShowNotification();
  void HideNotification();
  NotificationContainer* GetNotificationContainer() const { return notificationContainer; }
  int GetItemIndex() const { return itemIndex; }
};

namespace wardkeep {

// A tile `size` canvas units square under `parent`, centred `offset` (y up) from its centre:
// rarity background, icon, amount text, and hidden equipped / locked / selected markers and badge.
GearItemElement* BuildGearItemElement(platform::Transform* parent, platform::Vector2 offset, float size);

}  // namespace wardkeep
