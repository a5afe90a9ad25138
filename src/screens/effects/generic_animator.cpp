/*
 * Each FixedUpdate first handles a changed state, then lets ShowFrame put up currentFrame with its
 * events and sounds, and last lets Advance count towards the next frame. Showing comes before
 * advancing, so frame 0 of a new animation is seen before the counter can leave it. The name in
 * state picks what is shown, while stateIndex picks what is timed. currentFrame and tickCounter
 * are shared by the whole list, so one animation runs at a time.
 */
#include "screens/effects/generic_animator.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

float GenericAnimation::TicksPerFrame(float fixedStep, float speed) {
  // The negated tests also catch NaN. Infinity stays above any tick count, so Advance never leaves
  // the frame.
  if (!(speed > 0) || !(fixedStep > 0)) return std::numeric_limits<float>::infinity();
  const float ticks = 1.0f / (fixedStep * speed);
  // 1 / (0.02 × 10) lands a hair above or below 5 in float: a near-whole count is taken as whole so
  // that the hold does not gain a step from rounding.
  const float whole = std::round(ticks);
  // With a step of 0.02, speed 10 gives 5 exactly, while speed 15 gives about 3.33 and is kept as
  // it is.
  return std::fabs(ticks - whole) < 1e-3f ? whole : ticks;
}

int GenericAnimator::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < animationsList.size(); ++i)
    if (animationsList[i].name == name) return static_cast<int>(i);
  return -1;
}

GenericAnimation* GenericAnimator::CurrentAnimation() {
  // The result points into animationsList, so adding or removing entries makes it stale.
  if (stateIndex < 0 || stateIndex >= static_cast<int>(animationsList.size())) return nullptr;
  return &animationsList[static_cast<size_t>(stateIndex)];
}

void GenericAnimator::Start() {
  if (usingCanvasImage) {
    if (!image) image = GetComponent<platform::Image>();
  } else if (!spriteRen) {
    spriteRen = GetComponent<platform::SpriteRenderer>();
  }
  for (GenericAnimation& a : animationsList)
    a.ticksPerFrame = GenericAnimation::TicksPerFrame(platform::Time::fixedDeltaTime, a.speed);
}

// For a name not in the list, stateIndex stays and the old animation is rewound; FixedUpdate then
// finds no entry to show, so the last sprite stays up.
void GenericAnimator::ChangeAnimation(const std::string& newState) {
  state = newState;
  // The index follows at once, so that the restart below times the new animation, not the old one.
  if (int index = IndexOf(newState); index >= 0) stateIndex = index;
  RestartAnimation();
}

void GenericAnimator::RestartAnimation() {
  currentFrame = 0;
  tickCounter = 0;
  if (GenericAnimation* a = CurrentAnimation())
    a->ticksPerFrame = GenericAnimation::TicksPerFrame(platform::Time::fixedDeltaTime, a->speed);
}

// Only ticksPerFrame changes, not the stored speed, so the next restart or state change goes back
// to the animation's own speed. The ticks already counted are kept.
void GenericAnimator::ChangeAnimationSpeed(float newSpeed) {
  if (GenericAnimation* a = CurrentAnimation())
    a->ticksPerFrame = GenericAnimation::TicksPerFrame(platform::Time::fixedDeltaTime, newSpeed);
}

void GenericAnimator::ShowFrame(GenericAnimation& a) {
  // Only the sprite needs a valid index: an animation without sprites still raises the events and
  // sounds bound to frame 0.
  if (currentFrame >= 0 && currentFrame < static_cast<int>(a.spritesAnim.size())) {
    const std::shared_ptr<platform::Sprite>& sprite = a.spritesAnim[static_cast<size_t>(currentFrame)];
    if (usingCanvasImage) {
      if (image) image->sprite = sprite;
    } else if (spriteRen) {
      spriteRen->sprite = sprite;
    }
  }
  for (const GenericAnimationEvent& e : a.animationEvents)
    if (e.frameToInvoke == currentFrame) e.eventToInvoke.Invoke();
  for (const GenericAnimationSFX& s : a.animationSFX) {
    if (s.frameToPlay != currentFrame) continue;
    if (s.randomPitch)
      PlaySFX(s.sfxToPlay, true);
    else
      PlaySFX(s.sfxToPlay, s.pitch);
  }
}

void GenericAnimator::Advance(GenericAnimation& a) {
  // With 5 ticks per frame the counter climbs from 0 to 5 over five steps, and the sixth step
  // changes the frame.
  if (a.ticksPerFrame > static_cast<float>(tickCounter)) {
    ++tickCounter;
    return;
  }
  tickCounter = 0;
  // This is -1 without sprites; currentFrame then stays 0 and the end event is raised each time
  // the hold runs out.
  const int last = static_cast<int>(a.spritesAnim.size()) - 1;
  if (currentFrame < last)
    ++currentFrame;
  else if (a.loop)
    currentFrame = 0;
  else
    currentFrame = last < 0 ? 0 : last;
  // Raised as the index reaches the last frame, one step before ShowFrame puts that sprite up.
  if (currentFrame == last || last < 0) a.endAnimationEvent.Invoke();
}

void GenericAnimator::FixedUpdate() {
  if (state != prevTickState) {
    currentFrame = 0;
    tickCounter = 0;
    if (int index = IndexOf(state); index >= 0) stateIndex = index;
    if (GenericAnimation* a = CurrentAnimation())
      a->ticksPerFrame = GenericAnimation::TicksPerFrame(platform::Time::fixedDeltaTime, a->speed);
  }
  // A frame event may change the state: each entry is compared with the state as it is then.
  for (size_t i = 0; i < animationsList.size(); ++i) {
    if (animationsList[i].name != state) continue;
    // If several entries share the name, all are shown in list order and the last one is timed
    // below.
    stateIndex = static_cast<int>(i);
    ShowFrame(animationsList[i]);
  }
  if (GenericAnimation* a = CurrentAnimation()) Advance(*a);
  prevTickState = state;
}
