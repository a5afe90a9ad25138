/*
 * Runs the talents page at run time: it binds the sockets of two lines to the talent entries and
 * to how many of each line are bought, and drives the pop-up, the purchase and the opening scroll.
 * The bought count of a line doubles as the index of its next entry, so socket order must match
 * entry order. AssignSockets is the one refresh path, run on waking, on enabling, on each wallet
 * update and after a purchase. While a bought socket plays its animation, socketBeingAnimated
 * keeps that refresh off it. OnDisable brings all pending work to its end state, so the page can
 * be left at any moment.
 */
#include "screens/menu/talents_tab.h"

#include <algorithm>
#include <string>

#include "content/talent_data.h"
#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/notification_owner.h"
#include "screens/menu/talent_ui.h"

using platform::Debug;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

namespace {

// Without a PlayerData the wallet counts as empty, so only sockets with a price of zero or less
// pass as affordable.
int Gold() {
  PlayerData* wallet = PlayerData::Instance();
  return wallet ? wallet->GetCurrencyAmount(CurrencyType::Gold) : 0;
}

// Looks at direct children only and keeps sibling order, which becomes each socket's position. The
// connector objects standing between the sockets carry no TalentUI and are passed over, so they
// don't shift the numbering.
void CollectSockets(platform::Transform* parent, std::vector<TalentUI*>& out) {
  out.clear();
  if (!parent) return;
  for (platform::Transform* child : parent->children())
    if (TalentUI* socket = child->gameObject()->GetComponent<TalentUI>()) out.push_back(socket);
}

// World-space bottom of the socket, which changes as the list scrolls; ScrollToBottom depends on
// that while it searches for a position. A missing socket or rect gives 0.
float LowerEdge(const TalentUI* socket) {
  const RectTransform* rect = socket ? dynamic_cast<const RectTransform*>(socket->transform()) : nullptr;
  return rect ? rect->WorldRect().yMin() : 0;
}

// Centres are comparable between the two lines whatever their socket sizes, and scrolling moves
// both alike, so the order of two centres holds at any scroll position.
float CentreY(const TalentUI* socket) {
  const RectTransform* rect = socket ? dynamic_cast<const RectTransform*>(socket->transform()) : nullptr;
  return rect ? rect->WorldRect().center().y : 0;
}

}  // namespace

// Needs the socket parents and pop-up parts wired beforehand, since everything is collected here
// once. The steps build on each other: sockets first, then their badges, then the wallet
// subscription and first fill, which work on the collected lists.
void TalentsTab::Awake() {
  CollectSockets(smallTalentsParent, smallTalentSockets);
  CollectSockets(bigTalentsParent, bigTalentSockets);
  for (int line = 0; line < 2; ++line) {
    std::vector<TalentUI*>& sockets = line ? bigTalentSockets : smallTalentSockets;
    for (size_t i = 0; i < sockets.size(); ++i) {
      sockets[i]->talentsTab = this;
      sockets[i]->bigLine = line == 1;
      sockets[i]->position = static_cast<int>(i);
    }
  }
  // The owner's old list is emptied before the badges are added, and it subscribes last, once the
  // list is full.
  if (notificationOwner) {
    notificationOwner->ClearList();
    for (const auto* sockets : {&smallTalentSockets, &bigTalentSockets})
      for (TalentUI* socket : *sockets)
        if (socket->notification) notificationOwner->notifications.push_back(socket->notification);
    notificationOwner->SuscribeToChilds();
  }
  // The upright offsets are stored once because PlacePopup overwrites the live ones with either
  // sign. With the built prefab they are 23 for the panel and -173 for the arrow; hung below a
  // socket they become -23 and 173.
  if (popupPanel) panelY_ = popupPanel->anchoredPosition().y;
  if (popupArrow) arrowY_ = popupArrow->anchoredPosition().y;
  walletToken_ = PlayerData::OnCurrencyUpdated.Subscribe([this](CurrencyType, int) { AssignSockets(); });
  subscribed_ = true;
  // The badges are right before the page is first visited.
  AssignSockets();
}

// The flag covers a tab destroyed without having woken, which has no token to give back.
void TalentsTab::OnDestroy() {
  if (subscribed_) PlayerData::OnCurrencyUpdated.Unsubscribe(walletToken_);
  subscribed_ = false;
  StopScrollTween();
}

void TalentsTab::OnEnable() {
  // Shown with the pop-up closed (ScrollToBottom closes it and may offer the next socket).
  AssignSockets();
  ScrollToBottom();
}

// Order matters little between the pop-up and the scroll, but the socket refresh has to happen
// here: the delayed routine that would have released the animated socket no longer runs.
void TalentsTab::OnDisable() {
  // Routines stop with the page: whatever they were to finish is finished now.
  HidePopupInstant();
  StopScrollTween();
  FinishAnimatedSocket();
}

// Follows popupSocket_, not selectedTalent: HidePopup clears the selection at once, while
// popupSocket_ stays set until the closing tween ends, so the shrinking pop-up still moves with
// the list. The out-of-view test needs a selection, so it doesn't start a second close.
void TalentsTab::LateUpdate() {
  if (!popup || !popup->activeSelf() || !popupSocket_) return;
  // The pop-up stays on its socket while the list moves, and closes once the socket leaves the view.
  PlacePopup(popupSocket_);
  if (selectedTalent && scrollRect) {
    const RectTransform* view = scrollRect->viewRect();
    const float y = CentreY(selectedTalent);
    if (view && (y < view->WorldRect().yMin() || y > view->WorldRect().yMax())) HidePopup();
  }
}

// Requires a live TalentsManager; AssignSockets checks that before calling.
void TalentsTab::AssignLine(std::vector<TalentUI*>& sockets, bool bigLine) {
  TalentsManager* talents = TalentsManager::Instance();
  const std::vector<const TalentData*>& line = bigLine ? talents->bigTalents : talents->smallTalents;
  const int bought = bigLine ? talents->BigTalentsUnlocked() : talents->SmallTalentsUnlocked();
  for (size_t i = 0; i < sockets.size(); ++i) {
    TalentUI* socket = sockets[i];
    // The animated socket keeps its present look here, even when a wallet update triggers a
    // refresh in the middle of its animation.
    if (!socket || socket == socketBeingAnimated) continue;
    const int n = static_cast<int>(i);
    // Sockets beyond the end of the line are switched off quietly; a null entry inside the line is
    // also logged. Enable below undoes this if a later refresh finds an entry for the socket.
    if (i >= line.size() || !line[i]) {
      if (i < line.size()) Debug::LogError("TalentsTab: entry " + std::to_string(n) + " of a talent line is missing");
      socket->talentData = nullptr;
      socket->Disable();
      continue;
    }
    socket->Enable();
    const bool hidden = bigLine ? talents->BigTalentHidden(n) : talents->SmallTalentHidden(n);
    const int price = bigLine ? TalentsManager::BigTalentPrice(n) : TalentsManager::SmallTalentPrice(n);
    // Entries are bought strictly in order, so with 3 bought, sockets 0 to 2 are unlocked and
    // socket 3 is next.
    socket->SetTalentData(line[i], this, n < bought, hidden, price);
  }
}

void TalentsTab::AssignSockets() {
  TalentsManager* talents = TalentsManager::Instance();
  if (!talents) {
    Debug::LogError("TalentsTab: no TalentsManager, the talent sockets are not filled");
    return;
  }
  AssignLine(smallTalentSockets, false);
  AssignLine(bigTalentSockets, true);
  if (progressText) {
    // Both counts are capped by entries and sockets, so the label can't exceed its total. With 10
    // small and 3 big sockets filled, and 4 and 1 bought, it reads "5 / 13".
    const size_t small = std::min(talents->smallTalents.size(), smallTalentSockets.size());
    const size_t big = std::min(talents->bigTalents.size(), bigTalentSockets.size());
    const int bought = std::min(talents->SmallTalentsUnlocked(), static_cast<int>(small)) +
                       std::min(talents->BigTalentsUnlocked(), static_cast<int>(big));
    progressText->SetText(std::to_string(bought) + " / " + std::to_string(small + big));
  }
}

// Levels of one talent are separate sockets sharing the same TalentData pointer, so the first
// socket in the line with that pointer is level one.
bool TalentsTab::IsFirstLevelOfTalent(const TalentUI* talentUI) const {
  if (!talentUI || !talentUI->talentData) return false;
  const std::vector<TalentUI*>& line = talentUI->bigLine ? bigTalentSockets : smallTalentSockets;
  for (const TalentUI* socket : line)
    if (socket->talentData == talentUI->talentData) return socket == talentUI;
  return false;
}

// A second press on the selected socket closes the pop-up. During the closing tween the selection
// is already null, so a press then opens it again.
void TalentsTab::SelectTalentUI(TalentUI* talentUI) {
  if (talentUI && talentUI == selectedTalent && popup && popup->activeSelf()) {
    HidePopup();
    return;
  }
  ShowPopup(talentUI);
}

void TalentsTab::ShowPopup(TalentUI* talentUI) {
  if (!talentUI || !popup) return;
  selectedTalent = talentUI;
  popupSocket_ = talentUI;
  popup->SetActive(true);
  if (popupRect) {
    // A tween still running from an earlier open or close would fight over the scale, so it is
    // stopped before the new one starts from zero.
    platform::DOKill(popupRect);
    popupRect->SetLocalScale({0, 0, 1});
    PlacePopup(talentUI);
    platform::DOScale(popupRect, 1.0f, kPopupTweenDuration).SetEase(platform::Ease::OutBack).SetUpdate(true);
  }

  const TalentData* data = talentUI->talentData;
  if (popupTitle) {
    std::string title = "Locked talent";
    if (data && !talentUI->hidden) {
      title = data->talentName;
      // Which level of the talent this socket is, counting its earlier sockets in the line.
      const std::vector<TalentUI*>& line = talentUI->bigLine ? bigTalentSockets : smallTalentSockets;
      // For a line holding talents A, B, A, the third socket passes one earlier A and is titled
      // "Lv 2"; level one gets no suffix.
      int level = 1;
      for (const TalentUI* socket : line) {
        if (socket == talentUI) break;
        if (socket->talentData == data) ++level;
      }
      if (level > 1) title += " <color=#f4e6c4>Lv " + std::to_string(level) + "</color>";
    }
    popupTitle->SetText(title);
  }
  if (popupText) {
    if (talentUI->hidden && !talentUI->unlocked)
      popupText->SetText(kHiddenText);
    else if (data)
      popupText->SetText(IsFirstLevelOfTalent(talentUI) ? data->TalentDescriptionOnFirstLevel()
                                                        : data->talentDescription);
    else
      popupText->SetText("");
  }
  // Gold is left out on purpose of this test: the buy button also shows when the player is short,
  // and BuyNextTalent decides.
  const bool buyable = !talentUI->unlocked && !talentUI->hidden;
  if (popupUpgradeButton) popupUpgradeButton->gameObject()->SetActive(buyable);
  if (popupUnlockedLabel) popupUnlockedLabel->SetActive(talentUI->unlocked);
  if (popupLockedLabel) popupLockedLabel->SetActive(talentUI->hidden && !talentUI->unlocked);
  if (upgradeCostText) upgradeCostText->SetText(TalentUI::CostLabel(talentUI->upgradeCost));
}

void TalentsTab::PlacePopup(const TalentUI* socket) {
  const RectTransform* target = socket ? dynamic_cast<const RectTransform*>(socket->transform()) : nullptr;
  if (!popupRect || !target) return;
  const platform::Rect r = target->WorldRect();
  // Onto the socket, raised by half its height: the pop-up's pivot is the arrow's tip.
  Vector3 tip{r.center().x, r.yMax(), 0};
  bool below = false;
  Vector3 place = tip;
  if (const RectTransform* parent = popupRect->parentRect()) {
    const platform::Rect area = parent->rect();
    Vector3 local = parent->InverseTransformPoint(tip);
    // Everything is compared in the parent's local units, where the pop-up's size is given. With
    // area.yMax() at 750 and a pop-up 406 high, it stays above while the socket's top is no higher
    // than 344 less the margin. If neither side has room, it stays above.
    const float height = popupRect->rect().height;
    const Vector3 under = parent->InverseTransformPoint({r.center().x, r.yMin(), 0});
    // No room over the socket, but room under it: hang it there.
    if (local.y + height > area.yMax() - kPopupMargin && under.y - height >= area.yMin() + kPopupMargin) {
      below = true;
      local = under;
      tip = parent->TransformPoint(under);
    }
    // Kept inside the page sideways, and on the screen where the page is wider than it, so a
    // socket near an edge still has its whole pop-up.
    const float scale = parent->lossyScale().x;
    if (scale > 1e-4f) {
      const platform::Rect world = parent->WorldRect();
      const float screenLeft = std::max(world.xMin(), 0.0f);
      const float screenRight = std::min(world.xMax(), static_cast<float>(platform::Screen::width));
      // Turns the visible screen edges into local units. With world.xMin() at -100, a scale of 2
      // and area.xMin() at -540, the left limit is 100 / 2 - 540 = -490. This relies on world
      // units being screen pixels.
      const float left = (screenLeft - world.xMin()) / scale + area.xMin();
      const float right = area.xMax() - (world.xMax() - screenRight) / scale;
      const float half = popupRect->rect().width / 2 + kPopupMargin;
      // std::clamp needs its low bound not above the high one, so a visible strip too narrow for
      // the pop-up leaves x unclamped.
      if (right - left > 2 * half) local.x = std::clamp(local.x, left + half, right - half);
    }
    place = parent->TransformPoint(local);
  }
  // The pivot goes first because SetPosition places the pivot point: the bottom edge when above
  // the socket, the top edge when below.
  popupRect->SetPivot({0.5f, below ? 1.0f : 0.0f});
  popupRect->SetPosition(place);
  if (popupPanel) popupPanel->SetAnchoredPosition({popupPanel->anchoredPosition().x, below ? -panelY_ : panelY_});
  if (popupArrow) {
    // The arrow keeps pointing at the socket.
    float x = popupArrow->anchoredPosition().x;
    const float scale = popupRect->lossyScale().x;
    // ShowPopup calls this with the scale at zero, where the division would fail; the arrow then
    // keeps its x until LateUpdate places it again. A 660 wide pop-up with an 80 wide arrow lets
    // it travel 250 either way.
    if (scale > 1e-4f) {
      const float half = popupRect->rect().width / 2 - popupArrow->rect().width;
      x = std::clamp((tip.x - place.x) / scale, -half, half);
    }
    popupArrow->SetAnchoredPosition({x, below ? -arrowY_ : arrowY_});
    popupArrow->SetLocalEulerAngles({0, 0, below ? 180.0f : 0.0f});
  }
}

void TalentsTab::HidePopup() {
  // Cleared before the tween, so the buy button does nothing while the pop-up shrinks.
  selectedTalent = nullptr;
  if (!popup || !popup->activeSelf()) return;
  if (!popupRect) {
    HidePopupInstant();
    return;
  }
  platform::DOKill(popupRect);
  popupRect->SetLocalScale({1, 1, 1});
  platform::GameObject* go = popup;
  // The callback writes through this pointer into the tab. HidePopupInstant, which OnDisable
  // calls, kills the tween and clears the field itself.
  const TalentUI** anchor = &popupSocket_;
  platform::DOScale(popupRect, 0.0f, kPopupTweenDuration)
      .SetEase(platform::Ease::InBack)
      .SetUpdate(true)
      .OnComplete([go, anchor] {
        go->SetActive(false);
        *anchor = nullptr;
      });
}

void TalentsTab::HidePopupInstant() {
  selectedTalent = nullptr;
  popupSocket_ = nullptr;
  if (popupRect) platform::DOKill(popupRect);
  if (popup) popup->SetActive(false);
}

// Buys for the selected socket, leaving it to its unlock animation until the delayed refresh. Does
// nothing without a selection.
void TalentsTab::UpgradeTalent() {
  TalentUI* socket = selectedTalent;
  if (!socket) return;
  TalentsManager* talents = TalentsManager::Instance();
  if (!talents) {
    Debug::LogError("TalentsTab: no TalentsManager, the talent is not bought");
    return;
  }
  const bool bigLine = socket->bigLine;
  const int next = bigLine ? talents->BigTalentsUnlocked() : talents->SmallTalentsUnlocked();
  if (socket->position != next || socket->unlocked || socket->hidden) {
    // The manager buys a line's next entry: never let a stale socket buy another one.
    Debug::LogError("TalentsTab: the selected socket is not its line's next talent");
    return;
  }
  // Set before the purchase, so a wallet update raised during it can't redraw this socket ahead of
  // its animation.
  socketBeingAnimated = socket;
  const platform::AudioClip* sfx = upgradeTalentSFX;
  const bool bought = talents->BuyNextTalent(bigLine, [socket, sfx] {
    PlaySFX(sfx, false);
    socket->UnlockAnimation();
  });
  if (!bought) {
    // Short of gold the quick shop is open; the socket keeps refreshing as before.
    socketBeingAnimated = nullptr;
    return;
  }
  if (bigLine)
    if (BattleTab* battle = platform::SceneManager::FindObjectOfType<BattleTab>(true)) battle->UpdateCastleImage();
  // A second purchase within the delay restarts the wait; otherwise the first routine would
  // release the newer socket too early.
  StopRoutine(_refreshRoutine);
  _refreshRoutine = DelayedAction(
      kRefreshDelay,
      [this] {
        socketBeingAnimated = nullptr;
        AssignSockets();
      },
      true);
  HidePopup();
}

// Releases the socket before refreshing, since AssignLine would skip it otherwise. Without a
// purchase in progress it only stops the routine.
void TalentsTab::FinishAnimatedSocket() {
  StopRoutine(_refreshRoutine);
  if (!socketBeingAnimated) return;
  socketBeingAnimated = nullptr;
  AssignSockets();
}

// Returns null once the line is fully bought or has no socket for the next entry. The socket
// returned may still be hidden.
TalentUI* TalentsTab::NextSocket(bool bigLine) const {
  TalentsManager* talents = TalentsManager::Instance();
  if (!talents) return nullptr;
  const std::vector<TalentUI*>& sockets = bigLine ? bigTalentSockets : smallTalentSockets;
  const size_t entries = bigLine ? talents->bigTalents.size() : talents->smallTalents.size();
  const int n = bigLine ? talents->BigTalentsUnlocked() : talents->SmallTalentsUnlocked();
  if (n < 0 || static_cast<size_t>(n) >= std::min(entries, sockets.size())) return nullptr;
  return sockets[static_cast<size_t>(n)];
}

// Picks the highest unlocked, active socket of both lines; on equal height the small one wins,
// being visited first. Null when nothing is bought.
TalentUI* TalentsTab::LastBoughtSocket() const {
  TalentUI* best = nullptr;
  for (const auto* sockets : {&smallTalentSockets, &bigTalentSockets})
    for (TalentUI* socket : *sockets)
      if (socket->unlocked && socket->gameObject()->activeSelf() && (!best || CentreY(socket) > CentreY(best)))
        best = socket;
  return best;
}

bool TalentsTab::Buyable(const TalentUI* socket, bool requireAffordable) {
  if (!socket || socket->unlocked || socket->hidden) return false;
  return !requireAffordable || Gold() >= socket->upgradeCost;
}

// A hidden big socket gives way to the small one. Otherwise the small one wins only if it is
// visible, costs no more, and the big one is out of reach: at prices 500 and 300, 400 gold gives
// small and 500 gives big.
TalentUI* TalentsTab::GetNextSocketToUnlock() const {
  TalentUI* big = NextSocket(true);
  TalentUI* small = NextSocket(false);
  if (!big && !small) return LastBoughtSocket();
  if (!big) return small;
  if (!small) return big;
  if (big->hidden) return small;
  if (!small->hidden && big->upgradeCost >= small->upgradeCost && Gold() < big->upgradeCost) return small;
  return big;
}

// Unlike GetNextSocketToUnlock, this also weighs height: a visible big socket wins if it is lower,
// cheaper or affordable.
TalentUI* TalentsTab::ScrollTarget() const {
  TalentUI* small = NextSocket(false);
  TalentUI* big = NextSocket(true);
  if (!small && !big) return LastBoughtSocket();
  if (!small) return big;
  // "Lower" by the sockets' centres: a big socket is larger, not lower, than the small one beside it.
  if (big && !big->hidden &&
      (CentreY(big) < CentreY(small) || big->upgradeCost < small->upgradeCost || Gold() >= big->upgradeCost))
    return big;
  return small;
}

// Dragging is turned off during the tween and turned on again by its completion, so stopping it
// early has to restore dragging here.
void TalentsTab::StopScrollTween() {
  if (platform::Tweens::IsActive(_scrollTween)) platform::Tweens::Kill(_scrollTween);
  _scrollTween = {};
  if (scrollRect) scrollRect->vertical = true;
}

void TalentsTab::ScrollToBottom() {
  StopScrollTween();
  StopRoutine(_popupRoutine);
  HidePopupInstant();
  if (!scrollRect) return;
  // The layout is brought up to date first, because the socket edges measured below depend on it.
  if (RectTransform* content = scrollRect->content.Get())
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  scrollRect->StopMovement();
  scrollRect->SetVerticalNormalizedPosition(0);

  TalentUI* target = ScrollTarget();
  if (!target) return;
  const float line = kScrollLine * static_cast<float>(platform::Screen::height);
  int steps = 0;
  // Raising the position moves the content down, so the target sinks in steps of one hundredth
  // until its lower edge reaches the line. The cap of 100 ends the search at the top of the list
  // if it never does.
  while (LowerEdge(target) > line && steps < 100) {
    ++steps;
    scrollRect->SetVerticalNormalizedPosition(static_cast<float>(steps) / 100.0f);
  }
  const float found = static_cast<float>(steps) / 100.0f;
  if (steps > 1) {
    // Only the last tenth is animated. Found at 0.42, the list starts at 0.32 and takes 0.35;
    // found at 0.05, it starts at 0 and takes 0.30.
    const float from = std::max(0.0f, found - 0.1f);
    scrollRect->SetVerticalNormalizedPosition(from);
    scrollRect->vertical = false;
    platform::ScrollRect* scroll = scrollRect;
    _scrollTween = platform::Tweens::To([scroll] { return scroll->verticalNormalizedPosition(); },
                                        [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); }, found,
                                        found - from + 0.25f)
                       .SetEase(platform::Ease::InOutSine)
                       .SetUpdate(true)
                       .SetTarget(this)
                       .OnComplete([this, target] {
                         if (scrollRect) scrollRect->vertical = true;
                         if (target->upgradeCost > 0 && Buyable(target, true)) ShowPopup(target);
                       })
                       .handle();
    return;
  }
  // With next to no scrolling, the offer waits for a delay and is made only if some talent is
  // already bought. Affordability is checked when the delay ends, not when it starts.
  _popupRoutine = DelayedAction(1, [this, target] {
    TalentsManager* talents = TalentsManager::Instance();
    const bool anyBought = talents && (talents->SmallTalentsUnlocked() > 0 || talents->BigTalentsUnlocked() > 0);
    if (anyBought && Buyable(target, true)) ShowPopup(target);
  });
}
