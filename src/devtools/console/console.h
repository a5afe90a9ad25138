#pragma once
// Velmo::Console: the developer console, window 0 of the debug panel. It captures every log
// message of the game (from any thread; rows are made on the main thread) into striped rows with
// type icons and source locations, filters logs / warnings / errors, shows a row's trace in an
// overlay and runs typed commands ("ls", "sum", "ggv" built in).
#include <string>
#include <vector>

#include "toolkit/cached_references.h"

namespace platform {
class InputField;
}

namespace Velmo {

class Console : public com::Velmo::Tools::CachedReferences {
 public:
  static inline Console* instance = nullptr;

  std::string highlightColor = "#FFB347";
  std::string errorColor = "#FF5555";

  // Called by the debug panel when it is made.
  void Initialize();
  // The command line's submit: splits the input at spaces, clears it, runs the command.
  void SendCommand(platform::InputField& inputField);
  // The same for a text (tests and tools).
  void SendCommand(const std::string& input);
};

}  // namespace Velmo
