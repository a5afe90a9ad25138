#pragma once
// TalentsTab: the menu's talents page. Each socket is one entry of the small or big talent line;
// the pop-up of a socket buys it with gold, strictly in order (TalentsManager holds the counts,
// prices and gating; the tab only shows them and asks it to buy).
//
// The next socket of a line is the one at its bought count. A line whose entries are all bought
// has none; then the other line's next socket is the one to show, and once both lines are
// complete the view goes to the last bought socket (the higher of the two lines' last ones) and
// no pop-up opens. A pop-up opens by itself only on a socket that can be bought now.
//
// Every change of any currency refreshes the sockets (their badges follow the gold). Each time the
// page is shown it refreshes them and scrolls to the next socket to buy.
#include <vector>

#include "platform/core/event.h"
#include "platform/tween/tween.h"
#include "toolkit/cached_references.h"

namespace platform {
class Button;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
struct AudioClip;
}  // namespace platform
class TalentUI;
class NotificationOwner;

class TalentsTab : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr float kPopupTweenDuration = 0.2f;
  // The pop-up keeps this far from the sides of the page.
  static constexpr float kPopupMargin = 18;
  // How long a bought socket animates before the page is refreshed.
  static constexpr float kRefreshDelay = 1.3f;
  // ScrollToBottom brings the target's lower edge down to this fraction of the screen's height.
  static constexpr float kScrollLine = 0.3f;
  static constexpr const char* kHiddenText = "Unlock previous talents first";

  // Containers whose child sockets, in child order, form the two lines (connectors between them).
  platform::Transform* smallTalentsParent = nullptr;
  platform::Transform* bigTalentsParent = nullptr;
  std::vector<TalentUI*> smallTalentSockets;
  std::vector<TalentUI*> bigTalentSockets;

  platform::GameObject* popup = nullptr;
  // The pop-up's rect: its pivot (bottom centre) goes onto the top of the socket.
  platform::RectTransform* popupRect = nullptr;
  platform::RectTransform* popupArrow = nullptr;  // under the panel, pointing at the socket
  // The panel over the arrow. Where a socket stands too high for the pop-up to fit over it, the
  // pop-up hangs under the socket instead, panel and arrow mirrored.
  platform::RectTransform* popupPanel = nullptr;
  platform::Text* popupTitle = nullptr;
  platform::Text* popupText = nullptr;
  platform::Text* upgradeCostText = nullptr;
  platform::Button* popupUpgradeButton = nullptr;
  platform::GameObject* popupUnlockedLabel = nullptr;
  platform::GameObject* popupLockedLabel = nullptr;  // shown instead on a gated socket; may be null
  platform::Text* progressText = nullptr;            // "bought / total" over the page; may be null

  TalentUI* selectedTalent = nullptr;
  platform::ScrollRect* scrollRect = nullptr;
  // Optional: given every socket's badge when the tab is created.
  NotificationOwner* notificationOwner = nullptr;
  TalentUI* socketBeingAnimated = nullptr;
  const platform::AudioClip* upgradeTalentSFX = nullptr;

  // Refreshes every socket from the bought counts (the socket being animated keeps its look);
  // sockets past the end of their line are disabled.
  void AssignSockets();
  // Opens the pop-up for a socket: pops it in on top of the socket with its texts.
  void ShowPopup(TalentUI* talentUI);
  // A socket's press: opens its pop-up, or closes it when it is already open for that socket.
  void SelectTalentUI(TalentUI* talentUI);
  void HidePopup();
  void HidePopupInstant();
  // Buys the selected socket through TalentsManager (the popup's buy button).
  void UpgradeTalent();
  // This socket is the first of its line holding its TalentData.
  bool IsFirstLevelOfTalent(const TalentUI* talentUI) const;
  // The socket the player should buy next (see the header comment for complete lines); null when
  // there is no socket at all.
  TalentUI* GetNextSocketToUnlock() const;
  // Scrolls to the bottom, then up until the next socket sits low on the screen; may open its
  // pop-up. Run each time the page is shown.
  void ScrollToBottom();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // The socket at a line's bought count, null when the line is complete or has no socket there.
  TalentUI* NextSocket(bool bigLine) const;
  // The topmost bought socket of both lines, or null.
  TalentUI* LastBoughtSocket() const;
  TalentUI* ScrollTarget() const;
  // Not bought, not hidden and paid for by the gold held.
  static bool Buyable(const TalentUI* socket, bool requireAffordable);
  void PlacePopup(const TalentUI* socket);
  void FinishAnimatedSocket();
  void StopScrollTween();
  void AssignLine(std::vector<TalentUI*>& sockets, bool bigLine);

  platform::EventToken walletToken_ = 0;
  bool subscribed_ = false;
  platform::TweenHandle _scrollTween;
  platform::RoutineHandle _refreshRoutine;
  platform::RoutineHandle _popupRoutine;
  const TalentUI* popupSocket_ = nullptr;  // the socket the open pop-up stands on
  float panelY_ = 0, arrowY_ = 0;          // their places in the pop-up when it stands over a socket
};
