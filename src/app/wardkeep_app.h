#pragma once
// The `wardkeep` program: parses the command line and runs the game or one of its commands.

namespace wardkeep {

// Returns the process exit code.
int RunMain(int argc, char** argv);

}  // namespace wardkeep
