/*
 * Plays one of three effects as a set of overlapping tweens on the presentation's parts. Play()
 * clears the previous run, notes where the stage rests, starts the tweens for its kind and
 * schedules the `played` event. Tweens are registered through Track, so that Stop() can end them
 * by handle together with the pending event. Within an effect the delays are offsets from one
 * common start, so changing one duration usually means moving the delays that follow it.
 */
#include "screens/chest/chest_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

using namespace platform;

namespace {

constexpr float kPi = 3.14159265f;

// The direction of the k-th sparkle: golden-angle steps spread any number of them evenly
// without a draw from the shared generator (effects never move the game's random sequence).
Vector2 SparkleDirection(int k) {
  // Step 0 points at 0.6 radians (about 34 degrees) and step 1 at about 3.0 (172 degrees); the
  // result has length 1, so callers multiply it by a distance.
  const float a = static_cast<float>(k) * 2.39996323f + 0.6f;
  return {std::cos(a), std::sin(a)};
}

void SetAlpha(Graphic* g, float a) {
  if (!g) return;
  Color c = g->color();
  c.a = a;
  g->SetColor(c);
}

}  // namespace

void ChestFeedback::Track(Tween& tween) { _tweens.push_back(tween.handle()); }

void ChestFeedback::Play() {
  // Without this, a quick second Play() would leave two sets of tweens driving the same parts, and
  // `played` would be raised for the earlier run as well.
  Stop();
  // Saved once only, because the open effect moves the stage: reading it again on a replay would
  // add openOffset a second time, for instance -660 instead of -330.
  if (stage && !_stageHomeSaved) {
    _stageHome = stage->anchoredPosition();
    _stageHomeSaved = true;
  }
  _playing = true;
  switch (kind) {
    case Kind::Appear:
      PlayAppear();
      break;
    case Kind::Click:
      PlayClick();
      break;
    case Kind::Open:
      PlayOpen();
      break;
  }
  _playedRoutine = DelayedAction(duration, [this] {
    // The handle is cleared before the event is raised, so a listener that calls Play() or Stop()
    // does not try to stop the routine it is running in.
    _playedRoutine = {};
    // The appear effect keeps wobbling; the others are done.
    if (kind != Kind::Appear) _playing = false;
    played.Invoke();
  });
}

// `played` is not raised for a stopped effect, and the parts are not put back to rest.
void ChestFeedback::Stop() {
  for (const TweenHandle& h : _tweens) Tweens::Kill(h);
  _tweens.clear();
  if (_playedRoutine) StopRoutine(_playedRoutine);
  _playedRoutine = {};
  _playing = false;
}

void ChestFeedback::PlayAppear() {
  if (fadeGroup) {
    fadeGroup->SetAlpha(0);
    Track(DOFade(fadeGroup, 1, 0.25f).SetEase(Ease::OutQuad));
  }
  if (model) {
    model->SetLocalScale({0.05f, 0.05f, 1});
    Track(DOScale(model, 1.0f, 0.5f).SetEase(Ease::OutBack));
    // Every 1.8 s a short wiggle with a hop of the scale: the model asks to be tapped.
    RectTransform* m = model;
    // The first 30 % of each loop moves (0.54 s) and the rest is still. The 0.9 s delay lets the
    // 0.5 s pop-in finish first, since both write the model's scale.
    Track(Tweens::To(0.0f, 1.0f, 1.8f,
                     [m](float t) {
                       // Sets the exact rest pose, as the last moving frame seldom falls right on
                       // the end of the wiggle.
                       if (t > 0.3f) {
                         m->SetLocalEulerAngles({0, 0, 0});
                         m->SetLocalScale({1, 1, 1});
                         return;
                       }
                       const float u = t / 0.3f;
                       // Two full swings of up to 6 degrees that die away; halfway through, the
                       // hop peaks at a scale of (0.97, 1.06).
                       const float angle = std::sin(u * kPi * 4) * (1 - u) * 6;
                       const float bump = std::sin(u * kPi) * 0.06f;
                       m->SetLocalEulerAngles({0, 0, angle});
                       m->SetLocalScale({1 - bump * 0.5f, 1 + bump, 1});
                     })
              .SetEase(Ease::Linear)
              .SetLoops(-1)
              .SetDelay(0.9f)
              .SetTarget(m));
  }
  if (glow) {
    SetAlpha(glow, 0);
    Track(DOFade(glow, 0.3f, 0.5f));
  }
}

void ChestFeedback::PlayClick() {
  // A negative intensity counts as 0, which leaves no punch or shake.
  const float i = std::max(0.0f, intensity);
  if (model) {
    Track(DOPunchScale(model, {0.16f * i, -0.13f * i, 0}, 0.35f, 7, 0.7f));
    RectTransform* m = model;
    Track(Tweens::To(0.0f, 1.0f, 0.35f,
                     [m, i](float t) {
                       m->SetLocalEulerAngles({0, 0, std::sin(t * kPi * 5) * (1 - t) * 7 * i});
                     })
              .SetEase(Ease::Linear)
              .SetTarget(m));
  }
  // The target alpha is 0.22 at intensity 1 and 0.88 at 4; from 5 on it stays at the 0.9 cap.
  if (glow) {
    // Brighter with every tap: the chest fills with light before it bursts.
    Track(DOFade(glow, std::min(0.9f, 0.22f * i), 0.15f));
    Track(DOPunchScale(glow->rectTransform(), {0.12f * i, 0.12f * i, 0}, 0.35f, 4, 0.5f));
  }
  if (!sparkles.empty()) {
    // Each burst takes the next three sparkles and wraps round: with eight, the third burst uses
    // 6, 7 and 0. The direction uses the unwrapped number, so a reused sparkle flies another way.
    const int burst = _bursts++;
    for (int s = 0; s < 3; ++s) {
      const int k = (burst * 3 + s) % static_cast<int>(sparkles.size());
      RectTransform* sp = sparkles[static_cast<size_t>(k)];
      if (!sp) continue;
      const Vector2 d = SparkleDirection(burst * 3 + s);
      sp->SetAnchoredPosition(d * 120.0f);
      sp->SetLocalScale({0.55f, 0.55f, 1});
      auto* img = sp->gameObject()->GetComponent<Image>();
      SetAlpha(img, 1);
      Track(DOAnchorPos(sp, d * (250.0f + 30.0f * i), 0.45f).SetEase(Ease::OutQuad));
      Track(DOLocalRotate(sp, {0, 0, 160}, 0.45f, RotateMode::Beyond360));
      if (img) Track(DOFade(img, 0, 0.3f).SetDelay(0.15f));
    }
  }
}

void ChestFeedback::PlayOpen() {
  // Three scale tweens run back to back: squash until 0.14 s, stretch until 0.26 s, then settle
  // until 0.66 s. Each delay is the sum of the durations before it; an overlap would have two
  // tweens writing one scale.
  if (stage) {
    const Vector3 settle{openScale, openScale, 1};
    Track(DOScale(stage, Vector3{1.22f, 0.78f, 1}, 0.14f).SetEase(Ease::OutQuad));
    Track(DOScale(stage, Vector3{0.9f, 1.18f, 1}, 0.12f).SetDelay(0.14f).SetEase(Ease::OutQuad));
    Track(DOScale(stage, settle, 0.4f).SetDelay(0.26f).SetEase(Ease::OutBack));
    Track(DOAnchorPos(stage, _stageHome + openOffset, 0.45f).SetDelay(0.3f).SetEase(Ease::OutCubic));
  }
  // The lid flies open at the top of the squash.
  ChestFeedback* self = this;
  // An empty tween used as a timer. Being tracked, it is cancelled by Stop(), so a stopped effect
  // does not swap the picture afterwards.
  Track(Tweens::To(0.0f, 1.0f, 0.2f, [](float) {})
            .OnComplete([self] {
              if (self->modelImage && self->openSprite) self->modelImage->sprite = self->openSprite;
            })
            .SetTarget(this));
  // The fade ends at 0.5 s and the growth at 0.53 s, so the model is gone before it stops growing.
  if (fadeOutModel && model) {
    Track(DOScale(model, 1.7f, 0.35f).SetDelay(0.18f).SetEase(Ease::OutQuad));
    if (modelImage) Track(DOFade(modelImage, 0, 0.3f).SetDelay(0.2f));
  }
  if (flash) {
    // Peaks at 0.23 s, holds for 0.03 s and then fades out.
    SetAlpha(flash, 0);
    Track(DOFade(flash, 0.9f, 0.06f).SetDelay(0.17f));
    Track(DOFade(flash, 0, 0.5f).SetDelay(0.26f).SetEase(Ease::OutQuad));
  }
  if (glow) {
    RectTransform* g = glow->rectTransform();
    g->SetLocalScale({0.7f, 0.7f, 1});
    Track(DOFade(glow, 1, 0.12f).SetDelay(0.18f));
    Track(DOScale(g, 2.1f, 0.6f).SetDelay(0.18f).SetEase(Ease::OutCubic));
    // Starts after the rise has ended at 0.3 s and leaves the glow at 0.55 behind the open model.
    Track(DOFade(glow, 0.55f, 0.5f).SetDelay(0.5f));
  }
  if (rays) Track(DOScale(rays, 1.45f, 0.6f).SetDelay(0.2f).SetEase(Ease::OutBack));
  for (size_t k = 0; k < sparkles.size(); ++k) {
    RectTransform* sp = sparkles[k];
    if (!sp) continue;
    const Vector2 d = SparkleDirection(static_cast<int>(k));
    // Sparkles fall into three rings by index, at 380, 450 and 520 units, so the burst has depth.
    const float reach = 380.0f + 70.0f * static_cast<float>(k % 3);
    sp->SetAnchoredPosition(d * 40.0f);
    sp->SetLocalScale({0.4f, 0.4f, 1});
    auto* img = sp->gameObject()->GetComponent<Image>();
    SetAlpha(img, 0);
    if (img) {
      Track(DOFade(img, 1, 0.05f).SetDelay(0.2f));
      // Fade, flight and spin all end at 1.0 s, so a sparkle vanishes just as it comes to rest.
      Track(DOFade(img, 0, 0.35f).SetDelay(0.65f));
    }
    Track(DOAnchorPos(sp, d * reach, 0.8f).SetDelay(0.2f).SetEase(Ease::OutCubic));
    Track(DOScale(sp, 1.1f, 0.5f).SetDelay(0.2f).SetEase(Ease::OutBack));
    Track(DOLocalRotate(sp, {0, 0, 240}, 0.8f, RotateMode::Beyond360).SetDelay(0.2f));
  }
}
