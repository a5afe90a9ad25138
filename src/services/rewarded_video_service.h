#pragma once
// RewardedVideoService: the advertising SDK as the game sees it. It says whether a video can be
// shown, shows one for a placement name, and reports (on the main thread) the reward for that
// name and changes of availability through the callbacks AdsManager hands it. The build ships
// NoVideoService only: never available, and a request is logged and answered with nothing. A real
// SDK plugs in through AdsManager::SetService.
#include <functional>
#include <string>

class RewardedVideoService {
 public:
  struct Listener {
    std::function<void(const std::string& placement)> rewarded;
    std::function<void()> available;
    std::function<void()> unavailable;
  };

  virtual ~RewardedVideoService() = default;
  virtual bool IsVideoAvailable() const = 0;
  virtual void ShowVideo(const std::string& placement) = 0;
  // One listener at a time (the AdsManager's); an empty Listener unregisters.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  const Listener& listener() const { return listener_; }

 private:
  Listener listener_;
};

// The service of this build: no video is ever available.
class NoVideoService : public RewardedVideoService {
 public:
  bool IsVideoAvailable() const override { return false; }
  void ShowVideo(const std::string& placement) override;
};
