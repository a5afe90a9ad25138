#include "battle/health_bar.h"

#include "devtools/stats.h"
#include "platform/core/debug.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace {
float Fraction(const Stats& stats) {
  return stats.MaxHealth > 0 ? static_cast<float>(stats.Health) / static_cast<float>(stats.MaxHealth) : 0.0f;
}
}  // namespace

void HealthBar::ForceInitialize(Stats* stats) { Initialize(stats); }

void HealthBar::Initialize(Stats* stats) {
  stats_ = stats;
  initialized_ = true;
  if (!stats) return;
  if (fill) fill->SetFillAmount(Fraction(*stats));
  lastHealth_ = static_cast<float>(stats->Health);
}

void HealthBar::Start() {
  if (initialized_) return;
  Stats* stats = GetComponentInParent<Stats>();
  if (!stats) platform::Debug::LogError("HealthBar on '" + gameObject()->name + "' finds no Stats in its parents");
  Initialize(stats);
}

void HealthBar::Update() {
  Stats* stats = stats_.Get();
  if (!stats || !fill || static_cast<float>(stats->Health) == lastHealth_) return;
  const float from = stats->MaxHealth > 0 ? lastHealth_ / static_cast<float>(stats->MaxHealth) : 0.0f;
  const float to = Fraction(*stats);
  lastHealth_ = static_cast<float>(stats->Health);
  platform::Image* image = fill;
  platform::DOKill(image);  // a newer change replaces the running animation
  animatedFill_ = image;
  platform::Tweens::To(from, to, 0.3f, [image](float v) { image->SetFillAmount(v); }).SetTarget(image);
  image->SetColor(white);
  platform::DOColor(image, red, 0.3f);
}

void HealthBar::OnDestroy() {
  // The fill may outlive the bar; a fill destroyed first took its tweens with it.
  if (platform::Image* image = animatedFill_.Get()) platform::DOKill(image);
}
