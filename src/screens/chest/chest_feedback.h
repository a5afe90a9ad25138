#pragma once
// ChestFeedback: one effect of a full-screen presentation (a chest, a new tower or passive), made
// of tweens on the presentation's parts.
//   Appear: the presentation fades in, the model pops in and then wobbles now and then, inviting
//           a tap, until Stop().
//   Click:  the model squashes and shakes, the glow behind it brightens and a few sparkles fly
//           off; `intensity` (raised with each tap) makes it harder.
//   Open:   the stage squashes and springs, the screen flashes, the glow and rays burst and the
//           sparkles fly out; the model takes its open picture (or, with fadeOutModel, blows
//           away), and the stage settles at its open place.
// Play() restarts the effect; `played` is raised once it has played (`duration` seconds of
// scaled time after Play; the appear effect's wobble goes on after that). Stop() ends its tweens
// where they are. Every part is optional: a missing one is simply not animated.
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "toolkit/cached_references.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
}  // namespace platform

class ChestFeedback : public com::Velmo::Tools::CachedReferences {
 public:
  enum class Kind { Appear, Click, Open };

  Kind kind = Kind::Click;
  platform::RectTransform* model = nullptr;  // the chest or building: popped, wobbled, squashed
  platform::RectTransform* stage = nullptr;  // the model's parent: squashed and moved on open
  platform::Image* modelImage = nullptr;     // Open: takes openSprite when it has one
  std::shared_ptr<platform::Sprite> openSprite;
  bool fadeOutModel = false;  // Open: the model blows away instead of staying
  platform::Image* glow = nullptr;
  platform::Image* flash = nullptr;  // full screen, transparent at rest
  platform::RectTransform* rays = nullptr;
  std::vector<platform::RectTransform*> sparkles;  // at the stage's centre, transparent at rest
  platform::CanvasGroup* fadeGroup = nullptr;      // Appear: the whole presentation
  platform::Vector2 openOffset{0, 0};              // Open: where the stage settles, from its place
  float openScale = 1;                             // Open: the stage's scale there

  float duration = 0.3f;
  float intensity = 1;
  platform::Event<> played;

  void Play();
  void Stop();
  bool IsPlaying() const { return _playing; }

  // The length of each effect's part before `played`, as the presentations set them.
  static constexpr float kAppearDuration = 0.55f;
  static constexpr float kClickDuration = 0.35f;
  static constexpr float kOpenDuration = 0.9f;

 private:
  void PlayAppear();
  void PlayClick();
  void PlayOpen();
  void Track(platform::Tween& tween);

  std::vector<platform::TweenHandle> _tweens;
  platform::RoutineHandle _playedRoutine;
  platform::Vector2 _stageHome{};
  bool _stageHomeSaved = false;
  int _bursts = 0;  // click bursts so far: each sends off the next sparkles
  bool _playing = false;
};
