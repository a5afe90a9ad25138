#pragma once
// TopLevelWaveIndicator: a wave-progress indicator that fades in and out as a whole through its
// opacity group; what it shows is up to the derived kinds. EnemyWaveIndicator shows a wave's
// number and fills its bar towards the wave's progress.
#include "toolkit/cached_references.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

class TopLevelWaveIndicator : public com::Velmo::Tools::CachedReferences {
 public:
  // Found on the object, or added, when first needed.
  platform::CanvasGroup* canvasGroup = nullptr;

  // Opacity 0 -> 1 over `duration` seconds after `delay` seconds (game time).
  void Show(float duration, float delay);
  // Opacity 1 -> 0 over `duration` seconds after `delay` seconds (game time).
  void Hide(float duration, float delay);
  virtual void SetProgress(float progress) {}
  virtual void Initialize(int index) {}

  void Awake() override;

 protected:
  platform::CanvasGroup* Group();
};

class EnemyWaveIndicator : public TopLevelWaveIndicator {
 public:
  platform::Image* fill = nullptr;
  platform::Text* waveNumber = nullptr;

  // Shows the number `index`.
  void Initialize(int index) override;
  // Tweens the fill from where it is to `progress` in 0.4 s.
  void SetProgress(float progress) override;
};
