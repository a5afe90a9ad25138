#include "services/ads_manager.h"

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "toolkit/single_instance.h"

using com::Velmo::Tools::SingleInstance;

AdsManager* AdsManager::Instance() {
  AdsManager* live = SingleInstance<AdsManager>::FindOrCreate("AdsManager");
  if (!live) return nullptr;
  live->Initialize();
  return SingleInstance<AdsManager>::Find();
}

void AdsManager::Initialize() {
  if (initialized) return;
  if (SingleInstance<AdsManager>::Claim(*this)) initialized = true;
}

void AdsManager::Awake() { Initialize(); }

void AdsManager::OnDestroy() { SingleInstance<AdsManager>::Release(*this); }

void AdsManager::ShowRV(const std::string& placement) {
  platform::Debug::Log("Rewarded video requested for " + placement + ": no video service in this build");
}
