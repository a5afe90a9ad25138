#pragma once
// DailyRewardElement: one day's tile of the daily calendar. It shows the day's reward (a currency
// with its amount, a tower's experience, a chest), whether the day is claimed (blocked) or can be
// claimed now, and passes a tap on it to DailyReward::ClaimReward when it can.
//
// A tower-experience chest's tile teases the random tower: while the tile is active it shows the
// next unlocked tower every 0.1 s (scaled time) with the chest's points.
#include <memory>
#include <string>

#include "content/game_reward.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Sprite;
class Text;
}  // namespace platform
namespace com::Velmo::Tools {
class UniqueID;
}
class DailyReward;
class EndGameReward;
class NotificationContainer;
struct DailyRewardDrop;

class DailyRewardElement : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Color kClaimableColor{0.74f, 1.0f, 0.29f, 1.0f};

  platform::Text* title = nullptr;
  platform::GameObject* currencyRewardObj = nullptr;
  platform::Text* currencyRewardAmountTxt = nullptr;
  platform::Image* currencyRewardSprite = nullptr;
  std::shared_ptr<platform::Sprite> goldSprite, gemsSprite, silver_keySprite, golden_keySprite, roulette_ticketSprite,
      boss_ticketSprite;
  EndGameReward* towerOffer = nullptr;  // the tower tile: picture + "x" + amount
  platform::Image* background = nullptr;
  platform::GameObject* blockedObj = nullptr;
  NotificationContainer* notificationContainer = nullptr;
  int index = 0;
  DailyReward* dailyReward = nullptr;
  const DailyRewardDrop* drop = nullptr;
  bool blocked = false;
  bool claimeable = false;

  // The tower-cycling display: armed by a tower-experience chest.
  GameRewardType randomRewardType = GameRewardType::TowerXP;
  int randomRewardAmount = 0;
  bool randomRewardArmed = false;

  void InitializeReward(const DailyRewardDrop& drop, DailyReward& dailyReward, int index, bool claimeable);
  // A tap: claims this day if it is claimable and not blocked.
  void Clicked();
  void SetClaimed();
  // The tower the cycling display shows now (null when it shows none).
  const com::Velmo::Tools::UniqueID* shownTower() const { return _shownTower; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowTower(const com::Velmo::Tools::UniqueID* tower, int amount);
  void StopCycling();
  void StartCyclingIfArmed();
  platform::Routine _CycleTowers();

  platform::RoutineHandle _cycleRoutine;
  const com::Velmo::Tools::UniqueID* _shownTower = nullptr;
};
