/*
 * Checks the number of parameters given to a console command, runs its action and turns every
 * failure into a coloured error in the log. ExecuteCommand returns nothing, so the log is the only
 * place where a caller can learn that a command was refused or failed.
 */
#include "devtools/console/command.h"

#include <exception>
#include <utility>

#include "devtools/console/console.h"
#include "platform/core/debug.h"

namespace Velmo {
namespace {
constexpr const char* kFallbackErrorColor = "#FF5555";

// Looked up at each error, so a changed console colour applies at once; the fallback serves
// commands run while no console exists.
std::string ErrorColor() { return Console::instance ? Console::instance->errorColor : kFallbackErrorColor; }
}  // namespace

Command::Command(std::string trigger_, int minParameters_, int maxParameters_, Action action_)
    : trigger(std::move(trigger_)),
      minParameters(minParameters_),
      maxParameters(maxParameters_),
      action(std::move(action_)) {}

std::string Command::CountError(const std::string& errorColor) const {
  if (minParameters == maxParameters) {
    // One or none reads "parameter"; the plural starts at two.
    const char* plural = minParameters >= 2 ? "s" : "";
    return "<color=" + errorColor + ">ERROR: " + trigger + " requires exactly " + std::to_string(minParameters) +
           " parameter" + plural + "</color>";
  }
  return "<color=" + errorColor + ">ERROR: " + trigger + " requires between " + std::to_string(minParameters) +
         " and " + std::to_string(maxParameters) + " parameters</color>";
}

void Command::ExecuteCommand(const std::vector<std::string>& parameters) const {
  const int count = static_cast<int>(parameters.size());
  // Both bounds are included: with 1 and 3, counts 1, 2 and 3 run.
  if (count < minParameters || count > maxParameters) {
    platform::Debug::LogError(CountError(ErrorColor()));
    return;
  }
  // Calling an empty std::function would throw std::bad_function_call and be logged below as a
  // failure; a command without an action does nothing instead.
  if (!action) return;
  // A command is developer code run from a text box: its failure is reported, never fatal.
  try {
    action(parameters);
  } catch (const std::exception& e) {
    platform::Debug::LogError("<color=" + ErrorColor() + ">ERROR: " + trigger + " failed: " + e.what() + "</color>");
  } catch (...) {
    platform::Debug::LogError("<color=" + ErrorColor() + ">ERROR: " + trigger + " failed</color>");
  }
}

}  // namespace Velmo
