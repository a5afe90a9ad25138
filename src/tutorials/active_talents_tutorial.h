#pragma once
// ActiveTalentsTutorial: for a player whose talents give the soldiers power, once the battle is
// past level 2: the power is unlocked and made ready, and the game held under
// "active_talents_tutorial" with its button highlighted until the player presses it; then a text
// asks for the drop, and once the squad is on the field the game runs again and the tutorial
// ends. The power takes the drop while the game stands still.
//
// The pause reason is released when the tutorial goes, however it goes.
#include <string>
#include <vector>

#include "platform/routines/routine.h"
#include "progression/features/feature_ids.h"
#include "tutorials/guided_tutorial.h"

class SoldiersPower;

class ActiveTalentsTutorial : public GuidedTutorial {
 public:
  static constexpr const char* kFeature = kActiveTalentsFeature;
  static constexpr const char* kPauseReason = "active_talents_tutorial";
  static constexpr int kLevelAbove = 2;  // battle level-ups before it shows
  static constexpr float kDim = 0.8f;
  static constexpr float kRingSize = 150;
  static constexpr float kDropTextDelay = 0.5f;  // real seconds
  // Where the bot drops the squad when no enemy is on the field: this far above the castle.
  static constexpr float kDropAboveCastle = 3;

  SoldiersPower* soldiersPower = nullptr;

  const std::vector<std::string>& FeaturesUnlocked() const override;
  // In "GameScene", the DeployArmy talent is not 0, the main chain is complete and no tutorial runs.
  bool CanStartTutorial() override;
  void StartTutorial() override;

  // Presses the power's button while it is asked for; once pressed, drops the squad on the enemy
  // nearest the castle (above the castle when there is none), as the player's press on the field
  // does.
  bool PerformHighlightedAction() override;

  // The power has been pressed and the squad is still to be dropped.
  bool WaitingForDrop() const { return waitingForDrop_; }

 private:
  platform::Routine _Tutorial();
  bool Channeling() const;
  bool SoldiersOnField() const;

  platform::Ref<SoldiersPower> powerRef_;
  bool waitingForDrop_ = false;
};
