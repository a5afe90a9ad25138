/*
 * Puts a forwarding layer over SQLite's default file layer that can answer database writes with a
 * chosen result code, and holds the fault that file writers ask about step by step. ShimOpen sets
 * up each file, after which every call on it passes through Real to the base file. The store fault
 * is a single atomic code read at each write, while the file fault is several values that must
 * change together under g_mutex. Install has to run before a connection opens, since StoreVfsName
 * gives out the layer's name only after registration succeeded.
 */
#include "platform/storage/storage_faults.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace platform {
namespace {

constexpr const char* kVfsName = "wardkeep-faults";

// Guards the file fault and the installation state. The shims read g_base without it, which works
// because SQLite can reach them only after Install has set g_base and registered the layer.
std::mutex g_mutex;
int g_fileErr = 0;
StorageFaults::Step g_fileStep = StorageFaults::Step::Write;
std::string g_filePathPart;

std::atomic<int> g_storeCode{SQLITE_OK};
// SQLite keeps the pointer it is given at registration, so this object must live as long as the
// process.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;
bool g_installed = false;

// ---- the forwarding file layer ----
// Each file is the layer's header followed by the base layer's own file object; the method table
// is copied per file so that its version matches the base file's.

struct ShimFile {
  // Must stay the first member: SQLite hands back a pointer to this header, and Real casts it to
  // the whole ShimFile.
  sqlite3_file header;
  sqlite3_io_methods methods;
  // Points just behind this struct, into the same block that SQLite allocated, so it is never
  // freed on its own.
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int ShimClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int ShimRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}
int ShimWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  // Tested before forwarding, so a failing write leaves the file untouched. The code is loaded
  // once, so the value tested is the value returned even if another thread changes it.
  if (int code = g_storeCode.load(std::memory_order_relaxed); code != SQLITE_OK) return code;
  return Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
}
int ShimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  // Truncation changes the file as well, so it fails with the same code as a write.
  if (int code = g_storeCode.load(std::memory_order_relaxed); code != SQLITE_OK) return code;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
// From here on calls are forwarded even while a fault is armed, so SQLite can still take and
// release its locks during a failure.
int ShimSync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int ShimFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int ShimLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int ShimUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int ShimCheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int ShimFileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int ShimSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int ShimDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShimShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShimShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int ShimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int ShimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

int ShimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // Stays null until the method table is complete, so a failed open leaves nothing for SQLite to
  // close.
  shim->header.pMethods = nullptr;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Zeroed so that pMethods reads as null below if the base open fails before setting it.
  std::memset(shim->real, 0, static_cast<size_t>(g_base->szOsFile));
  const int rc = g_base->xOpen(g_base, name, shim->real, flags, outFlags);
  const sqlite3_io_methods* base = shim->real->pMethods;
  // SQLite calls xClose whenever pMethods is set, even after a failed open.
  if (!base) return rc;
  sqlite3_io_methods& m = shim->methods;
  m = sqlite3_io_methods{};
  // SQLite decides by version which methods it may call, so claiming more than the base file
  // offers would lead it to null entries.
  m.iVersion = base->iVersion;
  m.xClose = ShimClose;
  m.xRead = ShimRead;
  m.xWrite = ShimWrite;
  m.xTruncate = ShimTruncate;
  m.xSync = ShimSync;
  m.xFileSize = ShimFileSize;
  m.xLock = ShimLock;
  m.xUnlock = ShimUnlock;
  m.xCheckReservedLock = ShimCheckReservedLock;
  m.xFileControl = ShimFileControl;
  m.xSectorSize = ShimSectorSize;
  m.xDeviceCharacteristics = ShimDeviceCharacteristics;
  if (base->iVersion >= 2) {
    m.xShmMap = ShimShmMap;
    m.xShmLock = ShimShmLock;
    m.xShmBarrier = ShimShmBarrier;
    m.xShmUnmap = ShimShmUnmap;
  }
  if (base->iVersion >= 3) {
    m.xFetch = ShimFetch;
    m.xUnfetch = ShimUnfetch;
  }
  // The table sits inside the file object, so the pointer stays valid exactly as long as the file.
  shim->header.pMethods = &m;
  return rc;
}

// The layer-level calls pass g_base rather than the pointer received, because the base functions
// expect their own layer object.
int ShimDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int ShimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_base->xAccess(g_base, name, flags, out);
}
int ShimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_base->xFullPathname(g_base, name, size, out);
}
void* ShimDlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void ShimDlError(sqlite3_vfs*, int size, char* out) { g_base->xDlError(g_base, size, out); }
void (*ShimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_base->xDlSym(g_base, handle, symbol);
}
void ShimDlClose(sqlite3_vfs*, void* handle) { g_base->xDlClose(g_base, handle); }
int ShimRandomness(sqlite3_vfs*, int size, char* out) { return g_base->xRandomness(g_base, size, out); }
int ShimSleep(sqlite3_vfs*, int micros) { return g_base->xSleep(g_base, micros); }
int ShimCurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int ShimGetLastError(sqlite3_vfs*, int size, char* out) { return g_base->xGetLastError(g_base, size, out); }
int ShimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }

}  // namespace

// Replaces any earlier file fault; an `err` of 0 disarms. The relaxed flag is only a quick filter,
// as ArmedFileWriteError reads the real values under the lock.
void StorageFaults::FailFileWrites(int err, Step step, const std::string& pathPart) {
  std::lock_guard lock(g_mutex);
  g_fileErr = err;
  g_fileStep = step;
  g_filePathPart = pathPart;
  fileArmed_.store(err != 0, std::memory_order_relaxed);
}

// Files already open through the layer are affected from their next write or truncation.
void StorageFaults::FailStoreWrites(int sqliteCode) { g_storeCode.store(sqliteCode, std::memory_order_relaxed); }

void StorageFaults::Clear() {
  FailFileWrites(0);
  FailStoreWrites(SQLITE_OK);
}

int StorageFaults::ArmedFileWriteError(const std::string& path, Step step) {
  std::lock_guard lock(g_mutex);
  // The error is checked again because the fault may have been cleared after the caller saw the
  // flag. With a fault at Rename for "save", "data/save.json" gets 0 at Open and the error at
  // Rename.
  if (g_fileErr == 0 || step != g_fileStep) return 0;
  return path.find(g_filePathPart) != std::string::npos ? g_fileErr : 0;
}

// When no base layer is found or registration fails, g_installed stays false and a later call
// tries again.
void StorageFaults::Install() {
  std::lock_guard lock(g_mutex);
  if (g_installed) return;
  sqlite3_initialize();
  g_base = sqlite3_vfs_find(nullptr);
  if (!g_base) return;
  g_vfs = sqlite3_vfs{};
  // Version 2: the system-call overrides of version 3 are a base-layer test hook, not needed here.
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes per file, which must hold the ShimFile and the base object
  // ShimOpen places behind it.
  g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_base->szOsFile;
  g_vfs.mxPathname = g_base->mxPathname;
  g_vfs.zName = kVfsName;
  g_vfs.xOpen = ShimOpen;
  g_vfs.xDelete = ShimDelete;
  g_vfs.xAccess = ShimAccess;
  g_vfs.xFullPathname = ShimFullPathname;
  g_vfs.xDlOpen = ShimDlOpen;
  g_vfs.xDlError = ShimDlError;
  g_vfs.xDlSym = ShimDlSym;
  g_vfs.xDlClose = ShimDlClose;
  g_vfs.xRandomness = ShimRandomness;
  g_vfs.xSleep = ShimSleep;
  g_vfs.xCurrentTime = ShimCurrentTime;
  g_vfs.xGetLastError = ShimGetLastError;
  // The field exists only from version 2 and may be null there; with null here SQLite falls back
  // to xCurrentTime.
  g_vfs.xCurrentTimeInt64 = g_base->iVersion >= 2 && g_base->xCurrentTimeInt64 ? ShimCurrentTimeInt64 : nullptr;
  // The 0 keeps the default layer as it is, so only connections that ask for this name are
  // affected.
  if (sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK) g_installed = true;
}

const char* StorageFaults::StoreVfsName() {
  std::lock_guard lock(g_mutex);
  return g_installed ? kVfsName : nullptr;
}

}  // namespace platform
