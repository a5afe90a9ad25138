#pragma once
// The test world: a headless application with an in-memory preference store, a temporary data
// folder and a seeded generator, stepped with a fixed frame step (1/90 s unless a test says
// otherwise). A test builds the few objects it needs, steps frames and reads their state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/math.h"

namespace wktest {

class TestWorld {
 public:
  explicit TestWorld(uint32_t seed = 12345, double step = 1.0 / 90.0);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  // Whole frames of `step` until at least `seconds` of real time have passed.
  void Step(double seconds);
  void StepFrames(int frames);
  void StepFrame() { StepFrames(1); }
  // A finger's tap at `at` (screen pixels): down, a frame, up, a frame.
  void Tap(platform::Vector2 at);

  double step;
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
};

// Collects every log message while alive and keeps the expected ones off stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<platform::LogMessage> messages;
  bool Contains(const std::string& text, platform::LogType type) const;
  bool ContainsError(const std::string& text) const { return Contains(text, platform::LogType::Error); }
  size_t Count(platform::LogType type) const;
  std::vector<std::string> Errors() const;
  // An error holding both texts.
  bool AnyErrorContains(const std::string& a, const std::string& b = "") const;

 private:
  int token_;
  bool stderrWas_;
};

// Base fixture: a fresh world per test.
class WorldTest : public ::testing::Test {
 protected:
  TestWorld world;
};

// Runs a program with arguments (each quoted for the shell) and collects its standard output
// (and standard error when `withStderr`).
struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, if any
  std::string output;
};
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, bool withStderr = false);

// A fresh empty folder under the system temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace wktest
