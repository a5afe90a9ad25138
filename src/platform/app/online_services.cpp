/*
 * Simulates an asynchronous start-up as a small state machine held in file-level statics.
 * InitializeAsync moves it to Initializing and notes the frame; a hook in the Input phase then
 * calls Complete, which ends the attempt in a later frame. Whether it succeeds depends on
 * g_failure being empty at that moment, not when the attempt began. The statics have no locking,
 * so every call belongs on one thread.
 */
#include "platform/app/online_services.h"

#include <cstdint>
#include <utility>

#include "platform/app/application.h"
#include "platform/core/time.h"

namespace platform {
namespace {

OnlineServices::State g_state = OnlineServices::State::Uninitialized;
std::string g_lastError;
std::string g_failure;
bool g_attemptFinished = false;
bool g_dataCollection = false;
int64_t g_startedFrame = 0;  // the frame InitializeAsync ran in (or the last one, between frames)
bool g_hookAdded = false;

void Complete() {
  // An attempt that starts while frameCount is 7 is passed over until the count reads 8 or more.
  if (g_state != OnlineServices::State::Initializing || Time::frameCount <= g_startedFrame) return;
  g_attemptFinished = true;
  if (g_failure.empty()) {
    g_state = OnlineServices::State::Initialized;
    g_lastError.clear();
    OnlineServices::initialized.Invoke();
    return;
  }
  // The state is settled before the event is raised, so a listener that calls InitializeAsync
  // starts a new attempt instead of being ignored.
  g_state = OnlineServices::State::Uninitialized;
  g_lastError = g_failure;
  // A copy: a listener may retry, reset or change the failure while the event is raised.
  const std::string error = g_lastError;
  OnlineServices::initializationFailed.Invoke(error);
}

void EnsureHook() {
  // Phase hooks outlive Application::Initialize / Shutdown, so one registration serves every run.
  if (g_hookAdded) return;
  g_hookAdded = true;
  Application::AddPhaseHook(Application::Phase::Input, [] { Complete(); });
}

}  // namespace

Event<> OnlineServices::initialized;
Event<const std::string&> OnlineServices::initializationFailed;

OnlineServices::State OnlineServices::state() { return g_state; }
const std::string& OnlineServices::lastError() { return g_lastError; }
bool OnlineServices::attemptFinished() { return g_attemptFinished; }

void OnlineServices::InitializeAsync() {
  if (g_state != State::Uninitialized) return;
  EnsureHook();
  g_state = State::Initializing;
  g_attemptFinished = false;
  g_startedFrame = Time::frameCount;
}

void OnlineServices::SetFailure(std::string error) { g_failure = std::move(error); }

void OnlineServices::StartDataCollection() { g_dataCollection = true; }
bool OnlineServices::dataCollectionStarted() { return g_dataCollection; }

// Leaves g_hookAdded set: the hook is still registered, and clearing the flag would add it twice.
void OnlineServices::Reset() {
  g_state = State::Uninitialized;
  g_lastError.clear();
  g_failure.clear();
  g_attemptFinished = false;
  g_dataCollection = false;
  g_startedFrame = 0;
  initialized.Clear();
  initializationFailed.Clear();
}

}  // namespace platform
