#include "skills/soldier.h"

#include "battle/enemy.h"

// STUB: the soldiers helper fills this file in.

bool Soldier::AttackInCooldown() const { return static_cast<bool>(attackCooldownHandle_); }
void Soldier::OnEnable() {}
void Soldier::OnDisable() {}
void Soldier::Initialize(SoldiersPower* power) { soldiersPower = power; }
bool Soldier::IsInRange(const Enemy&) const { return false; }
void Soldier::DamageEnemies(platform::Vector2) {}
void Soldier::Disable() {}
platform::Routine Soldier::_DecisionCoroutine() { co_return; }
platform::Routine Soldier::_Movement(platform::Vector2) { co_return; }
platform::Routine Soldier::_AttackAnimation(platform::Vector2) { co_return; }
platform::Routine Soldier::_AnimateSteps() { co_return; }
platform::Routine Soldier::_StepAnimation() { co_return; }
platform::Routine Soldier::_AttackCooldown() { co_return; }
