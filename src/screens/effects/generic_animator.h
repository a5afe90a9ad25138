#pragma once
// GenericAnimator: a flipbook of named sprite sequences on a SpriteRenderer (or a UI Image when
// usingCanvasImage), stepped in the fixed physics step.
//
// Each fixed step the animation named `state` shows sprite `currentFrame` and raises the events and
// plays the sounds bound to that frame (so they repeat on every step the frame is shown). A frame is
// held while tickCounter counts up to ticksPerFrame = 1 / (fixed step × speed): with a whole number
// T of ticks per frame the frame changes every T + 1 steps. A looping animation wraps to frame 0
// after its last; another stays on its last. endAnimationEvent is raised each time the frame steps
// onto the last one (or stays there). Changing `state` (directly or by ChangeAnimation) starts the
// new animation at frame 0.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace platform

struct GenericAnimationEvent {
  std::string eventName;
  platform::Event<> eventToInvoke;
  int frameToInvoke = 0;
};

struct GenericAnimationSFX {
  std::string sfxName;
  const platform::AudioClip* sfxToPlay = nullptr;
  int frameToPlay = 0;
  bool randomPitch = false;
  float pitch = 1;
};

struct GenericAnimation {
  std::string name;
  float speed = 10;  // frames per second
  bool loop = true;
  float ticksPerFrame = 0;  // fixed steps a frame is held; set on start and by speed changes
  std::vector<std::shared_ptr<platform::Sprite>> spritesAnim;
  platform::Event<> endAnimationEvent;
  std::vector<GenericAnimationEvent> animationEvents;
  std::vector<GenericAnimationSFX> animationSFX;

  // 1 / (fixedStep × speed); a speed that is not positive holds the frame forever.
  static float TicksPerFrame(float fixedStep, float speed);
};

class GenericAnimator : public com::Velmo::Tools::CachedReferences {
 public:
  std::vector<GenericAnimation> animationsList;
  bool usingCanvasImage = false;
  platform::SpriteRenderer* spriteRen = nullptr;  // when null, the one on this object
  platform::Image* image = nullptr;               // when null, the one on this object

  std::string state;  // the wanted animation
  int stateIndex = 0;
  std::string prevTickState;
  int currentFrame = 0;
  int tickCounter = 0;

  // Switches to `newState` and starts it from its first frame (also when it is already playing).
  void ChangeAnimation(const std::string& newState);
  // Back to the first frame of the current animation.
  void RestartAnimation();
  // Re-times the current animation for `newSpeed` frames per second.
  void ChangeAnimationSpeed(float newSpeed);

  // The animation at stateIndex; null when the list is empty.
  GenericAnimation* CurrentAnimation();

  void Start() override;
  void FixedUpdate() override;

 private:
  void ShowFrame(GenericAnimation& animation);
  void Advance(GenericAnimation& animation);
  int IndexOf(const std::string& name) const;
};
