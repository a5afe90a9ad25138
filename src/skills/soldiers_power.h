#pragma once
// SoldiersPower: a squad the player drops on the field with the pointer. The squad (talent + 2
// soldiers) stands in a row centred on the drop point, fights until every soldier has used its
// blows, then the power recharges. Runs on scaled time.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/prefab.h"
#include "skills/active_power.h"

class Soldier;

class SoldiersPower : public ActivePower {
 public:
  static constexpr float kMinDropHeight = 1.7f;

  // The live soldier power (the one that woke last and is active); null when there is none. Every
  // enemy asks on every decision, so it is a remembered handle, never a scene search.
  static SoldiersPower* Instance();

  platform::Transform* soldiersParent = nullptr;
  std::vector<Soldier*> soldiers;
  platform::Prefab soldierPrefab;               // builds an object carrying a Soldier
  platform::Vector3 soldiersPosition{0, 0, 0};  // the drop point; zero while not dropped

  // Channeling and dropped: the squad is out.
  bool SoldiersActive() const;
  // Soldiers with blows left, without `exclude`.
  std::vector<Soldier*> GetSoldiers(const Soldier* exclude = nullptr) const;
  int TalentValue() const;
  bool AllSoldiersFinishedAttacking() const;
  // Drops the squad at `worldPoint` (raised to the minimum height) while the power is channeling
  // and not dropped yet; the pointer does the same. False when nothing was dropped.
  bool DropAt(platform::Vector3 worldPoint);
  bool Dropped() const { return dropped_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void BeforeCreation() override;
  platform::Routine _PowerEffect() override;

 private:
  bool dropped_ = false;
  static inline platform::Ref<SoldiersPower> live_;
};
