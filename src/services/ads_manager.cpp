#include "services/ads_manager.h"

#include "platform/core/debug.h"
#include "platform/core/scene.h"

AdsManager* AdsManager::Instance() {
  AdsManager* live = instance.Get();
  if (!live || live->IsDestroyPending()) {
    live = nullptr;
    for (AdsManager* found : platform::SceneManager::FindObjectsOfType<AdsManager>(true)) {
      if (!found->IsDestroyPending()) {
        live = found;
        break;
      }
    }
    if (!live) live = platform::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  }
  live->Initialize();
  AdsManager* recorded = instance.Get();
  return recorded ? recorded : live;
}

void AdsManager::Initialize() {
  if (initialized) return;
  AdsManager* live = instance.Get();
  if (live && live != this && !live->IsDestroyPending()) {
    platform::Destroy(gameObject());
    return;
  }
  initialized = true;
  instance = this;
  platform::SceneManager::DontDestroyOnLoad(gameObject());
}

void AdsManager::Awake() { Initialize(); }

void AdsManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void AdsManager::ShowRV(const std::string& placement) {
  platform::Debug::Log("Rewarded video requested for " + placement + ": no video service in this build");
}
