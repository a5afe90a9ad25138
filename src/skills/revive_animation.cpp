/*
 * Plays the ticket flourish as two real-time timelines started together: a tween carries the
 * object from the HUD marker to its resting place while it grows to full size, and a delayed call
 * lights the shine. Setup has to run first, because it records the resting place where the tween
 * ends.
 */
#include "skills/revive_animation.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "progression/player_data.h"

namespace {
constexpr float kGrowSeconds = 0.5f;
constexpr float kShineDelaySeconds = 0.25f;
}  // namespace

ReviveAnimation* ReviveAnimation::Instance() { return platform::SceneManager::FindObjectOfType<ReviveAnimation>(true); }

void ReviveAnimation::Setup() {
  PlayerData* wallet = PlayerData::Instance();
  const bool ticketHeld = wallet && wallet->GetCurrencyAmount(CurrencyType::ReviveTickets) >= 1;
  if (reviveActiveIndicator) reviveActiveIndicator->SetActive(ticketHeld);
  if (shineEffect) shineEffect->SetActive(false);
  finalPosition = transform()->position();
  gameObject()->SetActive(false);
}

void ReviveAnimation::StartReviveAnimation() {
  ++timesStarted;
  PlaySFX(reviveSFX, false);
  // Without a marker the start equals finalPosition, so the ticket only grows in place.
  const platform::Vector3 start =
      reviveActiveIndicator ? reviveActiveIndicator->transform()->position() : finalPosition;
  gameObject()->SetActive(true);
  if (shineEffect) shineEffect->SetActive(false);
  platform::Transform* self = transform();
  self->SetPosition(start);
  self->SetLocalScale(smallSize);
  if (reviveActiveIndicator) reviveActiveIndicator->SetActive(false);

  // A restart within the 0.5 s would otherwise leave two tweens writing the same position and
  // scale.
  platform::DOKill(self);
  platform::Tweens::To(0.0f, 1.0f, kGrowSeconds,
                       [this, start](float t) {
                         transform()->SetPosition(platform::Vector3::LerpUnclamped(start, finalPosition, t));
                         transform()->SetLocalScale(platform::Vector3::LerpUnclamped(smallSize, {1, 1, 1}, t));
                       })
      .SetEase(platform::Ease::InOutQuad)
      .SetUpdate(true)
      .SetTarget(self);
  // Fires halfway through the growth, when the eased t is 0.5 and the scale is 0.125 + 0.5 * 0.875
  // = 0.5625.
  DelayedAction(
      kShineDelaySeconds,
      [this] {
        if (shineEffect) shineEffect->SetActive(true);
      },
      true);
}
