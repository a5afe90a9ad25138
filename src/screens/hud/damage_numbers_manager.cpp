/*
 * Hands out pooled labels for floating numbers and keeps those in use in a list ordered by age.
 * Both Create methods go through Take, which gets a label from the pool or recycles the oldest at
 * the cap, then sets colour and position before the caller sets the text. A label leaves the list
 * through Forget when it is released or destroyed.
 */
#include "screens/hud/damage_numbers_manager.h"

#include <algorithm>

#include "platform/core/debug.h"

DamageNumbersManager::DamageNumbersManager() {
  pooler.defaultPoolSize = 30;
  pooler.maxPoolSize = 120;
}

void DamageNumbersManager::Awake() {
  pooler.Initialize();
  active_.reserve(static_cast<size_t>(std::max(pooler.maxPoolSize, maxOnField)));
}

void DamageNumbersManager::Start() {
  if (!pooler.pooledObjectPrefab) return;
  std::vector<DamageText*> warm;
  warm.reserve(static_cast<size_t>(pooler.defaultPoolSize));
  for (int i = pooler.CountInactive(); i < pooler.defaultPoolSize; ++i)
    if (DamageText* t = pooler.Get()) warm.push_back(t);
  // Released only after all have been taken; releasing each at once could hand the same label back
  // on every turn.
  for (DamageText* t : warm) pooler.Release(t);
}

DamageText* DamageNumbersManager::Take(platform::Vector3 position, platform::Color color) {
  if (!pooler.pooledObjectPrefab) {
    platform::Debug::LogError("DamageNumbersManager: no label template; the floating text is skipped");
    return nullptr;
  }
  DamageText* t = nullptr;
  // The cap is at least 1, so a setting of 0 or less still shows one label.
  if (!active_.empty() && static_cast<int>(active_.size()) >= std::max(1, maxOnField)) {
    t = active_.front();
    active_.erase(active_.begin());
    t->GotFromPool();  // a fresh life, as if it had just come from the pool
  } else {
    t = pooler.Get();
  }
  if (!t) return nullptr;
  // Must come before SetWorldPosition, which places the label through the manager's camera and
  // canvas.
  t->manager = this;
  t->SetColor(color);
  t->SetWorldPosition(position);
  active_.push_back(t);
  return t;
}

void DamageNumbersManager::CreateDamageText(platform::Vector3 position, int damage, platform::Color color) {
  if (DamageText* t = Take(position, color)) t->SetDamage(damage);
}

void DamageNumbersManager::CreateFloatingText(platform::Vector3 position, const std::string& text,
                                              platform::Color color) {
  if (DamageText* t = Take(position, color)) t->SetText(text);
}

void DamageNumbersManager::Forget(DamageText* text) {
  auto it = std::find(active_.begin(), active_.end(), text);
  if (it != active_.end()) active_.erase(it);
}
