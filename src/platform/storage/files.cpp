#include "platform/storage/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/debug.h"
#include "platform/core/time.h"
#include "platform/storage/storage_faults.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_folderMutex;
std::string g_setFolder;
std::string _ResolvedFolder;  // cache of Path(); cleared by Set
std::atomic<unsigned> g_tempCounter{0};

// Writes kept after a failure: path -> the latest text and the last failure. Made and retried on
// the main thread; reads of a kept path (any thread) answer with its text.
struct KeptWrite {
  std::string text;
  std::string error;
};
std::mutex g_keptMutex;
std::map<std::string, KeptWrite> g_kept;
std::map<std::string, std::string> g_copyElsewhere;  // path -> where its text also survives a close
bool g_retryHookAdded = false;
double g_lastRetry = 0;
constexpr double kRetrySeconds = 1.0;

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::string DefaultFolder() {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return (fs::path(xdg) / "wardkeep").string();
  return (fs::path(HomeFolder()) / ".local" / "share" / "wardkeep").string();
}

// Reports through *error when given, else through the log.
bool Fail(std::string* error, std::string message) {
  if (error)
    *error = std::move(message);
  else
    Debug::LogError(message);
  return false;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// A fault armed by a test: the step fails with its errno set, as the system call would.
bool Injected(const std::string& path, StorageFaults::Step step) {
  int err = StorageFaults::FileWriteError(path, step);
  if (err == 0) return false;
  errno = err;
  return true;
}

bool WriteFully(int fd, const std::string& text, const std::string& path) {
  if (Injected(path, StorageFaults::Step::Write)) return false;
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename inside `folder` durable. Failure only weakens durability, so it is not reported.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int OpenTemp(const fs::path& temp, const std::string& path) {
  if (Injected(path, StorageFaults::Step::Open)) return -1;
  return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

// The data folder (or a folder inside it) removed while the game runs is made again, so the next
// write puts what the game holds back on disk. Any other missing folder stays an error.
bool RemadeDataFolder(const fs::path& folder) {
  std::string root;
  {
    std::lock_guard lock(g_folderMutex);
    root = _ResolvedFolder;
  }
  if (root.empty()) return false;
  const fs::path relative = folder.lexically_normal().lexically_relative(fs::path(root).lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return false;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return false;
  fs::create_directories(folder, ec);
  if (ec) {
    Debug::LogError("The data folder " + folder.string() + " is gone and could not be made again: " + ec.message());
    return false;
  }
  Debug::LogWarning("The data folder " + folder.string() + " was removed while the game ran; made it again");
  return true;
}

const char* const kKeptNote = " (the changes are kept in memory and written once it can be)";

void RetryKeptWritesNow(bool logProgress) {
  std::vector<std::string> wrote, failed;  // logged once the lock is released
  {
    std::lock_guard lock(g_keptMutex);
    for (auto it = g_kept.begin(); it != g_kept.end();) {
      std::string error;
      if (Files::WriteAllText(it->first, it->second.text, &error)) {
        wrote.push_back(it->first);
        it = g_kept.erase(it);
        continue;
      }
      if (logProgress && error != it->second.error) failed.push_back(error);
      it->second.error = std::move(error);
      ++it;
    }
  }
  for (const std::string& path : wrote) Debug::Log("Wrote " + path + " after an earlier failure");
  for (const std::string& error : failed) Debug::LogError(error + kKeptNote);
}

std::optional<std::string> KeptText(const std::string& path) {
  std::lock_guard lock(g_keptMutex);
  auto it = g_kept.find(path);
  if (it == g_kept.end()) return std::nullopt;
  return it->second.text;
}

void EnsureRetryHook() {
  // Phase hooks outlive Application::Initialize / Shutdown, so one registration serves every run.
  if (g_retryHookAdded) return;
  g_retryHookAdded = true;
  Application::AddPhaseHook(Application::Phase::EndOfFrame, [] {
    {
      std::lock_guard lock(g_keptMutex);
      if (g_kept.empty()) return;
    }
    const double now = Time::realtimeSinceStartup;
    // A clock that went back (a new run) counts from now.
    if (now >= g_lastRetry && now - g_lastRetry < kRetrySeconds) return;
    g_lastRetry = now;
    RetryKeptWritesNow(true);
  });
}

}  // namespace

void DataFolder::Set(const std::string& path) {
  std::lock_guard lock(g_folderMutex);
  g_setFolder = path;
  _ResolvedFolder.clear();
}

std::string DataFolder::Path() {
  std::lock_guard lock(g_folderMutex);
  if (!_ResolvedFolder.empty()) return _ResolvedFolder;
  std::string folder = g_setFolder.empty() ? DefaultFolder() : g_setFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    // Not cached, so a later call retries; writes into it will report their own errors.
    Debug::LogError("Could not create the data folder " + folder + ": " + (ec ? ec.message() : "not a folder"));
    return folder;
  }
  _ResolvedFolder = folder;
  return folder;
}

std::string DataFolder::File(const std::string& name) {
  size_t start = name.find_first_not_of('/');
  std::string relative = start == std::string::npos ? std::string() : name.substr(start);
  return (fs::path(Path()) / relative).string();
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error) {
  // A write still kept is the newest content: a reload in this run must not go back to the old.
  if (std::optional<std::string> kept = KeptText(path)) return kept;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, "Could not open " + path + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      Fail(error, "Could not read " + path + ": " + ErrnoText(err));
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool Files::WriteAllText(const std::string& path, const std::string& text, std::string* error) {
  const fs::path target(path);
  const fs::path folder = target.parent_path();
  // Hidden, unique per process and call, and in the same folder so the rename cannot cross devices.
  const fs::path temp = folder / ("." + target.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
                                  std::to_string(g_tempCounter++));
  int fd = OpenTemp(temp, path);
  if (fd < 0 && errno == ENOENT && RemadeDataFolder(folder)) fd = OpenTemp(temp, path);
  if (fd < 0) return Fail(error, "Could not write " + path + ": " + ErrnoText(errno));
  auto abandon = [&](const char* step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "Could not write " + path + " (" + step + "): " + ErrnoText(err));
  };
  if (!WriteFully(fd, text, path)) return abandon("write");
  if (Injected(path, StorageFaults::Step::Flush) || ::fsync(fd) != 0) return abandon("flush");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("close");
  if (Injected(path, StorageFaults::Step::Rename) || ::rename(temp.c_str(), target.c_str()) != 0)
    return abandon("rename");
  SyncFolder(folder);
  return true;
}

bool Files::WriteAllTextOrKeep(const std::string& path, const std::string& text) {
  std::string error;
  const bool written = WriteAllText(path, text, &error);
  bool wasKept = false, newFailure = false;
  {
    std::lock_guard lock(g_keptMutex);
    auto kept = g_kept.find(path);
    wasKept = kept != g_kept.end();
    if (written) {
      if (wasKept) g_kept.erase(kept);
    } else {
      newFailure = !wasKept || kept->second.error != error;
      g_kept[path] = {text, error};
    }
  }
  if (written) {
    if (wasKept) Debug::Log("Wrote " + path + " after an earlier failure");
    return true;
  }
  if (newFailure) Debug::LogError(error + kKeptNote);
  EnsureRetryHook();
  return false;
}

bool Files::RetryKeptWrites() {
  RetryKeptWritesNow(true);
  std::lock_guard lock(g_keptMutex);
  return g_kept.empty();
}

bool Files::HasKeptWrite(const std::string& path) {
  std::lock_guard lock(g_keptMutex);
  return g_kept.count(path) != 0;
}

void Files::FinishKeptWrites() {
  RetryKeptWritesNow(false);
  std::map<std::string, KeptWrite> lost;
  std::map<std::string, std::string> copies;
  {
    std::lock_guard lock(g_keptMutex);
    lost.swap(g_kept);
    copies = g_copyElsewhere;
  }
  for (const auto& [path, kept] : lost) {
    auto it = copies.find(path);
    const std::string copy = it == copies.end() ? std::string() : it->second;
    if (copy.empty())
      Debug::LogError(kept.error + "; the game is closing, so the changes to it since its last write are lost");
    else
      Debug::LogWarning(kept.error + "; the game is closing with the file not written: its content is kept in " + copy);
  }
}

void Files::NoteCopyElsewhere(const std::string& path, const std::string& where) {
  std::lock_guard lock(g_keptMutex);
  g_copyElsewhere[path] = where;
}

bool Files::Exists(const std::string& path) {
  if (KeptText(path)) return true;
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::Delete(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) return Fail(error, "Could not delete " + path + ": " + ec.message());
  return true;
}

std::string Files::MoveAside(const std::string& path, std::string* error) {
  std::error_code ec;
  std::string aside = path + ".corrupt";
  for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
    aside = path + ".corrupt." + std::to_string(n);
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    Fail(error, "Could not move " + path + " aside to " + aside + ": " + ErrnoText(errno));
    return {};
  }
  SyncFolder(fs::path(path).parent_path());
  return aside;
}

}  // namespace platform
