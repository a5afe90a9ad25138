/*
 * Runs the loading screen: it brings up the online services, loads the menu scene in the
 * background, waits for the clock and then lets the scene take over. The first enable subscribes
 * to the service notices and starts initialisation; success leads through StartLoading to the
 * routine _DelayedStart. A failure of the services, the scene or the clock ends in ShowFailure,
 * and OnRetryButton starts again from whichever stage is still needed.
 */
#include "screens/initializer.h"

#include <array>

#include "platform/app/online_services.h"
#include "platform/audio/audio.h"
#include "platform/core/debug.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/world_time_api.h"
#include "toolkit/velmo_utilities.h"

using platform::Debug;
using platform::OnlineServices;

namespace {

// Loaded while the bar's first phase runs, so that their first play later does not hitch.
constexpr std::array<const char*, 4> kMusic = {"music_menu", "music_world1", "music_world2", "music_boss"};

}  // namespace

WorldTimeAPI* Initializer::EnsureClock() {
  if (WorldTimeAPI* clock = WorldTimeAPI::Instance()) return clock;
  return platform::GameObject::Create("WorldTimeAPI")->AddComponent<WorldTimeAPI>();
}

void Initializer::Awake() {
  platform::Tweens::Reserve(kTweenCapacity);
  if (failedWindow) failedWindow->SetActive(false);
}

void Initializer::OnEnable() {
  // Later enables do nothing: the subscriptions last until OnDestroy, and a second pass would add
  // another pair and initialise again.
  if (!firstEnable_) return;
  firstEnable_ = false;
  SetBar(0);
  initializedToken_ = OnlineServices::initialized.Subscribe([this] { OnServicesInitialized(); });
  failedToken_ = OnlineServices::initializationFailed.Subscribe([this](const std::string& e) { OnServicesFailed(e); });
  if (OnlineServices::state() == OnlineServices::State::Initialized) {
    // A second loading scene in one run: the services will not announce themselves again.
    if (!OnlineServices::dataCollectionStarted()) OnlineServices::StartDataCollection();
    StartLoading();
    return;
  }
  // Set before the call, so a notice that arrives during InitializeAsync already counts as the
  // first attempt's.
  firstAttemptPending_ = true;
  OnlineServices::InitializeAsync();
}

void Initializer::OnDestroy() {
  OnlineServices::initialized.Unsubscribe(initializedToken_);
  OnlineServices::initializationFailed.Unsubscribe(failedToken_);
  initializedToken_ = failedToken_ = 0;
}

void Initializer::OnServicesInitialized() {
  const bool first = firstAttemptPending_;
  firstAttemptPending_ = false;
  StartLoading();
  // Only the first attempt starts data collection; a retried initialisation does not.
  if (first) OnlineServices::StartDataCollection();
}

void Initializer::OnServicesFailed(const std::string& error) {
  firstAttemptPending_ = false;
  Debug::LogWarning("Online services failed to initialise: " + error);
  // A load left running could still activate the menu behind the failure window.
  StopRoutine(loading_);
  ShowFailure();
}

void Initializer::StartLoading() {
  SetBar(0.1f);
  if (!gameObject()->activeInHierarchy()) return;
  // Only one loading routine may run, since two would both drive the bar and share sceneLoad.
  StopRoutine(loading_);
  loading_ = StartRoutine(_DelayedStart());
}

void Initializer::OnRetryButton() {
  if (failedWindow) failedWindow->SetActive(false);
  if (OnlineServices::state() == OnlineServices::State::Initialized) {
    Debug::Log("Online services already initialised: retrying the load");
    // The clock attempt starts before the load, because _DelayedStart waits for its outcome and
    // fails without a loaded time.
    RetryClock();
    StartLoading();
  } else {
    Debug::Log("Online services not initialised: retrying their initialisation");
    RetryClock();
    // Its notices arrive through the handlers subscribed at the first enable: initialised starts
    // the load, failed shows the window again.
    OnlineServices::InitializeAsync();
  }
}

void Initializer::RetryClock() {
  WorldTimeAPI* clock = WorldTimeAPI::Instance();
  if (!clock) {
    Debug::LogError("Loading: no trusted clock (WorldTimeAPI); making a new one");
    EnsureClock();  // its first enable starts an attempt
    return;
  }
  // A clock that already has the time is left alone, so a retry after a service or scene failure
  // does not ask for it again.
  if (!clock->IsTimeLoaded) clock->TryGetTime();
}

platform::Routine Initializer::_DelayedStart() {
  using namespace platform;
  // A load kept from an earlier attempt is used again, so a retry after a clock failure does not
  // load the scene twice. Activation is held back so that the menu cannot appear before the clock
  // has been checked.
  if (!sceneLoad) {
    sceneLoad = SceneManager::LoadSceneAsync(kMenuScene);
    sceneLoad->allowSceneActivation = false;
  }

  // The full two seconds even when the load is instant.
  const float timeToWait = kTimeToWait;
  float timePassed = 0;
  while (timePassed < timeToWait) {
    timePassed += Time::deltaTime;
    // This phase covers 0.1 to 0.5 of the bar: halfway through the wait it shows 0.1 + 0.4 * 0.5 =
    // 0.3.
    SetBar(0.1f + 0.4f * Mathf::Clamp01(timePassed / timeToWait));
    PreloadNextMusic();
    co_await NextFrame{};
  }

  SetBar(0.5f);
  // Progress of 0.9 counts as loaded, as the rest comes with the activation that is still held
  // back.
  while (sceneLoad->progress < 0.9f) {
    if (sceneLoad->isDone) {
      // The load ended without getting there (the scene is not registered; already logged): a
      // retry starts a new one.
      Debug::LogError(std::string("Loading: \"") + kMenuScene + "\" could not be loaded");
      sceneLoad.reset();
      ShowFailure();
      co_return;
    }
    // A progress of 0.45 is half of 0.9 and puts the bar at 0.65, halfway between 0.5 and 0.8.
    SetBar(com::Velmo::Tools::VelmoUtilities::Map(sceneLoad->progress, 0, 0.9f, 0.5f, 0.8f));
    co_await NextFrame{};
  }

  // A missing clock also ends the wait, which would otherwise never finish; the check below turns
  // it into a failure.
  co_await Until{[] {
    const WorldTimeAPI* clock = WorldTimeAPI::Instance();
    return !clock || clock->IsTryFinished;
  }};

  SetBar(0.8f);
  const WorldTimeAPI* clock = WorldTimeAPI::Instance();
  if (!clock) {
    Debug::LogError("Loading: no trusted clock (WorldTimeAPI) to wait for");
    ShowFailure();
    co_return;
  }
  if (!clock->IsTimeLoaded) {
    ShowFailure(clock->FailureForPlayer());
    co_return;
  }
  SetBar(0.9f);
  SetBar(1.0f);
  sceneLoad->allowSceneActivation = true;
}

void Initializer::SetBar(float value) {
  if (loadingBar) loadingBar->SetFillAmount(value);
}

void Initializer::ShowFailure(const std::string& reason) {
  SetBar(0);
  if (failureText) {
    // The label's own text is saved before it is first overwritten, so a later failure without a
    // reason shows that text and not the previous reason.
    if (defaultFailureText_.empty()) defaultFailureText_ = failureText->text;
    failureText->SetText(reason.empty() ? defaultFailureText_ : reason + "\nCheck your connection and try again.");
  }
  if (failedWindow) failedWindow->SetActive(true);
}

// Loads one track per call, which spreads the cost over several frames. The index is kept in the
// object, so a restarted load goes on with the next track instead of repeating the earlier ones.
void Initializer::PreloadNextMusic() {
  if (musicPreloaded_ >= static_cast<int>(kMusic.size())) return;
  platform::AudioClip::Load(kMusic[static_cast<size_t>(musicPreloaded_++)]);
}
