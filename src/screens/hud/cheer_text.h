#pragma once
// CheerText: a word picture ("GREAT!", "WOW!", ...) that pops over the field with a burst of
// particles: it turns upright from initialRot while growing to animScale (ease-out-back), holds
// for animDelay, shrinks away (ease-in-back) and rests at scale 0, tilted by initialRot.
//
// It cheers a multi-kill: killsForCheer enemy deaths within killWindow seconds of game time, at
// most once every cooldown seconds.
#include <array>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"

namespace platform {
class Camera;
class Image;
class ParticleSystem;
class Sprite;
}  // namespace platform
class Enemy;

class CheerText : public com::Velmo::Tools::CachedReferences {
 public:
  platform::ParticleSystem* particle = nullptr;  // moved under the word when it plays; may be null
  platform::Image* image = nullptr;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;  // the words; one drawn at random per cheer
  float initialRot = 45;                                   // degrees about the screen axis
  float animScale = 1;
  float animLength = 0.4f;  // seconds to pop in, and to shrink away
  float animDelay = 0.5f;   // seconds held at full size
  // Through which the particle burst is put under the word (none: it stays where it is).
  platform::Camera* camera = nullptr;

  static constexpr int killsForCheer = 5;
  float killWindow = 1;  // seconds of game time the kills must fall within
  float cooldown = 4;    // seconds of game time between two cheers

  void StartAnimation();
  void EndAnimation();
  void ResetAnim();
  // Counts one death; cheers when it completes a multi-kill outside the cooldown.
  void NoteKill();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PlaceParticle();
  // The game times of the last kills, a ring of killsForCheer entries.
  std::array<double, killsForCheer> kills_{};
  int killCount_ = 0;  // kills recorded, up to killsForCheer
  int nextKill_ = 0;   // ring index the next kill goes to
  double lastCheer_ = -1e9;
  platform::EventToken subscription_ = 0;
};
