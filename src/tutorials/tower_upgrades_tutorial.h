#pragma once
// TowerUpgradesTutorial: on the menu, once some unlocked tower has the experience and the gold for
// its next level, six steps lead the player through one upgrade and back into battle: the towers
// button of the bottom bar (unlocking "towers" first), that tower's card, the pop-up's upgrade
// button, its close button, the battle button of the bottom bar and the start button. Each step
// dims the screen, rings and points at its control and lays the invisible button over it; the
// press is forwarded to the control, and the next step follows 0.5 s (scaled) later. The last press
// ends the tutorial.
#include <string>
#include <vector>

#include "tutorials/guided_tutorial.h"

class TowerSkillCardData;
class TowersTab;

class TowerUpgradesTutorial : public GuidedTutorial {
 public:
  static constexpr int kSteps = 6;
  static constexpr float kStepDelay = 0.5f;  // scaled seconds from a press to the next step
  static constexpr float kDim = 0.9f;
  static constexpr float kFirstStepTurn = 220;  // the hand's turn on step 1, degrees

  // Found on creation.
  platform::Button* towersButton = nullptr;     // bottom bar, towers page
  platform::Button* battleTabButton = nullptr;  // bottom bar, battle page
  platform::Button* startBattleButton = nullptr;
  platform::Button* closeWindow = nullptr;  // the upgrade pop-up's close button
  TowersTab* towersTab = nullptr;
  platform::Button* upgradeableTowerButton = nullptr;  // the card of the tower to upgrade
  platform::Button* popupUpgradeButton = nullptr;

  const std::vector<std::string>& FeaturesUnlocked() const override;
  bool CanStartTutorial() override;
  void StartTutorial() override;

  // The step shown now, 1 … kSteps; 0 between steps and before the first.
  int CurrentStep() const { return step_; }

  // The first tower of the collection that is unlocked and can be upgraded, or null; with `log`
  // every tower examined is logged.
  static const TowerSkillCardData* FirstUpgradeableTower(bool log);

  void Awake() override;

 private:
  platform::Button* Target(int step);
  void ShowStep(int step);
  void Pressed(int step);
  platform::Routine _StepAfterDelay(int step);
  int step_ = 0;
  bool ended_ = false;
};
