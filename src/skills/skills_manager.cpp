#include "skills/skills_manager.h"

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/core/scene.h"

// STUB: the draft helper fills this file in.

SkillsManager* SkillsManager::Instance() { return platform::SceneManager::FindObjectOfType<SkillsManager>(); }

std::vector<const TowerSkillCardData*> SkillsManager::CurrentCastleTowers() const { return {}; }
std::vector<const PassiveSkillCardData*> SkillsManager::CurrentPassives() const { return {}; }
std::vector<const TowerSkillCardData*> SkillsManager::NewTowers() const { return {}; }
std::vector<const PassiveSkillCardData*> SkillsManager::NewPassives() const { return {}; }

int SkillsManager::GetCurrentSkillLevel(const SkillCardData& card) const {
  auto it = currentSkills.find(&card);
  return it == currentSkills.end() ? -1 : it->second;
}

void SkillsManager::AddSkillSelectionCommand() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameTechnicallyOver) return;
  skillSelectionCommands.push_back({});
}
void SkillsManager::ExecuteSkillSelectionCommand() {}
void SkillsManager::RemoveSkillSelectionCommand() {
  if (!skillSelectionCommands.empty()) skillSelectionCommands.pop_front();
}
SkillsManager::Cards SkillsManager::GetSkillOptions(bool, const Cards*) { return {}; }
std::vector<const TowerSkillCardData*> SkillsManager::GetPossibleTowers(const Cards*) const { return {}; }
std::vector<const PassiveSkillCardData*> SkillsManager::GetPossiblePassives(const Cards*) const { return {}; }
void SkillsManager::SelectSkill(const SkillCardData& skillData, const OfferOptions&, int) { LevelUpSkill(skillData); }
void SkillsManager::LevelUpSkill(const SkillCardData&) {}
void SkillsManager::UpdateHUDSkills() {}
void SkillsManager::SendRerollEvent(const std::string&, const Cards&) {}
void SkillsManager::ForceLevel(const SkillCardData&, int) {}
PlayerCastle* SkillsManager::Castle() const { return PlayerCastle::Instance(); }
platform::Routine SkillsManager::_FirstCards() { co_return; }
void SkillsManager::Awake() {}
void SkillsManager::Start() {}
void SkillsManager::Update() {}
void SkillsManager::OnDestroy() {}
