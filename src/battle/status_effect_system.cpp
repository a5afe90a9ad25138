// STUB: to be replaced by the status-effects implementation.
#include "battle/status_effect_system.h"

#include "battle/enemy.h"

bool StatusEffect::IsImpairment(StatusEffectType) { return false; }
bool StatusEffect::IsInmobilizing(StatusEffectType) { return false; }
bool StatusEffect::IncapacitatesAttack(StatusEffectType) { return false; }
Enemy* StatusEffectSystem::enemyComponent() { return GetComponent<Enemy>(); }
bool StatusEffectSystem::IsBoss() { return false; }
bool StatusEffectSystem::IsElite() { return false; }
bool StatusEffectSystem::IsImpaired() const { return false; }
bool StatusEffectSystem::CanMove() const { return true; }
bool StatusEffectSystem::CanAttack() const { return true; }
void StatusEffectSystem::AddStatusEffect(StatusEffectType, float, float) {}
void StatusEffectSystem::RemoveStatusEffect(StatusEffectType) {}
void StatusEffectSystem::RemoveAllStatusEffects() {}
bool StatusEffectSystem::HasStatusEffect(StatusEffectType) const { return false; }
float StatusEffectSystem::GetStatusEffectValue(StatusEffectType, StatusBehaviour) const { return 0; }
void StatusEffectSystem::Update() {}
