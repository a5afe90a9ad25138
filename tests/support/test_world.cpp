/*
 * Sets up and tears down the process-wide state a test runs against, and gives tests log capture,
 * child processes and temporary folders. TestWorld works through static platform calls, so two
 * worlds alive at once would share the same application, store and data folder. LogCapture gathers
 * messages through a listener, and its queries read them under one mutex. RunChild goes through a
 * shell and turns the wait status into an exit code or a signal.
 */
#include "support/test_world.h"

#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/core/random.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {
std::filesystem::path MakeTempPath(const char* prefix) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random number keeps processes apart and the counter keeps calls within one process apart:
  // 81 and a counter of 2 end the name in "81-2".
  auto name = std::string(prefix) + std::to_string(rd()) + "-" + std::to_string(counter++);
  auto p = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(p);
  return p;
}
// Shared by all captures: the listener appends under it and the queries loop under it, so a
// message logged on another thread can't move the vector during a loop.
std::mutex g_logMutex;
}  // namespace

TestWorld::TestWorld(uint32_t seed, double step_) : step(step_), dataDir_(MakeTempPath("wardkeep-test-")) {
  platform::Application::Initialize("TestScene");
  platform::Prefs::OpenInMemory();
  platform::DataFolder::Set(dataDir_.string());
  platform::Random::InitState(seed);
  // The pause reasons are process-wide by design; each test starts unpaused.
  com::Velmo::Tools::TimeManager::RemoveAllReasonsForPause();
}

TestWorld::~TestWorld() {
  platform::Application::Shutdown();
  platform::DataFolder::Set("");
  // With an error code remove_all reports a failure instead of throwing, and an exception leaving
  // a destructor would end the process.
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Step(double seconds) { platform::Application::StepSeconds(seconds, step); }
void TestWorld::StepFrames(int frames) { platform::Application::StepFrames(frames, step); }

// Press and release fall in separate frames, so a tap moves the world on by two steps, 2/90 s by
// default.
void TestWorld::Tap(platform::Vector2 at) {
  platform::Input::Push(platform::PointerEvent{platform::PointerEvent::Type::Down, at, 0});
  StepFrame();
  platform::Input::Push(platform::PointerEvent{platform::PointerEvent::Type::Up, at, 0});
  StepFrame();
}

LogCapture::LogCapture() : stderrWas_(platform::Debug::StderrEnabled()) {
  platform::Debug::SetStderrEnabled(false);
  // The listener keeps `this`, so the capture must stay at its address until the destructor
  // removes the token.
  token_ = platform::Debug::AddListener([this](const platform::LogMessage& m) {
    std::lock_guard lock(g_logMutex);
    messages.push_back(m);
  });
}
LogCapture::~LogCapture() {
  platform::Debug::RemoveListener(token_);
  platform::Debug::SetStderrEnabled(stderrWas_);
}

std::vector<std::string> LogCapture::Errors() const {
  std::lock_guard lock(g_logMutex);
  std::vector<std::string> out;
  for (const auto& m : messages)
    if (m.type == platform::LogType::Error) out.push_back(m.message);
  return out;
}

// Searches the copy that Errors makes and takes no lock itself, since locking g_logMutex again on
// the same thread would deadlock.
bool LogCapture::AnyErrorContains(const std::string& a, const std::string& b) const {
  for (const auto& e : Errors())
    if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
  return false;
}

// Inside single quotes the shell takes everything literally but the quote itself, so each quote
// closes the text, adds an escaped one and reopens: it's becomes 'it'\''s'.
static std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, bool withStderr) {
  // exec: the shell becomes the child, so its exit status or signal is what pclose reports.
  std::string command = "exec " + ShellQuote(program);
  for (const auto& a : args) command += " " + ShellQuote(a);
  if (withStderr) command += " 2>&1";
  ChildResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A failed popen leaves the defaults: exitCode -1, signal 0 and no output.
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  // Comes after the read loop has met the end of the output, because pclose closes the pipe before
  // it waits. A child ended by SIGKILL gives signal 9 and keeps exitCode at -1.
  int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

bool LogCapture::Contains(const std::string& text, platform::LogType type) const {
  std::lock_guard lock(g_logMutex);
  for (const auto& m : messages)
    if (m.type == type && m.message.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(platform::LogType type) const {
  std::lock_guard lock(g_logMutex);
  size_t n = 0;
  for (const auto& m : messages) n += m.type == type;
  return n;
}

TempDir::TempDir() : path_(MakeTempPath("wardkeep-tmp-")) {}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace wktest
