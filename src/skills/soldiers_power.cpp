#include "skills/soldiers_power.h"

#include "platform/core/scene.h"
#include "skills/soldier.h"

SoldiersPower* SoldiersPower::Instance() { return platform::SceneManager::FindObjectOfType<SoldiersPower>(); }

std::vector<Soldier*> SoldiersPower::GetSoldiers(const Soldier* exclude) const {
  std::vector<Soldier*> out;
  if (!soldiersParent) return out;
  for (Soldier* s : soldiersParent->gameObject()->GetComponentsInChildren<Soldier>())
    if (s != exclude && s->healthLeft > 0) out.push_back(s);
  return out;
}
