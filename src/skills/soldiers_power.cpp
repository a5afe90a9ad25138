#include "skills/soldiers_power.h"

#include "platform/core/scene.h"
#include "skills/soldier.h"

// STUB: the soldiers helper fills this file in.

SoldiersPower* SoldiersPower::Instance() { return platform::SceneManager::FindObjectOfType<SoldiersPower>(); }
bool SoldiersPower::SoldiersActive() const { return state == State::Channeling && dropped_; }
std::vector<Soldier*> SoldiersPower::GetSoldiers(const Soldier* exclude) const {
  std::vector<Soldier*> out;
  for (Soldier* s : soldiers)
    if (s != exclude && s->healthLeft > 0) out.push_back(s);
  return out;
}
int SoldiersPower::TalentValue() const { return static_cast<int>(talentValue); }
bool SoldiersPower::AllSoldiersFinishedAttacking() const { return true; }
bool SoldiersPower::DropAt(platform::Vector3) { return false; }
void SoldiersPower::BeforeCreation() {}
platform::Routine SoldiersPower::_PowerEffect() { co_return; }
