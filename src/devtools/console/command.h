#pragma once
// Velmo::Command: one console command. A trigger (lower case) and the range of parameter counts
// it accepts; a wrong count logs the usage error instead of running the action.
#include <functional>
#include <string>
#include <vector>

namespace Velmo {

class Command {
 public:
  using Action = std::function<void(const std::vector<std::string>&)>;

  std::string trigger;
  int minParameters = 0;
  int maxParameters = 0;
  Action action;

  Command(std::string trigger, int minParameters, int maxParameters, Action action);

  // Runs the action when the count lies within [minParameters, maxParameters], else logs why not.
  // An action that throws is logged as a failed command; nothing escapes to the caller.
  void ExecuteCommand(const std::vector<std::string>& parameters) const;

  // The usage error for a wrong count, in `errorColor`.
  std::string CountError(const std::string& errorColor) const;
};

}  // namespace Velmo
