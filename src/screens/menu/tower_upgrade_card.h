#pragma once
// TowerUpgradeCard: one card of the towers page, showing a tower (its level and tower experience)
// or a passive. A locked card shows the lock with how it is unlocked and cannot be opened.
#include <string>

#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
class NotificationContainer;
class SkillCardData;
class TowerSkillCardData;
class TowersTab;

class TowerUpgradeCard : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Color kLockedFrameColor{0.5f, 0.5f, 0.5f, 1};

  platform::Image* frame = nullptr;
  platform::Image* towerImage = nullptr;
  platform::Text* towerName = nullptr;
  platform::Text* towerLevel = nullptr;
  platform::GameObject* levelBadge = nullptr;  // the level text's holder; hidden for a passive
  platform::GameObject* expBar = nullptr;
  platform::Text* experience = nullptr;
  platform::Image* experienceFill = nullptr;
  platform::GameObject* foilShine = nullptr;  // shown for foil cards
  // Exactly one of the two is set once filled: a passive shown, or a tower shown.
  const SkillCardData* skillData = nullptr;
  const TowerSkillCardData* towerData = nullptr;
  TowersTab* towersTab = nullptr;
  platform::GameObject* locked = nullptr;  // the lock marker
  platform::Text* lockedText = nullptr;
  platform::Image* towerImageEffect = nullptr;  // greyed out while locked
  NotificationContainer* notification = nullptr;
  platform::Button* button = nullptr;
  bool initialized = false;

  void SetTowerData(const TowerSkillCardData& data, TowersTab* tab);
  void SetSkillData(const SkillCardData& data, TowersTab* tab, bool isLocked);
  void SetLocked();
  // The card's press: opens the pop-up unless the card is locked.
  void Select();
  bool IsLocked() const;
  // Shows or hides the card's badge (announced to its owner only on a change).
  void SetNotification(bool show);

  // "Battle <world + 1>-<battle + 1>" for a tower unlocked by play, "Keep playing!" for a passive,
  // "In the Shop" for a card sold in the shop.
  static std::string LockText(const SkillCardData& data);

  void Awake() override;

 private:
  void Initialize();
  void ShowLook(const SkillCardData& data, bool isLocked);
};
