/*
 * Restarts a set of spark images from the centre and lets four tweens per spark move, scale, turn
 * and fade it. The end of the fade switches the spark off, and IsPlaying reads just that active
 * flag, so no timer is kept.
 */
#include "screens/menu/tower_upgrade_burst.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

void TowerUpgradeBurst::Play() {
  ++plays;
  const size_t n = sparks.size();
  for (size_t i = 0; i < n; ++i) {
    Image* spark = sparks[i];
    if (!spark) continue;
    Transform* t = spark->transform();
    // Ends the previous burst's tweens first; an old fade finishing later would switch the spark
    // off in the middle of the new flight.
    DOKill(spark->gameObject());
    spark->gameObject()->SetActive(true);
    // Evenly round the circle, each a little off its spoke, its reach and its size. The jitter is
    // a fixed pattern: a menu flourish must not draw from the game's shared generator.
    const float jitter = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);  // 0..1, well spread
    // The jitter shifts a spark by at most 0.3 of a step, so neighbours never swap places. With 14
    // sparks, spark 1 has jitter 0.618 and flies at about 27.5 degrees instead of 25.7.
    const float angle = (static_cast<float>(i) + (jitter - 0.5f) * 0.6f) * 6.2831853f / static_cast<float>(n);
    // Between 0.6 and 1.0 of the distance: 156 to 260 units at the default.
    const float reach = distance * (0.6f + 0.4f * std::fmod(jitter * 3.0f, 1.0f));
    const float scale = 0.6f + 0.5f * std::fmod(jitter * 7.0f, 1.0f);
    const float spin = (i % 2 ? 1.0f : -1.0f) * (120.0f + 100.0f * jitter);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({0.2f, 0.2f, 1});
    t->SetLocalEulerAngles({0, 0, 0});
    // The last fade left the alpha at 0, so it has to be restored before the spark can be seen
    // again.
    Color c = spark->color();
    c.a = 1;
    spark->SetColor(c);
    DOLocalMove(t, {std::cos(angle) * reach, std::sin(angle) * reach, 0}, kDuration)
        .SetEase(Ease::OutQuad)
        .SetUpdate(true);
    DOScale(t, scale, kDuration * 0.4f).SetEase(Ease::OutBack).SetUpdate(true);
    DOLocalRotate(t, {0, 0, spin}, kDuration, RotateMode::Beyond360).SetUpdate(true);
    GameObject* go = spark->gameObject();
    // Waits 0.35 s and fades for 0.35 s, ending together with the 0.7 s flight.
    DOFade(spark, 0, kDuration * 0.5f).SetDelay(kDuration * 0.5f).SetUpdate(true).OnComplete([go] {
      go->SetActive(false);
    });
  }
}

bool TowerUpgradeBurst::IsPlaying() const {
  for (const Image* spark : sparks)
    if (spark && spark->gameObject()->activeSelf()) return true;
  return false;
}
