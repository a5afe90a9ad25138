/*
 * Plays the merging of three gear items into a new one. Show puts every animated part back to its
 * starting state, fills the tiles and starts the _Show routine, which fades the screen in, calls
 * PlayMerge and later allows the closing tap. PlayMerge does not wait: it schedules tweens with
 * delays counted from its call, so the waits in _Show have to match them. Tapped does nothing
 * until animationCompleted is set. CreateGearMergeAnim builds the screen once, inactive, and it
 * can be shown again after closing.
 */
#include "screens/chest/gear_merge_anim.h"

#include <cmath>
#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "content/item_data.h"
#include "platform/audio/haptics.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "screens/chest/chest_click_trigger.h"
#include "screens/chest/chest_presentation.h"
#include "screens/chest/gear_item_element.h"
#include "screens/effects/auto_rotator.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

using namespace platform;

namespace {

void SetAlpha(Graphic* g, float a) {
  if (!g) return;
  Color c = g->color();
  c.a = a;
  g->SetColor(c);
}

// The cast relies on the tile's object having been made with a RectTransform, as
// BuildGearItemElement does through AddChildRect.
RectTransform* RectOf(GearItemElement* tile) { return tile ? static_cast<RectTransform*>(tile->transform()) : nullptr; }

}  // namespace

// Undoes what the previous run left behind: tiles gathered at the centre, shrunk to 0.4, tilted
// and switched off, and texts at full size.
void GearMergeAnim::Show(const ItemData& first, const ItemData& second, const ItemData& third, const ItemData& result) {
  GearItemElement* tiles[3] = {item1, item2, item3};
  for (int i = 0; i < 3; ++i) {
    RectTransform* rt = RectOf(tiles[i]);
    if (!rt) continue;
    // The layout positions are recorded on the first call only. After a merge the tiles stand at
    // {0, 0}, and recording again would make them all start from the centre.
    if (!posSaved) itemPositions[static_cast<size_t>(i)] = rt->anchoredPosition();
    rt->SetAnchoredPosition(itemPositions[static_cast<size_t>(i)]);
    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalEulerAngles({0, 0, 0});
    tiles[i]->gameObject()->SetActive(true);
  }
  posSaved = true;
  // Zero width and height hide these parts until PlayMerge pops each one out at its own time.
  if (newItemTitleTXT) newItemTitleTXT->transform()->SetLocalScale({0, 0, 1});
  if (attackObj) attackObj->transform()->SetLocalScale({0, 0, 1});
  if (healthObj) healthObj->transform()->SetLocalScale({0, 0, 1});
  // The last run tinted the background a warm yellow at the flash; white takes that away.
  if (background) background->SetColor(Color::white());
  SetAlpha(flash, 0);
  SetAlpha(glow, 0);
  if (resultItem) {
    resultItem->transform()->SetLocalScale({0, 0, 1});
    resultItem->LoadItemData(result);
  }
  animationCompleted = false;
  gameObject()->SetActive(true);
  wardkeep::HideTapToContinue(tapToContinueTXT ? tapToContinueTXT->gameObject() : nullptr, tapToContinueTXT);
  // The screen stays invisible until the routine fades it in.
  if (canvasGroup) canvasGroup->SetAlpha(0);
  if (item1) item1->LoadItemData(first);
  if (item2) item2->LoadItemData(second);
  if (item3) item3->LoadItemData(third);
  if (newItemTitleTXT) newItemTitleTXT->SetText(result.itemName);
  if (attackTXT) attackTXT->SetText(std::to_string(result.damage));
  if (healthTXT) healthTXT->SetText(std::to_string(result.health));
  // A routine left over from an earlier Show would call PlayMerge a second time and accept the
  // closing tap too early.
  if (_showRoutine) StopRoutine(_showRoutine);
  _showRoutine = StartRoutine(_Show());
}

Routine GearMergeAnim::_Show() {
  if (canvasGroup) DOFade(canvasGroup, 1, 0.15f);
  co_await Seconds{0.15f + kMergeDelay};
  PlayMerge();
  // Waits for the rest of the time: 0.15 + kMergeDelay + (kCompleteAfter - 0.15 - kMergeDelay) =
  // kCompleteAfter. Changing kMergeDelay therefore moves the merge but not the moment the prompt
  // appears.
  co_await Seconds{kCompleteAfter - 0.15f - kMergeDelay};
  animationCompleted = true;
  wardkeep::ShowTapToContinue(tapToContinueTXT ? tapToContinueTXT->gameObject() : nullptr, tapToContinueTXT);
  // Forgets the finished routine, so the next Show has nothing to stop.
  _showRoutine = {};
}

void GearMergeAnim::PlayMerge() {
  // 0.0-0.9 the three shake harder and harder; 0.9-1.3 they rush together; 1.3 flash, the result
  // pops out; then its title (1.7), attack (1.95) and health (2.2).
  GearItemElement* tiles[3] = {item1, item2, item3};
  for (int i = 0; i < 3; ++i) {
    RectTransform* rt = RectOf(tiles[i]);
    if (!rt) continue;
    // Offsets of 0, 1.7 and 3.4 radians keep the three tiles from shaking in step.
    const float phase = static_cast<float>(i) * 1.7f;
    Tweens::To(0.0f, 1.0f, 0.9f,
               [rt, phase](float t) {
                 // The factor t makes the swing grow from 0 to at most 9 degrees; halfway, at 0.45
                 // s, the limit is 4.5. The 40 radians give a little over six swings in 0.9 s. The
                 // tile ends tilted, which Show resets.
                 rt->SetLocalEulerAngles({0, 0, std::sin(t * 40 + phase) * 9 * t});
               })
        .SetEase(Ease::Linear)
        .SetTarget(rt);
    // InBack first pulls the tile slightly away from the centre before it rushes in. The move and
    // the shrinking share delay and length, so both end at 1.3 s.
    DOAnchorPos(rt, {0, 0}, 0.4f).SetDelay(0.9f).SetEase(Ease::InBack);
    // The tile goes off at 1.3 s, just as the result starts to grow in the same place.
    DOScale(rt, 0.4f, 0.4f).SetDelay(0.9f).SetEase(Ease::InQuad).OnComplete([rt] {
      rt->gameObject()->SetActive(false);
    });
  }
  GearMergeAnim* self = this;
  // An empty tween used as a timer: its completion fires the vibration, the sound and the
  // background tint at 1.3 s.
  Tweens::To(0.0f, 1.0f, 1.3f, [](float) {})
      .OnComplete([self] {
        Haptics::PlayPreset(HapticPreset::Success);
        PlaySFX(battle::PlayableClip(ClipRef{"reward_item"}), 1.2f);
        if (self->background) DOColor(self->background, Color{1, 0.93f, 0.7f, 1}, 0.3f);
      })
      .SetTarget(this);
  if (flash) {
    // Rises from 1.25 to 1.33 s, so the flash is covering the screen when the tiles give way to
    // the result at 1.3 s. The fade out starts at 1.35 s, after the first has ended, so the two do
    // not compete for the alpha.
    DOFade(flash, 0.95f, 0.08f).SetDelay(1.25f);
    DOFade(flash, 0, 0.6f).SetDelay(1.35f);
  }
  if (glow) DOFade(glow, 0.9f, 0.4f).SetDelay(1.3f);
  if (resultItem) DOScale(resultItem->transform(), 1.0f, 0.45f).SetDelay(1.3f).SetEase(Ease::OutBack);
  if (newItemTitleTXT) DOScale(newItemTitleTXT->transform(), 1.0f, 0.35f).SetDelay(1.7f).SetEase(Ease::OutBack);
  if (attackObj) DOScale(attackObj->transform(), 1.0f, 0.3f).SetDelay(1.95f).SetEase(Ease::OutBack);
  // The last step ends 2.5 s after PlayMerge began; the second wait in _Show should not be
  // shorter, or the prompt comes before the health value has settled.
  if (healthObj) DOScale(healthObj->transform(), 1.0f, 0.3f).SetDelay(2.2f).SetEase(Ease::OutBack);
}

// Clears the flag before hiding, so a further press has no effect until another run has completed.
void GearMergeAnim::Tapped() {
  if (!animationCompleted) return;
  animationCompleted = false;
  gameObject()->SetActive(false);
}

namespace wardkeep {

GearMergeAnim* CreateGearMergeAnim() {
  Canvas* canvas = Canvas::Create("GearMergeAnim", kPresentationSortingOrder);
  GameObject* root = canvas->gameObject();
  root->SetActive(false);
  Transform* rt = canvas->transform();
  auto* anim = root->AddComponent<GearMergeAnim>();
  anim->canvasGroup = root->AddComponent<CanvasGroup>();
  auto* trigger = root->AddComponent<ChestClickTrigger>();
  // Presses during the merge arrive here as well; Tapped drops them.
  trigger->pointerDown.Subscribe([anim] { anim->Tapped(); });

  anim->background =
      AddArtImage(AddStretchedRect("Background", rt), "presentations/merge_background", palette::Night(0.94f));
  anim->background->raycastTarget = true;
  RectTransform* rays = AddRect("Rays", rt, {540, 860}, {1500, 1500});
  AddArtImage(rays, "presentations/rays", Color{1, 0.85f, 0.4f, 0});
  rays->gameObject()->AddComponent<AutoRotator>()->rotationSpeed = 12;

  // Shares its centre with the rays, so the tiles rush to the middle of the rays and the result
  // grows there.
  RectTransform* pivot = AddRect("Pivot", rt, {540, 860}, {900, 900});
  anim->glow =
      AddArtImage(AddChildRect("Glow", pivot, {0, 0}, {700, 700}), "presentations/glow", Color{1, 0.9f, 0.5f, 0});
  // Overrides the colour AddArtImage gave it, so the glow starts invisible and PlayMerge raises it
  // to 0.9.
  anim->glow->SetColor(Color{1, 1, 1, 0});
  // The three tiles stand around the pivot's centre, which is the {0, 0} PlayMerge sends them to.
  // The result tile waits at that point and is larger, 300 against 220.
  anim->item1 = BuildGearItemElement(pivot, {-300, -60}, 220);
  anim->item2 = BuildGearItemElement(pivot, {0, 240}, 220);
  anim->item3 = BuildGearItemElement(pivot, {300, -60}, 220);
  anim->resultItem = BuildGearItemElement(pivot, {0, 0}, 300);

  RectTransform* title = AddRect("Title", rt, {540, 360}, {960, 130});
  anim->newItemTitleTXT = AddText(title, "", 84, palette::gold, true);
  AddText(AddRect("Caption", rt, {540, 260}, {900, 70}), "New item!", 52, palette::cream, true);

  RectTransform* attack = AddRect("Attack", rt, {360, 1300}, {320, 110});
  AddImage(attack, nullptr, palette::Panel(0.95f));
  AddText(AddChildRect("Label", attack, {0, 28}, {300, 50}), "Attack", 36, palette::cream, true);
  anim->attackTXT = AddText(AddChildRect("Value", attack, {0, -22}, {300, 60}), "", 52, Color::white(), true);
  // The whole box is what gets scaled, so the backing, the label and the number pop out together;
  // Show changes just the number.
  anim->attackObj = attack->gameObject();
  RectTransform* health = AddRect("Health", rt, {720, 1300}, {320, 110});
  AddImage(health, nullptr, palette::Panel(0.95f));
  AddText(AddChildRect("Label", health, {0, 28}, {300, 50}), "Health", 36, palette::cream, true);
  anim->healthTXT = AddText(AddChildRect("Value", health, {0, -22}, {300, 60}), "", 52, Color::white(), true);
  anim->healthObj = health->gameObject();

  anim->flash = AddImage(AddStretchedRect("Flash", rt), Sprite::White(), Color{1, 1, 1, 0});
  anim->tapToContinueTXT =
      AddText(AddRect("TapToContinue", rt, {540, 1770}, {800, 110}), "Tap to continue", 58, Color::white(), true);
  return anim;
}

}  // namespace wardkeep
