#pragma once
// A boolean in the preference store: stored as the integer 1 or 0, read as true only when the stored
// value is exactly 1 (a stored 2 reads false).
#include <string>

class PersistedFlag {
 public:
  PersistedFlag() = delete;
  static bool Read(const std::string& key);
  static void Write(const std::string& key, bool value);
};
