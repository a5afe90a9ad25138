/*
 * Keeps a mute list and a lower list of reasons for each of two channels, music and effects. Each
 * public call edits the lists and then has Evaluate work out the channel's whole state from them,
 * so the order in which reasons come and go does not matter. Awake and OnDestroy tie the object to
 * the single-instance slot and the scene-loaded event.
 */
#include "screens/effects/sound_manager.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "toolkit/single_instance.h"

namespace {

using Reasons = std::vector<std::string>;
using Manager = com::Velmo::Tools::SingleInstance<SoundManager>;

// A reason is held at most once, so muting twice under one text needs only one restore.
void AddReason(Reasons& reasons, const std::string& reason) {
  if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
}

void RemoveReason(Reasons& reasons, const std::string& reason) { std::erase(reasons, reason); }

// Muting wins over lowering; a muted channel keeps whatever volume it had.
void Evaluate(platform::AudioTrack track, const Reasons& mute, const Reasons& lower) {
  platform::AudioPlayer& player = platform::Audio::Player();
  if (!mute.empty()) {
    player.SetMute(track, true);
    return;
  }
  // The volume is set afresh on unmuting, so lower reasons that came or went while the channel was
  // muted take effect here.
  player.SetMute(track, false);
  player.SetVolume(track, lower.empty() ? 1.0f : SoundManager::kLoweredVolume);
}

}  // namespace

SoundManager* SoundManager::Instance() { return Manager::Find(); }

void SoundManager::MuteMusic(const std::string& reason) {
  AddReason(reasonsForMuteMusic, reason);
  EvaluateMusic();
}

void SoundManager::LowerMusic(const std::string& reason) {
  AddReason(reasonsForLowerMusic, reason);
  EvaluateMusic();
}

// Other reasons still count: with "settings" and "EOG" both muting, restoring "EOG" leaves the
// music muted. A reason that is not held changes nothing.
void SoundManager::RestoreMusic(const std::string& reason) {
  RemoveReason(reasonsForMuteMusic, reason);
  RemoveReason(reasonsForLowerMusic, reason);
  EvaluateMusic();
}

void SoundManager::MuteSFX(const std::string& reason) {
  AddReason(reasonsForMuteSFX, reason);
  EvaluateSFX();
}

void SoundManager::LowerSFX(const std::string& reason) {
  AddReason(reasonsForLowerSFX, reason);
  EvaluateSFX();
}

void SoundManager::RestoreSFX(const std::string& reason) {
  RemoveReason(reasonsForMuteSFX, reason);
  RemoveReason(reasonsForLowerSFX, reason);
  EvaluateSFX();
}

void SoundManager::Awake() {
  if (!Manager::Claim(*this)) return;  // a second manager removes itself
  // The end-of-battle screen mutes the music under "EOG"; going back to the menu lifts it.
  sceneLoadedSubscription_ =
      platform::SceneManager::sceneLoaded.Subscribe([this](platform::Scene& scene, platform::LoadSceneMode) {
        if (scene.name() == "MenuScene") RestoreMusic("EOG");
      });
}

void SoundManager::OnDestroy() {
  // The handler captures this object, so it must not outlive it.
  platform::SceneManager::sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
  sceneLoadedSubscription_ = 0;
  Manager::Release(*this);
}

void SoundManager::EvaluateMusic() { Evaluate(platform::AudioTrack::Music, reasonsForMuteMusic, reasonsForLowerMusic); }

void SoundManager::EvaluateSFX() { Evaluate(platform::AudioTrack::SFX, reasonsForMuteSFX, reasonsForLowerSFX); }
