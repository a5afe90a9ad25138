#pragma once
// BattleChestReward: the battle page's milestone chest, one claim for every five battles
// completed in a world; claims pay gold, every fifth claim gems and more gold. The claimed count
// is the only state ("BattleChestRewardsClaimed"); the total is recomputed from the progression.
#include <string>

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "platform/tween/tween.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Text;
struct AudioClip;
}  // namespace platform
class NotificationContainer;
class ParticleRewardCurrency;

class BattleChestReward : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr const char* kClaimedKey = "BattleChestRewardsClaimed";
  static constexpr int kBattlesPerReward = 5;
  static constexpr int kGold = 100;
  static constexpr int kBigClaimEvery = 5;  // this claim pays kBigGems and kBigGold instead
  static constexpr int kBigGems = 100;
  static constexpr int kBigGold = 250;

  platform::Image* chestImage = nullptr;
  platform::Text* buttonText = nullptr;
  platform::Text* notificationText = nullptr;
  platform::GameObject* notification = nullptr;  // the badge holding notificationText
  // On the badge when set: the bottom bar's battle button shows a dot while a claim waits.
  NotificationContainer* notificationContainer = nullptr;
  platform::Button* button = nullptr;
  platform::GameObject* shine = nullptr;
  platform::Text* rewardText = nullptr;
  const platform::AudioClip* chestOpenSFX = nullptr;
  // Where claimed currency flies from the chest; null: the first currency burst of the scenes.
  ParticleRewardCurrency* particles = nullptr;

  // Milestones reached over the worlds up to the highest unlocked one; 0 without progression.
  int TotalRewardsUnlocked() const;
  int RewardsClaimed() const;
  int RewardsAvailable() const;
  // "Claim Reward" with the count on the badge, or the battle of the next milestone.
  void UpdateText();
  // Text, the interactable state, shine, the greyed chest when none waits, the endless pulse.
  void UpdateButton();
  // Pays the next claim (nothing when none waits) and shows what it paid.
  void ClaimReward();
  bool IsPulsing() const { return tween.IsActive(); }

  void Awake() override;
  void OnEnable() override;

 private:
  void StartRewardText();
  platform::Routine _ShowRewardText();

  platform::TweenHandle tween;  // the pulse
  platform::RoutineHandle _rewardTextRoutine;
};

namespace platform {
class Transform;
}

namespace wardkeep {

// Its place on the battle page, from the page centre (y up): left of the start button, under the
// castle's island.
namespace battle_chest {
inline constexpr platform::Vector2 place{-378, -596};
inline constexpr platform::Vector2 size{170, 220};
}  // namespace battle_chest

// The chest button (with its badge, shine and reward text) at `offset` from the centre of `page`,
// `size` canvas units large.
BattleChestReward* BuildBattleChestReward(platform::Transform* page, platform::Vector2 offset, platform::Vector2 size);

}  // namespace wardkeep
