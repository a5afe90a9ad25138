#pragma once
// TimeManager: pause by named reasons. Play runs only while no reason is held. The reason list
// is process-wide and outlives scenes; the live TimeManager rewrites the engine's time scale every
// frame (0 while paused, else normalTimescale), so a change takes effect at its next Update and
// OnPause / OnUnpause fire once per change of state.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace com::Velmo::Tools {

class TimeManager : public platform::Behaviour {
 public:
  // The live instance, looked up in the loaded scenes (inactive objects included) on first use.
  static TimeManager* Instance();

  static bool Paused() { return !reasonsForPause.empty(); }
  // A second copy of the same text is a second hold.
  static void AddReasonForPause(const std::string& reason);
  // Removes the first equal text; nothing if it is not held.
  static void RemoveReasonForPause(const std::string& reason);
  static void RemoveAllReasonsForPause();
  static std::string GetReasonForPause();
  static std::vector<std::string> GetReasonsForPause() { return reasonsForPause; }
  static bool HasReasonForPause(const std::string& reason);

  static inline platform::Event<> OnPause;
  static inline platform::Event<> OnUnpause;

  float normalTimescale = 1.0f;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline std::vector<std::string> reasonsForPause;
};

}  // namespace com::Velmo::Tools
