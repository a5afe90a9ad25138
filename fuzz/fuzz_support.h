#pragma once
// What every fuzzer shares: a quiet log, one scratch folder per process (removed at exit) and the
// input as text. Header-only: each fuzzer is one source file plus this.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/debug.h"

namespace fuzz {

// Bad input is logged by design; thousands of lines per second would drown the fuzzer's own output.
inline void QuietLog() { platform::Debug::SetStderrEnabled(false); }

// A fresh folder for this process, made on first use and removed when the process exits
// normally. In memory (/dev/shm) where there is one: the store syncs every save, which on a disk
// would cost most of each run.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "wardkeep-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();  // no scratch space: nothing can be fuzzed
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Empties `dir` (made if missing), so that no file of one input is seen by the next.
inline void EmptyDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Stops the run the way a sanitizer does, for a broken property (not just a crash).
#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

}  // namespace fuzz
