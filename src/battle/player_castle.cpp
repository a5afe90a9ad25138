// STUB (partly): to be replaced by the castle implementation.
#include "battle/player_castle.h"

#include "battle/game_manager.h"
#include "platform/core/scene.h"

PlayerCastle* PlayerCastle::Instance() {
  if (PlayerCastle* live = instance.Get(); live && !live->IsDestroyPending()) return live;
  instance = platform::SceneManager::FindObjectOfType<PlayerCastle>();
  return instance.Get();
}

float PlayerCastle::GetPassiveStatMultiplier(Stat stat) const {
  int i = static_cast<int>(stat);
  return i >= 0 && i < kStatCount ? statMultipliers[i] : 0.0f;
}

void PlayerCastle::SetPassiveStatMultiplier(Stat stat, float value) {
  int i = static_cast<int>(stat);
  if (i >= 0 && i < kStatCount) statMultipliers[i] = value;
}

void PlayerCastle::TakeDamage(float) {}
void PlayerCastle::Heal(float, bool) {}
void PlayerCastle::HealAll() { Heal(static_cast<float>(maxHealth), false); }
void PlayerCastle::Die() {}
void PlayerCastle::CheckForDamageParticles() {}
void PlayerCastle::AddTower(const TowerSkillCardData&) {}
void PlayerCastle::LevelUpTower(const TowerSkillCardData&) {}
void PlayerCastle::AddOrUpdatePassive(const PassiveSkillCardData&) {}
void PlayerCastle::ReleaseEnemyTarget(Enemy*) {}
Enemy* PlayerCastle::GetRandomEnemy(bool, float) const { return nullptr; }
void PlayerCastle::SetSizeLevel(int) {}
platform::Routine PlayerCastle::_HealthRegen() { co_return; }
platform::Routine PlayerCastle::_ExpelEnemies() { co_return; }
void PlayerCastle::UpdateHealthDisplay() {}
void PlayerCastle::StartReviveOffer() {}
void PlayerCastle::Awake() { instance = this; }
void PlayerCastle::OnEnable() {}
void PlayerCastle::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
