/*
 * Keeps a row of pages resting on one page by moving the content's anchored x. LayOut() counts and
 * places the pages and records the widths it used. LateUpdate() compares against that record, lays
 * out again when something differs, then moves the content towards target_ while settling_ is set.
 * The drag handlers call ScrollRect first and work on the position it leaves; the end of a drag
 * picks the new target_. PagePosition() and NearestPage() are inverses and must change together.
 */
#include "platform/ui/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

// The pages: the active RectTransform children of the content, in order.
template <typename F>
int ForEachPage(RectTransform* content, F&& f) {
  // Counts accepted pages, not children, so an inactive child leaves no gap: with the second of
  // three inactive, the third gets index 1.
  int n = 0;
  if (!content) return 0;
  for (Transform* child : content->children()) {
    auto* page = child->AsRectTransform();
    if (!page || !page->gameObject()->activeSelf() || page->IsDestroyPending()) continue;
    f(page, n);
    ++n;
  }
  return n;
}

}  // namespace

HorizontalScrollSnap::HorizontalScrollSnap() {
  horizontal = true;
  vertical = false;
  inertia = false;
  // The snap keeps the list in range itself: pages narrower than the viewport sit centred, which
  // a clamped ScrollRect would push back against its edges.
  movementType = MovementType::Unrestricted;
}

float HorizontalScrollSnap::ViewWidth() const {
  RectTransform* view = viewRect();
  return view ? view->rect().width : 0;
}

float HorizontalScrollSnap::Step() const { return pageWidth > 0 ? pageWidth : ViewWidth(); }

// With a view of 1000 and a step of 600 the margin is 200, so page 0 sits at x 200 and page 1 at
// -400.
float HorizontalScrollSnap::PagePosition(int page) const {
  const float step = Step();
  return (ViewWidth() - step) * 0.5f - static_cast<float>(page) * step;
}

// Solves PagePosition() for the page and rounds: in that same view, x -250 gives (200 + 250) / 600
// = 0.75, so page 1. The step is the divisor, hence the early return at 0.
int HorizontalScrollSnap::NearestPage() const {
  RectTransform* c = content.Get();
  const float step = Step();
  if (!c || pageCount_ <= 0 || step <= 0) return 0;
  const float along = ((ViewWidth() - step) * 0.5f - c->anchoredPosition().x) / step;
  return std::clamp(static_cast<int>(std::lround(along)), 0, pageCount_ - 1);
}

int HorizontalScrollSnap::CurrentPage() const {
  if (dragging()) return NearestPage();
  return pageCount_ > 0 ? std::min(target_, pageCount_ - 1) : 0;
}

void HorizontalScrollSnap::SetTarget(int page) {
  if (page == target_) return;
  target_ = page;
  onPageChanged.Invoke(page);
}

void HorizontalScrollSnap::GoToScreen(int page, bool instant) {
  // Brings pageCount_ up to date first, so that the clamp below lets a page added this frame be
  // reached.
  LayOut();
  SetTarget(pageCount_ > 0 ? std::clamp(page, 0, pageCount_ - 1) : 0);
  RectTransform* c = content.Get();
  if (!c) return;
  if (instant) {
    c->SetAnchoredPosition({PagePosition(target_), c->anchoredPosition().y});
    settling_ = false;
  } else {
    settling_ = true;
  }
}

void HorizontalScrollSnap::Refresh() { LayOut(); }

void HorizontalScrollSnap::LayOut() {
  RectTransform* c = content.Get();
  RectTransform* view = viewRect();
  if (!c || !view) return;
  const float step = Step();
  pageCount_ = ForEachPage(c, [step](RectTransform* page, int i) {
    page->SetAnchors({0, 0.5f}, {0, 0.5f});
    page->SetPivot({0.5f, 0.5f});
    page->SetAnchoredPosition({(static_cast<float>(i) + 0.5f) * step, 0});
  });
  // Anchored and pivoted at the left edge, the content's x is its distance from the viewport's
  // left edge, which PagePosition() relies on.
  c->SetAnchors({0, 0.5f}, {0, 0.5f});
  c->SetPivot({0, 0.5f});
  c->SetSizeDelta({static_cast<float>(pageCount_) * step, view->rect().height});
  laidOutView_ = view->rect().width;
  laidOutStep_ = step;
  if (pageCount_ > 0 && target_ > pageCount_ - 1) SetTarget(pageCount_ - 1);
  if (target_ < 0) SetTarget(0);
  // Out of a drag and a settle, the list stands on its page.
  if (!dragging() && !settling_) c->SetAnchoredPosition({PagePosition(target_), 0});
}

void HorizontalScrollSnap::OnEnable() {
  ScrollRect::OnEnable();
  LayOut();
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData& data) {
  ScrollRect::OnBeginDrag(data);
  RectTransform* c = content.Get();
  if (!dragging() || !c) return;
  settling_ = false;
  dragStartTime_ = Time::unscaledTimeAsDouble;
  dragStartX_ = c->anchoredPosition().x;
}

void HorizontalScrollSnap::OnDrag(PointerEventData& data) {
  ScrollRect::OnDrag(data);
  RectTransform* c = content.Get();
  if (!dragging() || !c || pageCount_ <= 0) return;
  const float over = overdragFraction * Step();
  // With three pages of 600 in a view of 1000 and a quarter page of overdrag, x stays between
  // -1150 and 350.
  const float x = std::clamp(c->anchoredPosition().x, PagePosition(pageCount_ - 1) - over, PagePosition(0) + over);
  c->SetAnchoredPosition({x, c->anchoredPosition().y});
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData& data) {
  // Read before the base handler, which may end the drag.
  const bool wasDragging = dragging();
  ScrollRect::OnEndDrag(data);
  RectTransform* c = content.Get();
  if (!wasDragging || !c) return;
  const int startPage = target_;  // a drag never moves the target
  int page = NearestPage();
  const float moved = c->anchoredPosition().x - dragStartX_;
  const bool quick = Time::unscaledTimeAsDouble - dragStartTime_ <= flickTime;
  // Only a flick that is still nearest its starting page needs the extra turn; a longer drag has
  // already changed page. With a step of 600, a quick move of -100 rounds back to the start but
  // passes 90, so the next page is taken.
  if (quick && page == startPage && std::fabs(moved) >= flickFraction * Step() && pageCount_ > 0)
    page = std::clamp(startPage + (moved < 0 ? 1 : -1), 0, pageCount_ - 1);
  SetTarget(page);
  settling_ = true;
}

void HorizontalScrollSnap::LateUpdate() {
  ScrollRect::LateUpdate();
  RectTransform* c = content.Get();
  if (!c) return;
  int pages = ForEachPage(c, [](RectTransform*, int) {});
  // Only the count and the widths are compared; reordering the same number of pages needs
  // Refresh().
  if (pages != pageCount_ || ViewWidth() != laidOutView_ || Step() != laidOutStep_) LayOut();
  if (dragging() || !settling_) return;
  const float x = c->anchoredPosition().x;
  const float goal = PagePosition(target_);
  // The share covered depends on elapsed time, not on the frame rate: at speed 14 a frame of 1/60
  // s closes about 21% of the gap. The approach alone would never arrive, so the last half unit is
  // jumped.
  float next = x + (goal - x) * (1.0f - std::exp(-snapSpeed * Time::unscaledDeltaTime));
  if (std::fabs(goal - next) < 0.5f) {
    next = goal;
    settling_ = false;
  }
  c->SetAnchoredPosition({next, c->anchoredPosition().y});
}

}  // namespace platform
