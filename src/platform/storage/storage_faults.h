#pragma once
// StorageFaults: a testing seam. It makes the real write paths fail the way a full disk or a
// read-only file does, so a test can show what the game does then. Nothing in the game arms it.
//
// Files::WriteAllText asks FileWriteError at each step; disarmed, that is one relaxed atomic load.
// The preference store opens through a forwarding SQLite file layer only once Install has been
// called (tests); otherwise it uses SQLite's own layer directly and the seam is not in the path.
#include <atomic>
#include <string>

namespace platform {

class StorageFaults {
 public:
  // The steps of an atomic write (Files::WriteAllText) a fault can hit.
  enum class Step { Open, Write, Flush, Rename };

  // From now on, writing a path that contains `pathPart` ("" = every path) fails at `step` with
  // the error number `err` (ENOSPC: disk full; EACCES: permission denied), as the system would.
  static void FailFileWrites(int err, Step step = Step::Write, const std::string& pathPart = "");
  // From now on, every write to the preference store's SQLite files fails with `sqliteCode`
  // (SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR_WRITE, ...). Needs Install before the store opened.
  static void FailStoreWrites(int sqliteCode);
  // Ends every fault: writes go through again.
  static void Clear();

  // Registers the forwarding SQLite file layer (idempotent). Store connections opened after this
  // go through it.
  static void Install();
  // The layer's name once installed, else nullptr (SQLite's default layer).
  static const char* StoreVfsName();

  // The errno that `step` of writing `path` must fail with, or 0.
  static int FileWriteError(const std::string& path, Step step) {
    return fileArmed_.load(std::memory_order_relaxed) ? ArmedFileWriteError(path, step) : 0;
  }

 private:
  static int ArmedFileWriteError(const std::string& path, Step step);
  static inline std::atomic<bool> fileArmed_{false};
};

}  // namespace platform
