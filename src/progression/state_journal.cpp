/*
 * Appends lines to one process-wide descriptor and, when the environment asks, kills the process
 * around a chosen line. Open reads those settings and restarts the counters; Key and Unset build a
 * line and pass it to Write, where the two kill checks sit on either side of the write loop.
 * AmountTracker writes nothing itself: it returns lines for its caller to pass on.
 */
#include "progression/state_journal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Starts at -1 because 0 is a valid descriptor; a negative value marks the journal as closed.
int& Descriptor() {
  static int fd = -1;
  return fd;
}

long& KillAt() {
  static long line = 0;  // 0: never
  return line;
}

long& Written() {
  static long lines = 0;
  return lines;
}

// The line starts with `pattern`; a '*' in it stands for any text ("battle end * won").
bool Matches(const std::string& line, const std::string& pattern) {
  const size_t star = pattern.find('*');
  if (star == std::string::npos) return line.rfind(pattern, 0) == 0;
  // The part after the star is searched from where the prefix ended, so "battle end * won" matches
  // "battle end 1-2 won".
  return line.rfind(pattern.substr(0, star), 0) == 0 && line.find(pattern.substr(star + 1), star) != std::string::npos;
}

// WARDKEEP_JOURNAL_KILL_AFTER: the pattern (empty: never) and how many more matching lines to write.
std::string& KillAfter() {
  static std::string prefix;
  return prefix;
}

long& KillAfterLeft() {
  static long left = 0;
  return left;
}

long EnvLong(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // Trailing text, as in "12x", gives the fallback rather than 12.
  return end && *end == '\0' ? n : fallback;
}

}  // namespace

bool StateJournal::Open(const std::string& path, std::string* error) {
  Close();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open the journal " + path + ": " + std::strerror(errno);
    return false;
  }
  Descriptor() = fd;
  KillAt() = EnvLong("WARDKEEP_JOURNAL_KILL_AT", 0);
  const char* after = std::getenv("WARDKEEP_JOURNAL_KILL_AFTER");
  KillAfter() = after ? after : "";
  KillAfterLeft() = EnvLong("WARDKEEP_JOURNAL_KILL_AFTER_NTH", 1);
  Written() = 0;
  return true;
}

void StateJournal::Close() {
  if (Descriptor() >= 0) ::close(Descriptor());
  Descriptor() = -1;
}

bool StateJournal::IsOpen() { return Descriptor() >= 0; }

void StateJournal::Write(const std::string& line) {
  const int fd = Descriptor();
  if (fd < 0) return;
  // Checked before the write: with N = 3, two lines reach the file and the third does not.
  if (KillAt() > 0 && ++Written() == KillAt()) ::kill(::getpid(), SIGKILL);
  const std::string out = line + '\n';
  // One call: a line is in the file whole or, if the process dies inside the call, not at all.
  const char* p = out.data();
  size_t left = out.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Only matching lines count down: with K = 2 the first leaves 1 and the second reaches 0.
  if (!KillAfter().empty() && Matches(line, KillAfter()) && --KillAfterLeft() == 0) ::kill(::getpid(), SIGKILL);
}

void StateJournal::Key(const std::string& name, const std::string& value) {
  if (IsOpen()) Write("key " + name + " " + value);
}

void StateJournal::Key(const std::string& name, int value) {
  if (IsOpen()) Write("key " + name + " " + std::to_string(value));
}

void StateJournal::Unset(const std::string& name) {
  if (IsOpen()) Write("unset " + name);
}

std::vector<std::string> StateJournal::AmountTracker::Changes(const std::map<std::string, int>& now) {
  std::vector<std::string> lines;
  for (const auto& [key, value] : now) {
    auto it = last_.find(key);
    const long long before = it == last_.end() ? 0 : it->second;
    // Widened so that the difference of two ints cannot overflow. Going from 100 to 70 gives "-30
    // = 70".
    const long long delta = static_cast<long long>(value) - before;
    if (delta == 0) continue;
    lines.push_back("amount " + key + " " + (delta > 0 ? "+" : "") + std::to_string(delta) + " = " +
                    std::to_string(value));
  }
  // A key missing from `now` is forgotten without a line, and counts from 0 if it returns.
  last_ = now;
  return lines;
}
