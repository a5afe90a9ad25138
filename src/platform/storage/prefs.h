#pragma once
// The key-value preference store. Main thread only.
//
// Values live in memory, one typed value (int, float or text) per key; reading a key as another
// type gives the default. The file backend is a SQLite database: Save writes every change since the
// last Save (sets and deletes) in one transaction, and Tick saves on its own at most a second
// after the first unsaved change. Save and Close cost nothing when nothing changed.
//
// Failures never stop the game: a corrupt store file is logged, kept aside as "<file>.corrupt" and
// replaced by an empty store; a Save that fails is logged, its changes stay in memory as unsaved
// and the next Save (or Tick) tries again.
#include <string>

namespace platform {

class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the unsaved changes; true when they are on disk (or there were none).
  static bool Save();
  // Called once per frame with the real-time clock; saves once a second has passed since the first
  // unsaved change.
  static void Tick(double realTimeSeconds);
  static bool IsDirty();

  // Closes the current store (saving it) and opens the SQLite store at `path`, creating it and its
  // folder if needed, and loads every value. False when the file could not be opened; the store then
  // runs in memory and each Save tries to open the file again.
  static bool OpenFile(const std::string& path);
  // Closes the current store and starts an empty one with no file (tests, tools).
  static void OpenInMemory();
  // Saves, closes the file and leaves an empty in-memory store. Returns the result of the Save.
  static bool Close();
  // The store file, or "" for an in-memory store.
  static const std::string& StorePath();
};

}  // namespace platform
