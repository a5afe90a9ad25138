/*
 * Holds one process-wide root path and joins relative paths onto it; reads and SetRoot share the
 * same function-local static.
 */
#include "platform/core/assets.h"

#include <cstdlib>

namespace platform {
namespace {

std::filesystem::path& RootRef() {
  static std::filesystem::path root = [] {
    // Read once, on first use; an empty value counts as unset.
    if (const char* env = std::getenv("WARDKEEP_DATA_ROOT"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(WARDKEEP_SOURCE_ROOT);
  }();
  return root;
}

}  // namespace

const std::filesystem::path& Assets::Root() { return RootRef(); }
void Assets::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }
std::filesystem::path Assets::Path(std::string_view relative) { return RootRef() / std::filesystem::path(relative); }

}  // namespace platform
