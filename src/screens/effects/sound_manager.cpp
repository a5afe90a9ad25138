#include "screens/effects/sound_manager.h"

#include "platform/core/scene.h"

// STUB: the effects work fills these in.
SoundManager* SoundManager::Instance() { return platform::SceneManager::FindObjectOfType<SoundManager>(); }
void SoundManager::MuteMusic(const std::string&) {}
void SoundManager::LowerMusic(const std::string&) {}
void SoundManager::RestoreMusic(const std::string&) {}
void SoundManager::MuteSFX(const std::string&) {}
void SoundManager::LowerSFX(const std::string&) {}
void SoundManager::RestoreSFX(const std::string&) {}
void SoundManager::Awake() {}
void SoundManager::OnDestroy() {}
void SoundManager::EvaluateMusic() {}
void SoundManager::EvaluateSFX() {}
