#pragma once
// StateJournal: a testing aid (--journal FILE) that appends one line per change of the player's
// kept state, written before the change can reach disk, so that a test which kills the game can
// tell what the game had in memory, and what it had shown the player as kept, from what is durable.
//
// Each line goes out with one write(2) on an O_APPEND descriptor: every line written before a
// SIGKILL is in the file. Everything is a no-op while no journal is open. With a journal open and
// WARDKEEP_JOURNAL_KILL_AT=N in the environment the process kills itself (SIGKILL) instead of
// writing its Nth line: a test's way to stop it exactly between two steps of a change.
//
// Lines: "start {json}", "amount KEY +D = V", "flag KEY V", "item + NAME" / "item - NAME",
// "progress KEY", "battle start W-L", "battle end W-L won|lost", "begin WHAT",
// "end WHAT", "confirm WHAT".
#include <map>
#include <string>
#include <vector>

class StateJournal {
 public:
  // Opens (creating, appending to) `path`; false with `error` when it cannot be.
  static bool Open(const std::string& path, std::string* error = nullptr);
  static void Close();
  static bool IsOpen();
  // Appends `line` and a newline.
  static void Write(const std::string& line);

  // Tracks the last amounts journaled and turns a new set into "amount" lines.
  class AmountTracker {
   public:
    void Reset(const std::map<std::string, int>& amounts) { last_ = amounts; }
    // "amount KEY +D = V" for each key whose value differs from the last seen (a new key counts
    // from 0), in key order; `now` becomes the last seen.
    std::vector<std::string> Changes(const std::map<std::string, int>& now);

   private:
    std::map<std::string, int> last_;
  };
};
