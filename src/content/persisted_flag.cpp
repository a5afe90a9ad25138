/*
 * Maps flags onto integer preferences; a key that was never written reads false.
 */
#include "content/persisted_flag.h"

#include "platform/storage/prefs.h"

bool PersistedFlag::Read(const std::string& key) { return platform::Prefs::GetInt(key, 0) == 1; }

void PersistedFlag::Write(const std::string& key, bool value) { platform::Prefs::SetInt(key, value ? 1 : 0); }
