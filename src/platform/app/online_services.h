#pragma once
// OnlineServices: the online-services layer that the analytics service needs. This build has no
// remote backend: initialisation completes (or fails, when a failure is set for tests and fault
// drills) at the start of the next frame, on the main thread, with the same notices a remote
// service would give.
#include <string>

#include "platform/core/event.h"

namespace platform {

class OnlineServices {
 public:
  enum class State { Uninitialized, Initializing, Initialized };

  static State state();
  // The error of the last initialisation that failed; empty when the last one succeeded or none
  // has ended.
  static const std::string& lastError();
  // True once an initialisation has ended (either way) since the last InitializeAsync.
  static bool attemptFinished();

  // Starts an initialisation unless one is running or the services are initialised. On success
  // the state becomes Initialized and `initialized` is raised; on failure it goes back to
  // Uninitialized and `initializationFailed` is raised with the error.
  static void InitializeAsync();

  // The next initialisations fail with `error`; empty: they succeed.
  static void SetFailure(std::string error);

  // Starts the analytics service's data collection (recorded; the sink decides what is kept).
  static void StartDataCollection();
  static bool dataCollectionStarted();

  static Event<> initialized;
  static Event<const std::string&> initializationFailed;

  // Back to Uninitialized with no failure set and no listeners (Application::Initialize).
  static void Reset();
};

}  // namespace platform
