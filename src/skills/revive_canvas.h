#pragma once
// ReviveCanvas: the revive screen opened when the castle falls and no ticket revive is left. The
// player revives for gems (the price doubles with every fall) or for a rewarded video (when one is
// possible), or gives up with two presses of cancel (the first shows what the defeat costs: a life,
// or a hunt ticket in a hunt). The battle is paused under "Revive" while it is open; a revive heals
// the castle fully and launches the shockwave 0.5 s after the choice.
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/routines/routine.h"
#include "platform/tween/animation_curve.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace platform

class ReviveCanvas : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr const char* kPauseReason = "Revive";

  std::string revivePlacement = "RV_Revive";
  platform::Button* reviveRVButton = nullptr;
  platform::Button* reviveGemsButton = nullptr;
  platform::Button* cancelButton = nullptr;
  platform::Text* reviveCostLabel = nullptr;
  int reviveCost = 0;
  platform::GameObject* heartObject = nullptr;
  platform::GameObject* lifeLostIndicator = nullptr;
  platform::Image* lifeLostImage = nullptr;  // the lost-item picture on the indicator
  std::shared_ptr<platform::Sprite> lifeSprite;
  std::shared_ptr<platform::Sprite> ticketSprite;
  platform::AnimationCurve beatCurve;
  int cancelStep = 0;

  // Called right after the screen is made.
  void SetReviveCost(int gemsCost, bool rvAvailable);
  // The gem button shown, its click the gem revive only.
  void EnableGemsRevive();
  void OnRewardEvent(const std::string& placement);
  void OnCancelButtonClick();
  void OnGemsButtonClick();
  // The screen waits for the player's choice (its routine is past the intro).
  bool AwaitingChoice() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  platform::Routine _ReviveRoutine();

 private:
  void CloseAndRevive();
  platform::RoutineHandle reviveRoutine_;
  platform::EventToken rewardToken_ = 0;
  bool introDone_ = false;
  bool closed_ = false;  // a choice was made: the screen is on its way out
};
