/*
 * Drives two hammering builders and the reveal of an unlocked tower, on top of the tap handling in
 * the base class. LoadTowerData must come first, as it sets the towerID that storing the unlock
 * needs. A tap then gives one builder a single swing, the opening sets both swinging endlessly,
 * and the reveal shows the tower. Each swing is a tween from 0 to 1 that SwingAngle turns into the
 * arm's angle.
 */
#include "screens/menu/new_tower_anim.h"

#include <cmath>
#include <string>

#include "content/tower_skill_card_data.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"

namespace {

// The arm's angle through one swing (t 0..1): raise slowly, strike fast, settle back.
float SwingAngle(float t) {
  // The three pieces meet at their ends: 75 degrees at t 0.45, -30 at 0.58 and 0 at 1, so a
  // looping swing restarts without a jump. Halfway up the raise, at t 0.225, u is 0.5 and the
  // angle 56.25.
  if (t < 0.45f) {
    const float u = t / 0.45f;
    return 75 * (1 - (1 - u) * (1 - u));
  }
  if (t < 0.58f) {
    const float u = (t - 0.45f) / 0.13f;
    return 75 - 105 * u * u;
  }
  const float u = (t - 0.58f) / 0.42f;
  return -30 * (1 - u);
}

}  // namespace

// ---- the builders ----

void NewTowerAnim::Builder::Start() {
  if (!body) return;
  // A slow breathing bob while nobody taps.
  _idle = platform::DOScale(body, platform::Vector3{1.03f, 0.97f, 1}, 0.7f)
              .SetEase(platform::Ease::InOutSine)
              .SetLoops(-1, platform::LoopType::Yoyo)
              .handle();
}

void NewTowerAnim::Builder::ChangeAnimation(const std::string& newState) {
  state = newState;
  if (newState == "build")
    Swing(1);
  else if (newState == "build_loop")
    Swing(-1);
  else
    platform::Tweens::Kill(_swing);
}

void NewTowerAnim::Builder::Swing(int loops) {
  // Ends the previous swing first, or two tweens would turn the same arm.
  platform::Tweens::Kill(_swing);
  ++swings;
  if (!arm) return;
  platform::RectTransform* a = arm;
  platform::RectTransform* b = body;
  // Copied into the tween, so a later change of `facing` shows only from the next Swing.
  const float f = facing;
  _swing = platform::Tweens::To(0.0f, 1.0f, kSwingDuration,
                                [a, b, f](float t) {
                                  a->SetLocalEulerAngles({0, 0, f * SwingAngle(t)});
                                  // The whole figure dips on the blow.
                                  if (b && t > 0.5f && t < 0.7f) {
                                    // Half a sine wave: 0 at t 0.5 and 0.7, and 0.06 at 0.6, when
                                    // the body is scaled 1.06 wide and 0.94 high.
                                    const float k = std::sin((t - 0.5f) / 0.2f * 3.14159265f) * 0.06f;
                                    b->SetLocalScale({1 + k, 1 - k, 1});
                                  }
                                })
               .SetEase(platform::Ease::Linear)
               .SetLoops(loops)
               .SetTarget(a)
               .handle();
}

// ---- the presentation ----

void NewTowerAnim::LoadTowerData(const TowerSkillCardData& tower) {
  towerData = &tower;
  towerID = &tower.skillID;
  SpriteRef picture = tower.towerIcon;
  // A tower with three levels shows levels[2]; one with none keeps its icon.
  if (tower.levels.size() >= 5)
    picture = tower.levels[4].towerLevelImage;
  else if (!tower.levels.empty())
    picture = tower.levels.back().towerLevelImage;
  if (towerImage) towerImage->sprite = picture.LoadForDrawing();
  if (towerName) towerName->SetText(tower.skillName);
  if (towerDescription) towerDescription->SetText(tower.levels.empty() ? std::string() : tower.levels[0].description);
  // A presentation without its parts (no template) can never be tapped open: rather than hold
  // the unlock back for ever, it stores it at once.
  if (!clickTrigger) InstaFinish();
}

void NewTowerAnim::OnTap() {
  if (Builder* builder = clickCount % 2 ? builder1 : builder0) builder->ChangeAnimation("build");
}

void NewTowerAnim::OnOpen() {
  if (builder0) builder0->ChangeAnimation("build_loop");
  if (builder1) builder1->ChangeAnimation("build_loop");
}

void NewTowerAnim::StoreUnlock() {
  const std::string name = towerData ? towerData->skillName : std::string("the tower");
  // The name goes as null while towerID is unset, because the callback dereferences towerID.
  StoreUnlockOnce("NewTowerAnim", "tower", towerID ? &name : nullptr,
                  [this](TowersManager& towers) { towers.UnlockTower(*towerID); });
}

void NewTowerAnim::ShowTower() { RevealCard(towerObj); }

void NewTowerAnim::InstaFinish() { StoreAndClose(); }
