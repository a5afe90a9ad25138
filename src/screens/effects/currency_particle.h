#pragma once
// CurrencyParticle: one flying currency icon of a reward. Initialize shows the currency's picture
// at the start, throws it out to a random point up to kBurstRadius away (ease-out-cubic), then pulls
// it into the target (ease-in-quad), plays the arrival sound (throttled, see kArrivalSoundGap) and
// destroys itself. With `grow` it also swells to 3 on the way out and back to 1 on the way in (a
// lone icon reads better big).
// Positions are local to the icon's parent (canvas units under a canvas). It runs on real time, so
// a reward shown over a paused game still flies.
#include <memory>

#include "content/currency_type.h"
#include "platform/core/math.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class RectTransform;
class Sprite;
}  // namespace platform

class CurrencyParticle : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kBurstRadius = 180;
  static constexpr float kGrowScale = 3;
  // A big reward lands dozens of icons at once: across all icons the arrival sound plays at most
  // once per this much real time, so the burst does not take every mixer voice.
  static constexpr double kArrivalSoundGap = 0.05;

  platform::RectTransform* rectTransform = nullptr;  // when null, this object's
  platform::Image* image = nullptr;                  // when null, the one on this object
  std::shared_ptr<platform::Sprite> goldSprite, gemSprite, silverKeySprite, goldenKeySprite, bossTicketSprite;
  const platform::AudioClip* arrivalSound = nullptr;  // the "coin_fly" clip when null

  // The picture of `currency`; null for a currency that does not fly.
  std::shared_ptr<platform::Sprite> SpriteFor(CurrencyType currency) const;

  void Initialize(platform::Vector3 startPos, CurrencyType currency, platform::Vector3 finalPos, bool grow);

  // The times drawn by the last Initialize (out, in), for tools and tests.
  float outTime() const { return t1_; }
  float inTime() const { return t2_; }

 private:
  void Arrive();
  float t1_ = 0, t2_ = 0;
};
