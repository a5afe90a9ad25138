#include "screens/effects/currency_particle.h"

#include <limits>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {
// Real time of the last arrival sound of any icon.
double g_lastArrivalSound = -std::numeric_limits<double>::infinity();
}  // namespace

std::shared_ptr<platform::Sprite> CurrencyParticle::SpriteFor(CurrencyType currency) const {
  switch (currency) {
    case CurrencyType::Gold:
      return goldSprite;
    case CurrencyType::Gems:
      return gemSprite;
    case CurrencyType::SilverKey:
      return silverKeySprite;
    case CurrencyType::GoldenKey:
      return goldenKeySprite;
    case CurrencyType::BossModeTicket:
      return bossTicketSprite;
    default:
      return nullptr;
  }
}

void CurrencyParticle::Initialize(platform::Vector3 startPos, CurrencyType currency, platform::Vector3 finalPos,
                                  bool grow) {
  if (!image) image = GetComponent<platform::Image>();
  if (!rectTransform) rectTransform = MyRectTransform();
  platform::Transform* t = transform();
  if (image) image->sprite = SpriteFor(currency);
  t->SetLocalPosition(startPos);
  t->SetLocalScale({1, 1, 1});
  t1_ = platform::Random::Range(0.15f, 0.35f);
  t2_ = platform::Random::Range(0.35f, 0.65f);
  const platform::Vector2 disc = platform::Random::insideUnitCircle() * kBurstRadius;
  const platform::Vector3 burst{startPos.x + disc.x, startPos.y + disc.y, startPos.z};

  platform::DOKill(t);
  const float t2 = t2_;
  platform::DOLocalMove(t, burst, t1_)
      .SetEase(platform::Ease::OutCubic)
      .SetUpdate(true)
      .OnComplete([this, t, finalPos, t2] {
        platform::DOLocalMove(t, finalPos, t2).SetEase(platform::Ease::InQuad).SetUpdate(true).OnComplete([this] {
          Arrive();
        });
      });
  if (grow) {
    // Scale tweens share the transform as target; the move above keeps running beside them.
    platform::DOScale(t, kGrowScale, t1_).SetEase(platform::Ease::OutCubic).SetUpdate(true).OnComplete([t, t2] {
      platform::DOScale(t, 1.0f, t2).SetEase(platform::Ease::InQuad).SetUpdate(true);
    });
  }
}

void CurrencyParticle::Arrive() {
  // Icons landing in a burst share one sound per gap, each at its own pitch so that the run rings
  // rather than repeats. A clock behind the last sound has been restarted: play.
  const double now = platform::Time::unscaledTimeAsDouble;
  if (now - g_lastArrivalSound >= kArrivalSoundGap || now < g_lastArrivalSound) {
    g_lastArrivalSound = now;
    PlaySFX(arrivalSound ? arrivalSound : platform::AudioClip::Load("coin_fly"), true);
  }
  platform::Destroy(gameObject());
}
