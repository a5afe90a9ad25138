#pragma once
// TowerUpgradesTutorial: on the menu, once some unlocked tower has the experience and the gold for
// its next level, six steps lead the player through one upgrade and back into battle: the towers
// button of the bottom bar (unlocking "towers" first), that tower's card, the pop-up's upgrade
// button, its close button, the battle button of the bottom bar and the start button. The last
// press ends the tutorial.
#include <string>
#include <vector>

#include "tutorials/stepped_tutorial.h"

class TowerSkillCardData;
class TowersTab;

class TowerUpgradesTutorial : public SteppedTutorial {
 public:
  static constexpr int kSteps = 6;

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

  // The first tower of the collection that is unlocked and can be upgraded, or null; with `log`
  // every tower examined is logged.
  static const TowerSkillCardData* FirstUpgradeableTower(bool log);

  void Awake() override;

 protected:
  int StepCount() const override { return kSteps; }
  const StepLook& Look(int step) const override;
  platform::Button* Target(int step) override;
  void BeforeStep(int step) override;
};
