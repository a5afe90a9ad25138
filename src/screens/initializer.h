#pragma once
// Initializer: the loading scene's start-up. It starts the online services, loads "MenuScene" in
// the background with activation held back, fills the loading bar (0.1 → 0.5 over two seconds
// whatever the load does, then 0.5 → 0.8 with the load's progress), waits for the trusted
// clock's attempt and lets the menu in only when the clock has a time. Any failure drops the bar
// to 0 and shows the failure window, whose retry button calls OnRetryButton.
//
// The "MenuScene" load is started once per loading scene: a retry reuses the held-back handle.
// Build the object inactive and set the fields before activating it (Awake hides the window).
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class AsyncOperation;
class Button;
class Image;
class Text;
}  // namespace platform
class WorldTimeAPI;

class Initializer : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr const char* kMenuScene = "MenuScene";
  static constexpr float kTimeToWait = 2.0f;  // the bar's first phase, in scaled seconds
  static constexpr int kTweenCapacity = 2000;

  platform::GameObject* failedWindow = nullptr;
  platform::Image* loadingBar = nullptr;  // filled image: its fill amount is the bar
  platform::Button* retryButton = nullptr;
  // The window's reason line; a clock that found no time says why there (a time-out, its limit).
  platform::Text* failureText = nullptr;
  std::shared_ptr<platform::AsyncOperation> sceneLoad;

  // The live clock, else a new "WorldTimeAPI" object (which makes itself persistent).
  static WorldTimeAPI* EnsureClock();

  // Bar 0.1 and the loading routine (a running one is replaced).
  void StartLoading();
  // The failure window's button: hides it and tries again from where it failed.
  void OnRetryButton();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  platform::Routine _DelayedStart();
  void SetBar(float value);
  // `reason` ("" for the window's own text) goes above the advice to check the connection.
  void ShowFailure(const std::string& reason = "");
  void OnServicesInitialized();
  void OnServicesFailed(const std::string& error);
  static void RetryClock();
  void PreloadNextMusic();

  platform::EventToken initializedToken_ = 0;
  platform::EventToken failedToken_ = 0;
  platform::RoutineHandle loading_;
  bool firstEnable_ = true;
  bool firstAttemptPending_ = false;  // the first initialisation has not answered yet
  int musicPreloaded_ = 0;
  std::string defaultFailureText_;  // the reason line as built, taken at the first failure
};
