#pragma once
// Assets: where the read-only game data lives (assets/ for sprites, sounds and fonts; content/ for
// the authored JSON). The default root is the source tree the program was built from; the
// environment variable WARDKEEP_DATA_ROOT or SetRoot (tests, installed builds) overrides it.
#include <filesystem>
#include <string_view>

namespace platform {

class Assets {
 public:
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);
  // Root() / relative, e.g. Path("assets/sprites/castle.svg").
  static std::filesystem::path Path(std::string_view relative);
};

}  // namespace platform
