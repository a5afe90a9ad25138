#pragma once
// TowersTab: the menu's towers page. Two sub-tabs list the collection's towers and passives, each
// split into unlocked and locked cards; a card opens the detail pop-up with the upgrade button.
//
// The cards are filled from TowersManager when the tab is first enabled, on every visit, and on
// every TowersModified / PassivesModified; a change of gold refreshes the towers' badges and the
// open pop-up, so that the price pressed is the price shown.
#include <memory>
#include <vector>

#include "content/asset_ref.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "screens/menu/selected_tower_upgrade_popup.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class RectTransform;
class ScrollRect;
class Sprite;
class Transform;
}  // namespace platform
class BottomBarButton;
class PassiveSkillCardData;
class TowerSkillCardData;
class TowersManager;
class TowerUpgradeBurst;
class TowerUpgradeCard;
class TowersTab;

// One sub-tab: its page, its button and its two groups of cards with their headers.
struct Collection {
  platform::Transform* unlockedParent = nullptr;  // holds unlockedCards (shown with its header)
  std::vector<TowerUpgradeCard*> unlockedCards;   // child order
  platform::GameObject* unlockedHeader = nullptr;
  platform::Transform* lockedParent = nullptr;
  std::vector<TowerUpgradeCard*> lockedCards;
  platform::GameObject* lockedHeader = nullptr;
  TowersTab* towersTab = nullptr;
  platform::Button* tabButton = nullptr;
  platform::GameObject* tab = nullptr;  // the sub-tab's page
  platform::ScrollRect* scrollRect = nullptr;

  // Gathers the cards under the two parents (inactive ones included), in child order.
  void CollectCards();
  // Card i of a group shows entry i of its list; the others, and an empty group with its header,
  // are hidden. More entries than cards: the rest are not shown (logged).
  void SetTowersData(const std::vector<const TowerSkillCardData*>& unlockedTowers,
                     const std::vector<const TowerSkillCardData*>& lockedTowers);
  void SetPassivesData(const std::vector<const PassiveSkillCardData*>& unlockedSkills,
                       const std::vector<const PassiveSkillCardData*>& lockedSkills);
  // Lays the scrolling list out now.
  void RebuildLayout();
  void ScrollToTop();
};

class TowersTab : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kPopupTweenDuration = 0.3f;
  static constexpr float kLevelPulseScale = 1.7f;
  static constexpr float kLevelPulseDuration = 0.15f;

  // The page's bottom-bar button: while the tab is enabled, its selection refreshes the tab. Set
  // by the menu once the bar exists, possibly after the tab was enabled (picked up on the next
  // frame, or at once through SetBottomBarButton).
  BottomBarButton* bottomBarButton = nullptr;

  SelectedTowerUpgradePopup selectedTowerUpgradePopup;
  TowerUpgradeBurst* upgradeParticles = nullptr;  // may be null
  Collection towers;
  Collection passives;
  std::shared_ptr<platform::Sprite> tabButtonSelected;  // sub-tab button faces; null keeps the face
  std::shared_ptr<platform::Sprite> tabButtonNormal;
  ClipRef upgradeTowerSFX{"level_up"};

  void SetBottomBarButton(BottomBarButton* button);

  // Refills both collections from the collection manager and shows the towers sub-tab.
  void Selected();
  void SelectTab(Collection& tab);
  // The sub-tab shown now (null before the first selection).
  const Collection* SelectedTab() const { return selectedTab_; }
  void SetTowersData(TowersManager& sender);
  void SetPassivesData(TowersManager& sender);

  void SelectTowerUpgradeCard(TowerUpgradeCard* towerUpgradeCard);
  void OpenPopup();
  void ClosePopup();
  void CloseSelectedTowerUpgradePopup();
  bool PopupOpen() const;

  // The pop-up's upgrade button: pays the gold (or opens the gold quick shop) and raises the
  // tower's level. Does nothing, and takes nothing, when the tower lacks the experience.
  void UpgradeTower();
  // The unlocked card showing tower `t`, or null.
  TowerUpgradeCard* GetTowerCard(const TowerSkillCardData* t);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FillTowers();
  void FillPassives();
  void RefreshOpenTowerPopup();
  void ListenToBottomBar();
  void StopListeningToBottomBar();
  void PerformUpgrade(const TowerSkillCardData& tower);

  Collection* selectedTab_ = nullptr;
  bool firstEnabled_ = false;
  bool subscribed_ = false;
  platform::EventToken towersToken_ = 0;
  platform::EventToken passivesToken_ = 0;
  platform::EventToken walletToken_ = 0;
  platform::Ref<platform::GameObject> popupParentRef_;
  platform::Ref<BottomBarButton> listenedButton_;
  BottomBarButton* listenedRaw_ = nullptr;
  platform::EventToken bottomBarToken_ = 0;
};
