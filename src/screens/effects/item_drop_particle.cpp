/*
 * OnEnable finds the player, hides the item at scale 0 and starts _Drop, which runs the rest as
 * one coroutine. Tweens move the item until it rests; after that the coroutine sets the position
 * itself each frame.
 */
#include "screens/effects/item_drop_particle.h"

#include "devtools/player.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"

void ItemDropParticle::OnEnable() {
  if (started_) return;
  started_ = true;
  Player* player = Player::instance ? Player::instance : platform::SceneManager::FindObjectOfType<Player>();
  playerTransform = player ? player->transform() : nullptr;
  player_ = playerTransform;
  platform::Transform* t = transform();
  // Read before the scale is zeroed, or the pop would end at 0.
  targetSize = t->localScale();
  t->SetLocalScale({0, 0, 0});
  StartRoutine(_Drop());
}

platform::Routine ItemDropParticle::_Drop() {
  platform::Transform* t = transform();
  co_await platform::Seconds{platform::Random::Range(0.0f, 0.2f)};

  PlaySFX(platform::AudioClip::Load("item_drop"), true);
  platform::DOScale(t, targetSize, kPopTime);
  const float groundY = groundPosY;
  platform::DOMoveY(t, t->position().y + platform::Random::Range(0.2f, 0.4f), kHopTime)
      .SetEase(platform::Ease::OutQuad)
      .OnComplete([t, groundY] { platform::DOMoveY(t, groundY, kHopTime).SetEase(platform::Ease::InQuad); });
  platform::DOMoveX(t, t->position().x + platform::Random::Range(-0.6f, 0.6f), kDriftTime);
  // The hop takes 0.3 s up and 0.3 s down, as long as the drift, so the item lies still for the
  // extra 0.3 to 0.5 s.
  co_await platform::Seconds{kDriftTime + platform::Random::Range(0.3f, 0.5f)};

  // A tween still running would fight the positions set below.
  platform::DOKill(t);
  moveToPlayerStartPos = t->position();
  float elapsed = 0;
  while (player_ && elapsed < kFlyTime) {
    co_await platform::NextFrame{};
    // Fetched again after the wait, as the player may have gone during that frame.
    platform::Transform* target = player_.Get();
    if (!target) break;
    elapsed += platform::Time::deltaTime;
    t->SetPosition(platform::Vector3::Lerp(moveToPlayerStartPos, target->position(), elapsed / kFlyTime));
  }
  platform::Destroy(gameObject());
}
