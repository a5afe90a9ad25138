/*
 * Paints one talent socket from state handed to it and plays the purchase effect. SetTalentData is
 * the full repaint and can be called again at will; UnlockAnimation changes only part of the look
 * and leaves `unlocked`, the checkmark and the trail to the next SetTalentData.
 */
#include "screens/menu/talent_ui.h"

#include <string>

#include "content/talent_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "progression/player_data.h"
#include "screens/menu/action_lines.h"
#include "screens/menu/notification_container.h"

using platform::Color;
using platform::GameObject;

namespace {
void SetActive(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}
}  // namespace

std::string TalentUI::CostLabel(int cost) {
  // Zero and negative costs both read "Free".
  if (cost <= 0) return "Free";
  return CurrencyGlyph(CurrencyType::Gold) + std::to_string(cost);
}

// A socket is bought, gated or buyable, and bought wins: `hidden` has no visible effect once
// `unlocked` is true. Null data keeps the previous pictures while everything else is still
// repainted.
void TalentUI::SetTalentData(const TalentData* data, TalentsTab* tab, bool isUnlocked, bool isHidden, int cost) {
  talentData = data;
  talentsTab = tab;
  unlocked = isUnlocked;
  hidden = isHidden;
  upgradeCost = cost;
  if (data) {
    if (imageLocked) imageLocked->sprite = data->talentImageLocked.LoadForDrawing();
    if (imageUnlocked) imageUnlocked->sprite = data->talentImageUnlocked.LoadForDrawing();
  }
  // Stops a fill animation still under way, which would otherwise go on overwriting the fill
  // amount set below.
  if (fill) platform::DOKill(fill);

  if (unlocked) {
    if (border) border->SetColor(kBoughtBorder);
    if (fill) fill->SetFillAmount(1);
    if (imageLocked) imageLocked->SetColor(Color::white());
    if (notification) notification->HideNotification();
  } else {
    if (border) border->SetColor(kLockedBorder);
    if (fill) fill->SetFillAmount(0);
    if (hidden) {
      if (notification) notification->HideNotification();
      // Alpha 0 makes the grey picture invisible under the cover; the other branches restore it to
      // opaque white.
      if (imageLocked) imageLocked->SetColor({1, 1, 1, 0});
    } else {
      if (imageLocked) imageLocked->SetColor(Color::white());
      PlayerData* wallet = PlayerData::Instance();
      // Holding exactly the price is enough: 300 gold against a cost of 300 shows the badge.
      // Without a wallet it stays hidden.
      const bool affordable = wallet && wallet->GetCurrencyAmount(CurrencyType::Gold) >= upgradeCost;
      if (notification) {
        if (affordable)
          notification->ShowNotification();
        else
          notification->HideNotification();
      }
    }
  }
  SetActive(hiddenImg, hidden && !unlocked);
  SetActive(unlockedCheckmark, unlocked);
  SetActive(unlockedBackgroundObject, unlocked);
  if (frame) frame->SetColor(unlocked ? kBoughtFrame : kLockedFrame);
  SetActive(pricePill, !unlocked && !hidden);
  if (priceText) priceText->SetText(CostLabel(upgradeCost));
  PaintTrail(unlocked);
}

void TalentUI::UnlockAnimation() {
  if (unlockParticles) unlockParticles->Play();
  platform::Haptics::PlayConstant(1, 0, kUnlockDuration);
  SetActive(hiddenImg, false);
  SetActive(pricePill, false);
  if (notification) notification->HideNotification();
  if (fill) {
    platform::DOKill(fill);
    fill->SetFillAmount(0);
    // The callback captures the border pointer alone, not the socket.
    platform::Image* ring = border;
    platform::DOFillAmount(fill, 1, kUnlockDuration).SetEase(platform::Ease::Linear).OnComplete([ring] {
      if (ring) ring->SetColor(kBoughtBorder);
    });
  } else if (border) {
    border->SetColor(kBoughtBorder);
  }
  if (platform::Transform* t = MyTransform()) {
    platform::DOKill(t);
    // An interrupted punch may leave the scale off, so it is reset before the new punch starts
    // from it.
    t->SetLocalScale({1, 1, 1});
    // The delay is 0.8 × 0.75 = 0.6 seconds, so the punch starts when the linear fill is three
    // quarters done and ends at 1.4 seconds.
    platform::DOPunchScale(t, {0.18f, 0.18f, 0}, kUnlockDuration, 6, 0.6f).SetDelay(kUnlockDuration * 0.75f);
  }
}

void TalentUI::Enable() {
  if (GameObject* c = Connector()) c->SetActive(true);
  MyGameObject()->SetActive(true);
}

void TalentUI::Disable() {
  if (GameObject* c = Connector()) c->SetActive(false);
  MyGameObject()->SetActive(false);
}

// Relies on sibling order: each connector must sit directly before its socket under the same
// parent. A socket at index 4 gets child 3. Whatever object is there is taken unchecked, so
// inserting another sibling between them would make Enable and Disable switch the wrong one.
GameObject* TalentUI::Connector() const {
  const platform::Transform* t = transform();
  const platform::Transform* parent = t ? t->parent() : nullptr;
  if (!parent) return nullptr;
  const int index = t->GetSiblingIndex();
  if (index <= 0) return nullptr;
  return parent->GetChild(index - 1)->gameObject();
}

void TalentUI::PaintTrail(bool lit) {
  for (platform::Image* dot : trailDots)
    if (dot) dot->SetColor(lit ? kLitTrail : kDarkTrail);
}
