#pragma once
// WaveAnnouncement: the banner shown at the start of every wave of a world battle. A normal wave
// pops the shield with "WAVE" and the number over a soft glow; an elite wave slides in the red
// "ELITE INCOMING" banner between two warning stripes. Each show schedules its own hide; a new
// announcement cancels the pending one, so the banner stays up for the full time of the latest
// wave. Everything runs on scaled game time: a paused battle freezes the banner where it is.
#include "platform/core/game_object.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Text;
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace platform

class WaveAnnouncement : public com::Velmo::Tools::CachedReferences {
 public:
  // Elite banner: the text slides in over its shadow band; the stripes grow above and below it.
  platform::Text* waveText = nullptr;
  platform::CanvasGroup* waveTextShadow = nullptr;
  platform::RectTransform* topEliteWarning = nullptr;
  platform::RectTransform* bottomEliteWarning = nullptr;
  // New-wave shield: the object scales in; the glow and the text are drawn with it.
  platform::GameObject* newWaveShield = nullptr;
  platform::Image* newWaveGlow = nullptr;
  platform::Text* newWaveText = nullptr;

  static constexpr float kNormalShowTime = 1.8f;  // seconds up before the shield leaves
  static constexpr float kEliteShowTime = 2.5f;   // seconds up before the banner leaves

  // waveNumber is 1-based.
  void ShowWaveAnnouncement(int waveNumber, bool isElite);

  void Awake() override;  // hides the announcement until the first wave

  platform::Routine _HideEliteAnnouncement(float seconds);
  platform::Routine _HideNewWaveAnnouncement(float seconds);

 private:
  void ShowElite();
  void ShowNewWave(int waveNumber);
  // Ends every tween of the pieces, so that a leaving banner cannot hide the new one.
  void KillPieceTweens();
  platform::RoutineHandle _hideRoutine;
};
