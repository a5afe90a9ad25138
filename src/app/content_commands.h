#pragma once
// The content tools of the `wardkeep` program: the content check and the levels sheet. Both read
// the shipped content from the game data root and run without a window; they never open the
// player's data folder or preference file.
#include <filesystem>
#include <iosfwd>

namespace CLI {
class App;
}

namespace wardkeep {

// Loads the content and runs the level data check over its worlds. Prints every problem (load
// errors first, then the check's) one per line and a count, or "No errors found". Returns 0 when
// clean, 1 otherwise.
int RunCheckContent(std::ostream& out, std::ostream& err);
int RunCheckContent(std::ostream& out, std::ostream& err, const std::filesystem::path& contentDir);

// Prints the levels sheet: a header row, then one line per level of every world in play order.
// Content that does not load prints its errors to `err`, no sheet, and returns 1.
int RunLevelsCsv(std::ostream& out, std::ostream& err);
int RunLevelsCsv(std::ostream& out, std::ostream& err, const std::filesystem::path& contentDir);

// Registers the subcommands `check-content`, `levels-csv` and `sounds` (sound_commands.h; each
// runs and stores its exit code in `exitCode`) and the developer option `--analytics-log FILE`
// (every analytics event as one JSON line; a file that cannot be opened fails the parse with a
// message naming it).
void AddContentCommands(CLI::App& app, int& exitCode);

}  // namespace wardkeep
