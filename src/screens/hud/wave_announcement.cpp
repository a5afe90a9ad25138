/*
 * Plays the wave banner as tweens on a shared set of pieces, followed by a routine that takes it
 * off again. ShowWaveAnnouncement is the entry: it clears what the last announcement left running,
 * activates the object and picks the elite or normal branch, which sets the pieces it needs and
 * starts its own hide routine. That routine waits, animates the pieces out and leads to the object
 * being deactivated. Each piece is optional and skipped when null.
 */
#include "screens/hud/wave_announcement.h"

#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using platform::Ease;
using platform::Vector2;
using platform::Vector3;

namespace {

// Gives null both for a null component and for a transform that is not a RectTransform, so callers
// need a single test.
platform::RectTransform* RectOf(platform::Component* c) {
  return c ? dynamic_cast<platform::RectTransform*>(c->transform()) : nullptr;
}

void SetActive(platform::Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}

}  // namespace

void WaveAnnouncement::Awake() { gameObject()->SetActive(false); }

void WaveAnnouncement::KillPieceTweens() {
  for (platform::Component* c :
       {static_cast<platform::Component*>(waveText), static_cast<platform::Component*>(waveTextShadow),
        static_cast<platform::Component*>(topEliteWarning), static_cast<platform::Component*>(bottomEliteWarning),
        static_cast<platform::Component*>(newWaveGlow)})
    if (c) platform::DOKill(c->gameObject());
  if (newWaveShield) platform::DOKill(newWaveShield);
}

void WaveAnnouncement::ShowWaveAnnouncement(int waveNumber, bool isElite) {
  StopRoutine(_hideRoutine);
  // Stopping the routine is not enough: an elite hide can have finished its routine while the
  // shadow's fade is still running, and that fade deactivates the whole object when it completes.
  KillPieceTweens();
  gameObject()->SetActive(true);
  if (isElite)
    ShowElite();
  else
    ShowNewWave(waveNumber);
}

void WaveAnnouncement::ShowElite() {
  if (newWaveShield) newWaveShield->SetActive(false);
  SetActive(newWaveGlow, false);
  SetActive(waveText, true);
  SetActive(waveTextShadow, true);
  SetActive(topEliteWarning, true);
  SetActive(bottomEliteWarning, true);

  if (waveText) waveText->SetText("ELITE INCOMING");
  if (waveTextShadow) {
    waveTextShadow->SetAlpha(0);
    platform::DOFade(waveTextShadow, 1, 0.5f);
  }
  if (platform::RectTransform* text = RectOf(waveText)) {
    // The text waits 800 units to the right while the shadow band fades in for 0.5 s, then slides
    // to x = 0.
    text->SetAnchoredPosition({800, text->anchoredPosition().y});
    platform::DOAnchorPosX(text, 0, 0.3f).SetDelay(0.5f).SetEase(Ease::OutBack);
  }
  const std::pair<platform::RectTransform*, float> stripes[] = {{topEliteWarning, -400.0f},
                                                                {bottomEliteWarning, 400.0f}};
  for (auto [stripe, slideTo] : stripes) {
    if (!stripe) continue;
    stripe->SetLocalScale({1, 0, 0});
    stripe->SetAnchoredPosition({0, stripe->anchoredPosition().y});
    platform::DOScale(stripe, Vector3(1, 1, 1), 0.2f);
    // The slide lasts 4 s but the hide ends it after about 3 s (2.5 up, then 0.5), so the stripes
    // are still moving when they close, some 300 of their 400 units along.
    platform::DOAnchorPosX(stripe, slideTo, 4).SetEase(Ease::Linear);
  }
  PlaySFX(battle::PlayableClip(ClipRef{"elite_alarm"}), false);
  _hideRoutine = StartRoutine(_HideEliteAnnouncement(kEliteShowTime));
}

void WaveAnnouncement::ShowNewWave(int waveNumber) {
  SetActive(waveText, false);
  SetActive(waveTextShadow, false);
  SetActive(topEliteWarning, false);
  SetActive(bottomEliteWarning, false);
  SetActive(newWaveGlow, true);

  if (newWaveText) newWaveText->SetText("WAVE\n<size=200%>" + std::to_string(waveNumber));
  if (newWaveShield) {
    newWaveShield->SetActive(true);
    platform::Transform* shield = newWaveShield->transform();
    shield->SetLocalScale(Vector3::zero());
    platform::DOScale(shield, 1, 0.3f).SetEase(Ease::OutBack);
  }
  if (newWaveGlow) {
    // Starts from transparent white, whatever opacity an interrupted fade left behind.
    newWaveGlow->SetColor({1, 1, 1, 0});
    platform::DOFade(newWaveGlow, 0.5f, 0.3f);
  }
  PlaySFX(battle::PlayableClip(ClipRef{"wave_start"}), false);
  _hideRoutine = StartRoutine(_HideNewWaveAnnouncement(kNormalShowTime));
}

platform::Routine WaveAnnouncement::_HideEliteAnnouncement(float seconds) {
  co_await platform::Seconds{seconds};
  if (platform::RectTransform* text = RectOf(waveText)) {
    platform::DOKill(text);
    platform::DOAnchorPosX(text, -800, 0.3f).SetEase(Ease::InBack);
  }
  if (waveTextShadow) {
    platform::DOKill(waveTextShadow);
    // This fade ends 0.8 s into the exit, after the text has left (0.3 s) and the stripes have
    // closed (0.5 + 0.2 = 0.7 s), so deactivating the object cuts nothing short.
    platform::DOFade(waveTextShadow, 0, 0.3f).SetDelay(0.5f).OnComplete([this] { gameObject()->SetActive(false); });
  }
  const bool stripesShown = topEliteWarning && topEliteWarning->gameObject()->activeSelf();
  if (stripesShown) {
    co_await platform::Seconds{0.5f};
    for (platform::RectTransform* stripe : {topEliteWarning, bottomEliteWarning}) {
      if (!stripe) continue;
      platform::DOKill(stripe);
      platform::DOScale(stripe, Vector3(1, 0, 0), 0.2f);
    }
  }
  // If the stripes were shown, 0.5 of the 0.8 s has already been waited and 0.3 remains; otherwise
  // the full 0.8 is still due.
  if (!waveTextShadow) {
    // No shadow whose fade ends the banner: hide it when that fade would have ended.
    co_await platform::Seconds{stripesShown ? 0.3f : 0.8f};
    gameObject()->SetActive(false);
  }
}

platform::Routine WaveAnnouncement::_HideNewWaveAnnouncement(float seconds) {
  co_await platform::Seconds{seconds};
  // The entry tweens take 0.3 s and are over long before the 1.8 s wait ends, so none has to be
  // stopped first.
  if (newWaveGlow) platform::DOFade(newWaveGlow, 0, 0.3f);
  if (newWaveShield) platform::DOScale(newWaveShield->transform(), 0, 0.3f).SetEase(Ease::InBack);
  // As long as the exit tweens, so the object is switched off only once the shield has shrunk
  // away.
  co_await platform::Seconds{0.3f};
  gameObject()->SetActive(false);
}
