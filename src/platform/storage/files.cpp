#include "platform/storage/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/core/debug.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

std::mutex g_folderMutex;
std::string g_setFolder;
std::string _ResolvedFolder;  // cache of Path(); cleared by Set
std::atomic<unsigned> g_tempCounter{0};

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

bool WriteFully(int fd, const std::string& text) {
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
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "Could not write " + path + ": " + ErrnoText(errno));
  auto abandon = [&](const char* step) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, "Could not write " + path + " (" + step + "): " + ErrnoText(err));
  };
  if (!WriteFully(fd, text)) return abandon("write");
  if (::fsync(fd) != 0) return abandon("flush");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("close");
  if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("rename");
  SyncFolder(folder);
  return true;
}

bool Files::Exists(const std::string& path) {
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
