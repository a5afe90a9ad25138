#pragma once
// TowersManager: the player's collection between battles. Which towers and passives are
// unlocked, and for every tower its upgrade level and the tower experience held for it.
//
// Towers and passives are identified by their card's skillID object (identity, not text). The
// level and experience maps and the unlocked-tower list are read once at start and written
// through to the store on every change; passives have no list, every query reads the store. A
// card whose unlockType is Start is unlocked whatever the store says.
//
// One live instance for the whole run (created in the first scene, survives scene loads, a later
// duplicate destroys itself). `allTowers`/`allPassives` may be set on an inactive object before
// its Awake; if left empty they are filled from the content database. Each time "MenuScene"
// finishes loading, the progression unlocks are checked and their presentations started.
#include <array>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "toolkit/unique_id.h"

class SkillCardData;
class TowerSkillCardData;
class PassiveSkillCardData;

class TowersManager : public platform::Behaviour {
 public:
  using UniqueID = com::Velmo::Tools::UniqueID;

  // The live instance, found in the loaded scenes (inactive objects included) on first use.
  static TowersManager* Instance();

  // Every tower and every passive of the game, in content order; not owned.
  std::vector<const TowerSkillCardData*> allTowers;
  std::vector<const PassiveSkillCardData*> allPassives;
  // The new-tower and new-passive presentations (roots carry NewTowerAnim / NewPassiveAnim);
  // when empty, a bare object with the component is made.
  platform::Prefab towerOpeningPresentation;
  platform::Prefab passiveUnlockPresentation;
  // Damage gain per upgrade level (a setting of the scene object).
  float damagePercentMultiplierPerLevel = 0.1f;

  // Tower experience needed to go from level i to i + 1 (index = current level).
  static constexpr int kMaxTowerLevel = 64;
  static const std::array<int, kMaxTowerLevel> experienceCosts;
  // Gold needed for an upgrade, by current level; the last entry for every level past it.
  static constexpr std::array<int, 3> upgradeGoldCosts = {0, 25, 50};

  const std::vector<const TowerSkillCardData*>& UnlockedTowers() const { return unlockedTowers; }
  const std::vector<const TowerSkillCardData*>& GetUnlockedTowers() const { return unlockedTowers; }
  std::vector<const PassiveSkillCardData*> GetUnlockedPassives() const;
  std::vector<const TowerSkillCardData*> GetLockedTowers() const;
  std::vector<const PassiveSkillCardData*> GetLockedPassives() const;
  bool IsTowerUnlocked(const TowerSkillCardData& tower) const;
  static bool IsPassiveUnlocked(const PassiveSkillCardData& passive);
  const TowerSkillCardData* GetTowerData(const UniqueID& key) const;

  int GetLevel(const UniqueID& id) const;
  int GetExp(const UniqueID& id) const;
  // experienceCosts[level]; a tower at the top level (64) has no next level: INT_MAX, so no
  // experience amount ever reaches it.
  int GetExpToNextLevel(const UniqueID& id) const;
  int GetUpgradeGoldCost(const UniqueID& skillID) const;
  // (1 + damagePercentMultiplierPerLevel)^level as a float product, 1 for level ≤ 0.
  float GetDamageMultiplierAtLevel(const TowerSkillCardData& towerSkillCardData, int level) const;
  float GetDamageMultiplierCurrent(const TowerSkillCardData& towerSkillCardData) const;

  void AddExp(const UniqueID& id, int exp);
  void ExpendExp(const UniqueID& id, int exp);
  void AddLevel(const UniqueID& id);
  // Spends the experience for the next level and raises the level; the caller has already paid
  // the gold. Too little experience: logs an error and changes nothing.
  void UpgradeTower(const UniqueID& skillID);
  void UnlockTower(const UniqueID& skillID);
  void UnlockPassive(const UniqueID& skillID);
  void UnlockPassive(const PassiveSkillCardData& passive);
  void UnlockAllTowers();
  void UnlockAllPassives();
  void UnlockAll();

  // Starts the new-tower or new-passive presentation for the card; the presentation performs
  // the unlock when it shows the card.
  void StartSkillUnlockAnimation(const SkillCardData& skill);
  // Starts a presentation for every Progression card reached by the last completed level.
  void CheckForTowerUnlock();
  void CheckForPassiveUnlock();
  // Unlocks, without a presentation, every Progression card the completed levels reach (a
  // developer's picked battle, which never passes through the menu).
  void UnlockReachedCards();

  // Null when the list is empty.
  const UniqueID* GetRandomTowerID(bool onlyUnlocked) const;
  const UniqueID* GetNextTowerID(const UniqueID& fromTower, bool onlyUnlocked) const;
  // Locked towers, then locked passives, sold for currency or (with a product id) real money.
  std::vector<const SkillCardData*> GetCardsLeftToPurchase() const;

  // Raised after any change of a tower's experience, level or unlock / after a passive unlock.
  static inline platform::Event<TowersManager&> TowersModified;
  static inline platform::Event<TowersManager&> PassivesModified;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LoadCollection();

  std::vector<const TowerSkillCardData*> unlockedTowers;
  com::Velmo::Tools::UniqueIDKeyMap<int> towersLevels;
  com::Velmo::Tools::UniqueIDKeyMap<int> towersExp;
  platform::EventToken sceneLoadedToken = 0;
};
