#pragma once
// HorizontalScrollSnap: a horizontal list of pages that the pointer drags and that settles on one
// page when let go. The pages are the active children of `content` (a direct child of the
// viewport); the snap lays them out side by side, `pageWidth` apart (the viewport's width when 0),
// with the current page centred in the viewport, so narrower pages let their neighbours peek in.
//
// On release the list settles on the page nearest to where it was dropped; a quick flick of at
// least `flickFraction` of a page moves one page in its direction even when short of half. The
// settling is an exponential approach on real time (it runs while the game is paused) that lands
// exactly on the page. Dragging past either end meets a resistance of `overdragFraction` of a page.
//
// As a ScrollRect, the viewport clips what is drawn and hit under it. Pages added or removed, or a
// change of the viewport's width, are laid out again at the next LateUpdate (or at once by Refresh).
#include "platform/core/event.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

class HorizontalScrollSnap : public ScrollRect {
 public:
  HorizontalScrollSnap();

  float pageWidth = 0;          // 0: the viewport's width
  float snapSpeed = 14;         // 1/s: how fast the list closes on its page
  float flickFraction = 0.15f;  // of a page: a quick flick this long turns the page
  float flickTime = 0.3f;       // s of real time: a drag shorter than this is a flick
  float overdragFraction = 0.25f;
  Event<int> onPageChanged;  // the page the list settles on, when it changes

  // The page the list is on or settling on; while dragged, the page nearest to the pointer's drop.
  int CurrentPage() const;
  int PageCount() const { return pageCount_; }
  // Settles on page `page`, clamped to the pages there are; `instant` jumps there.
  void GoToScreen(int page, bool instant = false);
  void NextScreen() { GoToScreen(CurrentPage() + 1); }
  void PreviousScreen() { GoToScreen(CurrentPage() - 1); }
  // Lays the pages out now (after adding or removing pages in code).
  void Refresh();
  // The content's x (anchored position) at which `page` sits in the middle of the viewport.
  float PagePosition(int page) const;
  bool Settling() const { return settling_; }

  void OnEnable() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 private:
  float Step() const;
  float ViewWidth() const;
  int NearestPage() const;
  void SetTarget(int page);
  void LayOut();

  int pageCount_ = 0;
  float laidOutView_ = -1;
  float laidOutStep_ = -1;
  int target_ = 0;
  bool settling_ = false;
  double dragStartTime_ = 0;
  float dragStartX_ = 0;
};

}  // namespace platform
