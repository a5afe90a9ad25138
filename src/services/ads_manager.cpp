#include "services/ads_manager.h"

#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "services/analytics_events.h"
#include "services/rewarded_video_service.h"
#include "toolkit/single_instance.h"

// STUB: the ads helper fills in HandleReward and MakePurchaseEvent.

using com::Velmo::Tools::SingleInstance;

namespace {
std::unique_ptr<RewardedVideoService>& ServiceSlot() {
  static std::unique_ptr<RewardedVideoService> service = std::make_unique<NoVideoService>();
  return service;
}
}  // namespace

void NoVideoService::ShowVideo(const std::string& placement) {
  platform::Debug::Log("Rewarded video requested for " + placement + ": no video service in this build");
}

AdsManager* AdsManager::Instance() {
  AdsManager* live = SingleInstance<AdsManager>::FindOrCreate("AdsManager");
  if (!live) return nullptr;
  live->Initialize();
  return SingleInstance<AdsManager>::Find();
}

RewardedVideoService& AdsManager::Service() { return *ServiceSlot(); }

void AdsManager::SetService(std::unique_ptr<RewardedVideoService> service) {
  ServiceSlot() = service ? std::move(service) : std::make_unique<NoVideoService>();
  if (AdsManager* live = SingleInstance<AdsManager>::Find()) live->RegisterWithService();
}

bool AdsManager::RVAvailable() { return Service().IsVideoAvailable(); }

void AdsManager::ShowRV(const std::string& placement) { Service().ShowVideo(placement); }

void AdsManager::HandleReward(const std::string& placement) { OnRewardEvent.Invoke(placement); }

PurchaseEvent AdsManager::MakePurchaseEvent(const std::string&) { return PurchaseEvent(); }

void AdsManager::Initialize() {
  if (initialized) return;
  if (!SingleInstance<AdsManager>::Claim(*this)) return;
  initialized = true;
  RegisterWithService();
}

void AdsManager::RegisterWithService() {
  RewardedVideoService::Listener listener;
  listener.rewarded = [this](const std::string& placement) { HandleReward(placement); };
  listener.available = [] { OnVideoAvailable.Invoke(); };
  listener.unavailable = [] { OnVideoUnavailable.Invoke(); };
  Service().SetListener(std::move(listener));
}

void AdsManager::Awake() { Initialize(); }

void AdsManager::OnDestroy() {
  if (initialized && SingleInstance<AdsManager>::Holds(*this)) Service().SetListener({});
  SingleInstance<AdsManager>::Release(*this);
}
