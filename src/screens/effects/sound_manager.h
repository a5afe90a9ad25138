#pragma once
// SoundManager: reason-based muting and lowering of the music and the sound effects. Each reason is
// a text ("settings", "EOG", a chest's id); a channel is muted while any mute reason is held, else
// played at 0.25 while any lower reason is held, else at full volume. Restoring a reason removes it
// from both lists of its channel. The result goes to the audio player (platform::Audio::Player()).
//
// One per run, on the persistent managers' object set. After every scene load of "MenuScene" the
// end-of-battle reason "EOG" is restored.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

class SoundManager : public platform::Behaviour {
 public:
  static constexpr float kLoweredVolume = 0.25f;

  std::vector<std::string> reasonsForMuteMusic;
  std::vector<std::string> reasonsForLowerMusic;
  std::vector<std::string> reasonsForMuteSFX;
  std::vector<std::string> reasonsForLowerSFX;

  // The live manager, found in the loaded scenes on first use; null when there is none (callers
  // check: a test scene may have no sound manager).
  static SoundManager* Instance();

  void MuteMusic(const std::string& reason);
  void LowerMusic(const std::string& reason);
  void RestoreMusic(const std::string& reason);
  void MuteSFX(const std::string& reason);
  void LowerSFX(const std::string& reason);
  void RestoreSFX(const std::string& reason);

  void Awake() override;
  void OnDestroy() override;

 private:
  void EvaluateMusic();
  void EvaluateSFX();
  platform::EventToken sceneLoadedSubscription_ = 0;
};
