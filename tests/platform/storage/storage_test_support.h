#pragma once
// Helpers shared by the storage tests: a fresh folder per test, log capture, a child process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/debug.h"

namespace storage_test {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("wardkeep-") + (info ? info->name() : "test") + "-" + std::to_string(::getpid()) +
                       "-" + std::to_string(counter++);
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Records every log message while alive, and keeps expected errors off stderr.
class LogCapture {
 public:
  LogCapture() : stderrWas_(platform::Debug::StderrEnabled()) {
    platform::Debug::SetStderrEnabled(false);
    token_ = platform::Debug::AddListener([this](const platform::LogMessage& m) {
      std::lock_guard lock(mutex_);
      messages_.push_back(m);
    });
  }
  ~LogCapture() {
    platform::Debug::RemoveListener(token_);
    platform::Debug::SetStderrEnabled(stderrWas_);
  }
  std::vector<std::string> Errors() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& m : messages_)
      if (m.type == platform::LogType::Error) out.push_back(m.message);
    return out;
  }
  bool AnyErrorContains(const std::string& a, const std::string& b = "") const {
    for (const auto& e : Errors())
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
  }

 private:
  bool stderrWas_;
  int token_;
  mutable std::mutex mutex_;
  std::vector<platform::LogMessage> messages_;
};

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, if any
  std::string output;
};

inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the prefs_child helper with the given arguments and collects its standard output.
inline ChildResult RunPrefsChild(const std::vector<std::string>& args) {
  // exec: the shell becomes the child, so its exit status or signal is what pclose reports.
  std::string command = "exec " + ShellQuote(PREFS_CHILD_EXE);
  for (const auto& a : args) command += " " + ShellQuote(a);
  ChildResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace storage_test
