#pragma once
// A rewarded-video service for tests: available or not as the test says, recording every request,
// and paying out a placement's reward when the test calls Reward (as an SDK calls back).
#include <memory>
#include <string>
#include <vector>

#include "services/ads_manager.h"
#include "services/rewarded_video_service.h"

namespace wktest {

class FakeVideoService : public RewardedVideoService {
 public:
  bool available = true;
  std::vector<std::string> requests;

  bool IsVideoAvailable() const override { return available; }
  void ShowVideo(const std::string& placement) override { requests.push_back(placement); }
  void Reward(const std::string& placement) const {
    if (listener().rewarded) listener().rewarded(placement);
  }
  void SetAvailable(bool value) {
    available = value;
    const auto& notice = value ? listener().available : listener().unavailable;
    if (notice) notice();
  }

  // Installs a fake as the AdsManager's service and returns it (owned by AdsManager).
  static FakeVideoService& Install() {
    auto service = std::make_unique<FakeVideoService>();
    FakeVideoService& ref = *service;
    AdsManager::SetService(std::move(service));
    return ref;
  }
  // Back to the build's service (no video); call in TearDown.
  static void Uninstall() { AdsManager::SetService(nullptr); }
};

}  // namespace wktest
