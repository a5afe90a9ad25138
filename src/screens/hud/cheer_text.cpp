/*
 * Counts enemy deaths in a ring of timestamps and, when enough of them fall close together, pops
 * up a word in three tweened stages. Enabling subscribes to the global death event and disabling
 * drops it, so deaths are heard only in between. Each death goes through NoteKill, which may call
 * StartAnimation; tween completions then lead on to EndAnimation and ResetAnim, which restores the
 * zero scale and tilt the next cheer starts from.
 */
#include "screens/hud/cheer_text.h"

#include "battle/enemy.h"
#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"

using platform::Ease;
using platform::Vector3;

namespace {
platform::Transform* WordOf(CheerText& cheer) { return cheer.image ? cheer.image->transform() : cheer.transform(); }
}  // namespace

void CheerText::Awake() { ResetAnim(); }

void CheerText::OnEnable() {
  if (subscription_ == 0) subscription_ = Enemy::OnAnyDeath.Subscribe([this](Enemy&) { NoteKill(); });
}

void CheerText::OnDisable() {
  Enemy::OnAnyDeath.Unsubscribe(subscription_);
  subscription_ = 0;
}

void CheerText::OnDestroy() { OnDisable(); }

void CheerText::NoteKill() {
  const double now = platform::Time::timeAsDouble;
  kills_[nextKill_] = now;
  nextKill_ = (nextKill_ + 1) % killsForCheer;
  if (killCount_ < killsForCheer) ++killCount_;
  if (killCount_ < killsForCheer) return;
  // nextKill_ now points at the oldest of the last killsForCheer kills.
  const double oldest = kills_[nextKill_];
  // Kills at 0.0, 0.2, 0.5, 0.7 and 0.9 s span 0.9, so the fifth cheers with the default window of
  // 1. A sixth at 1.1 is measured from 0.2 and passes too, but the cooldown stops it.
  if (now - oldest > killWindow) return;
  if (now - lastCheer_ < cooldown) return;
  lastCheer_ = now;
  StartAnimation();
}

void CheerText::StartAnimation() {
  platform::Transform* word = WordOf(*this);
  if (image && !sprites.empty()) {
    const int pick = platform::Random::Range(0, static_cast<int>(sprites.size()));
    if (sprites[pick]) image->sprite = sprites[pick];
  }
  // Cuts a cheer that is still running, so its pending shrink does not pull down the new word.
  platform::DOKill(word);
  platform::DOLocalRotate(word, Vector3::zero(), animLength);
  platform::DOScale(word, animScale, animLength).SetEase(Ease::OutBack).OnComplete([this] { EndAnimation(); });
  if (particle) {
    PlaceParticle();
    particle->Play();
  }
  PlaySFX(battle::PlayableClip(ClipRef{"cheer"}), false);
}

void CheerText::EndAnimation() {
  platform::Transform* word = WordOf(*this);
  platform::DOScale(word, 0, animLength).SetDelay(animDelay).SetEase(Ease::InBack).OnComplete([this] { ResetAnim(); });
}

void CheerText::ResetAnim() {
  platform::Transform* word = WordOf(*this);
  word->SetLocalScale(Vector3::zero());
  word->SetLocalEulerAngles({0, 0, initialRot});
}

void CheerText::PlaceParticle() {
  if (!camera) return;
  // Under an overlay canvas a UI object's world position is its screen pixel.
  const Vector3 screen = WordOf(*this)->position();
  // Distance from the camera to the plane z = 0 when it looks along +z: a camera at z = -10 gives
  // 10.
  const float depth = -camera->transform()->position().z;
  Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  world.z = 0;
  particle->transform()->SetPosition(world);
}
