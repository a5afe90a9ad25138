#include "battle/player_castle.h"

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

void PlayerCastle::Awake() { instance = this; }

void PlayerCastle::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
