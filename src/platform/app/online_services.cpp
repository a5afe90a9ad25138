// STUB: replaced by the online-services stand-in.
#include "platform/app/online_services.h"

namespace platform {
namespace {
OnlineServices::State gState = OnlineServices::State::Uninitialized;
std::string gError;
}  // namespace
Event<> OnlineServices::initialized;
Event<const std::string&> OnlineServices::initializationFailed;
OnlineServices::State OnlineServices::state() { return gState; }
const std::string& OnlineServices::lastError() { return gError; }
bool OnlineServices::attemptFinished() { return gState == State::Initialized; }
void OnlineServices::InitializeAsync() {
  gState = State::Initialized;
  initialized.Invoke();
}
void OnlineServices::SetFailure(std::string) {}
void OnlineServices::StartDataCollection() {}
bool OnlineServices::dataCollectionStarted() { return false; }
void OnlineServices::Reset() { gState = State::Uninitialized; }
}  // namespace platform
