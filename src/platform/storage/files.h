#pragma once
// The persistent data folder and whole-file text access.
//
// Every write is atomic: the text goes to a temporary file in the same folder, is flushed to disk
// and renamed over the target, so a crash leaves either the old file or the new one, never half.
// Functions that take `std::string* error` put the reason there when given one; without it they
// log the reason with Debug::LogError, so no failure is silent.
#include <optional>
#include <string>

namespace platform {

class DataFolder {
 public:
  // The folder chosen on the command line (--data-dir); an empty path restores the default order.
  static void Set(const std::string& path);
  // The set folder, else $XDG_DATA_HOME/wardkeep, else ~/.local/share/wardkeep. Created on first use.
  static std::string Path();
  // A file inside the folder. Names may start with '/' ("/inventory.json").
  static std::string File(const std::string& name);
};

class Files {
 public:
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
  // The data folder (or a folder inside it) found missing is made again first; any other missing
  // folder is an error.
  static bool WriteAllText(const std::string& path, const std::string& text, std::string* error = nullptr);
  // For save files (main thread only): WriteAllText, but a write that fails is logged, its text
  // kept and written again about once a second from the frame loop until it lands or a newer
  // write of the same path replaces it. The same failure is logged once, and the recovery too.
  // Until it lands, ReadAllText and Exists answer for the path with the kept text.
  static bool WriteAllTextOrKeep(const std::string& path, const std::string& text);
  // Tries every kept write now; true when none is left.
  static bool RetryKeptWrites();
  static bool HasKeptWrite(const std::string& path);
  // Application::Shutdown: tries the kept writes a last time and logs each that is still failing
  // as lost, so no later run writes them over newer files.
  static void FinishKeptWrites();
  // Says where a copy of `path`'s kept text survives a close (e.g. "the preference store, from
  // which the next start writes it"), so FinishKeptWrites reports the file as not written instead
  // of its changes as lost. The caller keeps that copy until a write of the file lands.
  static void NoteCopyElsewhere(const std::string& path, const std::string& where);
  static bool Exists(const std::string& path);
  // True when the file is gone afterwards (including when it never existed).
  static bool Delete(const std::string& path, std::string* error = nullptr);
  // Renames a file that could not be used to "<path>.corrupt" (or ".corrupt.N" when taken) so it
  // survives for inspection and the path is free for a fresh file. Returns the new path, or "" on
  // failure.
  static std::string MoveAside(const std::string& path, std::string* error = nullptr);
};

}  // namespace platform
