#pragma once
// StateJournal: a testing aid (--journal FILE) that appends one line per change of the player's
// kept state, written before the change can reach disk, so that a test which kills the game can
// tell what the game had in memory, and what it had shown the player as kept, from what is durable.
//
// Each line goes out with one write(2) on an O_APPEND descriptor: every line written before a
// SIGKILL is in the file. Everything is a no-op while no journal is open. With a journal open the
// environment can make the process kill itself (SIGKILL), a test's way to stop it exactly between
// two steps of a change:
//   WARDKEEP_JOURNAL_KILL_AT=N          instead of writing its Nth line;
//   WARDKEEP_JOURNAL_KILL_AFTER=PREFIX  right after writing the first line that starts with PREFIX
//   (a '*' in PREFIX stands for any text: "battle end * won")
//   (WARDKEEP_JOURNAL_KILL_AFTER_NTH=K: the Kth such line), to test what a confirmed point left.
//
// Lines: "start {json}", "amount KEY +D = V", "flag KEY V", "item + NAME" / "item - NAME",
// "progress KEY", "key NAME VALUE" / "unset NAME" (a store key that says something was already
// paid or claimed), "battle start W-L", "battle end W-L won|lost", "begin WHAT", "end WHAT",
// "confirm WHAT".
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
  // "key NAME VALUE" / "unset NAME", for a store key set or deleted next to it.
  static void Key(const std::string& name, const std::string& value);
  static void Key(const std::string& name, int value);
  static void Unset(const std::string& name);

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
