#pragma once
// HuntsTab: the menu's hunts page. It lists every boss hunt as a banner, unlocked hunts first
// under their header and locked hunts after under theirs, shows when the next free hunt ticket
// comes while the wallet holds fewer than the cap, and owns the hunt pop-up.
//
// The banners are the HuntBannerUIs under `huntBannersParent` (inactive ones included), which
// also holds the two headers as siblings of the banners. The page follows the wallet from its
// creation to its destruction: a change of hunt tickets refreshes the banners and the timer, and
// any change refreshes the open pop-up's price.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "screens/menu/selected_hunt_popup.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform
class HuntBannerUI;
struct Hunt;

class HuntsTab : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kTimerPeriod = 5;  // real seconds between rewrites of the timer
  static constexpr float kPopupTweenDuration = 0.3f;

  platform::Transform* huntBannersParent = nullptr;
  std::vector<HuntBannerUI*> huntBanners;
  platform::GameObject* unlockedHuntsHeader = nullptr;
  platform::GameObject* lockedHuntsHeader = nullptr;
  SelectedHuntPopup popup;
  platform::Text* freeTicketTimer = nullptr;  // its parent is shown or hidden

  // Fills the banners: unlocked hunts first, then locked ones, each group in world order; the
  // surplus banners are hidden and the headers placed before their groups.
  void UpdateHunts();
  void UpdateFreeTicketTimer();
  // The timer's text for the present time to the daily reset.
  static std::string FreeTicketText();
  void SelectHunt(const Hunt& hunt);
  void OpenPopup();
  void ClosePopup();
  // Banner v, or null out of range.
  HuntBannerUI* GetHuntBanner(int v);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CollectBanners();
  platform::Routine _FreeTicketTimer();

  bool bannersCollected = false;
  bool firstEnabled = false;
  platform::EventToken walletToken = 0;
  bool listening = false;
};
