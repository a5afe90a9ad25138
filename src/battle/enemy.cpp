// STUB: to be replaced by the enemy implementation.
#include "battle/enemy.h"

#include "battle/status_effect_system.h"
#include "screens/effects/color_change_system.h"

StatusEffectSystem* Enemy::status() { return GetComponent<StatusEffectSystem>(); }
ColorChangeSystem* Enemy::colorChangeSystem() { return nullptr; }
float Enemy::Speed() { return speed; }
float Enemy::DifficultyRating() const { return 0; }
void Enemy::Awake() {}
void Enemy::GotFromPool() {}
void Enemy::ReleasedToPool() {}
void Enemy::TakeDamage(float, bool, bool) {}
void Enemy::Knockback(platform::Vector3, float, bool) {}
void Enemy::Die() {}
void Enemy::ReassignHealth(int v) { maxHealth = health = v; }
void Enemy::SetExpMultiplier(float) {}
void Enemy::UpdatePrevDistance(const PlayerCastle*) {}
void Enemy::AddStatusEffect(StatusEffectType, float, float) {}
bool Enemy::HasStatusEffect(StatusEffectType) { return false; }
void Enemy::SetStatusEffectActive(StatusEffectType, bool) {}
void Enemy::ClearStatusEffects() {}
void Enemy::NukeAnimation() {}
bool Enemy::IsInCamera() const { return false; }
platform::Routine Enemy::_DecisionCoroutine() { co_return; }
platform::Routine Enemy::_MoveToCastle(PlayerCastle*) { co_return; }
platform::Routine Enemy::_AttackCastle(PlayerCastle*) { co_return; }
platform::Routine Enemy::_StatusCoroutine() { co_return; }
platform::Routine Enemy::_HitCoroutine(bool) { co_return; }
platform::Routine Enemy::_DelayedAction(float, Action) { co_return; }
void Enemy::PlaceImmobile() {}
