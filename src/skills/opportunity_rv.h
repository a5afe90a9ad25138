#pragma once
// OpportunityRV: the in-battle offer of one more level for a tower that has just reached level 2
// or 3, for a rewarded video. Shown at most once per battle, for 30 s of scaled time (a countdown
// ring), and only when a video can be offered: never, in this build.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
}  // namespace platform
class TowerSkillCardData;
class PlayerCastle;

class OpportunityRV : public com::Velmo::Tools::CachedReferences {
 public:
  // The HUD's offer, found even while hidden; null when there is none.
  static OpportunityRV* Instance();

  platform::Button* button = nullptr;
  platform::Image* fillImage = nullptr;
  std::vector<platform::Image*> stars;  // one per tower level
  platform::Image* towerImage = nullptr;
  float duration = 30;
  std::string placementName = "RV_SpecialTowerUpgrade";
  const TowerSkillCardData* skillData = nullptr;
  bool shownAlready = false;

  void Show(const TowerSkillCardData& tower);
  void OnTowerUpgrade(const TowerSkillCardData* data);
  void OnRewardEvent(const std::string& placement);

  // Call once the object is built: hides it.
  void Setup();
  void OnEnable() override;
  void OnDisable() override;

  platform::Routine _Countdown();

 private:
  void Hide();
  platform::RoutineHandle countdown_;
  platform::EventToken upgradeToken_ = 0;
  platform::EventToken rewardToken_ = 0;
  platform::Ref<PlayerCastle> castle_;  // whose OnTowerUpgrade is listened to
};
