#pragma once
// `wardkeep clock`: asks every time server of the content settings at once, as the game's clock
// would, and prints the first good answer. `scripts/play` uses it to decide whether the game can
// start with the synced clock or must be told --offline.
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace wardkeep {

// Sends a request to each address (all at once, each limited to `timeoutSeconds`) and prints
// "Time from <address>: YYYY-MM-DD HH:MM:SS UTC" for the first that answers with a readable "date"
// header; returns 0 then. Otherwise prints what each address did and returns 1.
int RunClockCheck(std::ostream& out, std::ostream& err, const std::vector<std::string>& addresses,
                  double timeoutSeconds);

// Registers the subcommand `clock` (options --timeout SECONDS, default 3); stores its exit code.
void AddClockCommand(CLI::App& app, int& exitCode);

}  // namespace wardkeep
