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
#include "support/test_world.h"

namespace storage_test {

namespace fs = std::filesystem;

using TempFolder = wktest::TempDir;
using LogCapture = wktest::LogCapture;
using ChildResult = wktest::ChildResult;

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

// Runs the prefs_child helper with the given arguments and collects its standard output.
inline ChildResult RunPrefsChild(const std::vector<std::string>& args) { return wktest::RunChild(PREFS_CHILD_EXE, args); }

}  // namespace storage_test
