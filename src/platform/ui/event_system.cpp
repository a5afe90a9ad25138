/*
 * Routes pointer events from the Input phase hook through Process to Down, Move and Up, which
 * share one list of current presses keyed by pointer id. Down finds what lies under the pointer,
 * looks up the objects that will answer for press, click and drag, and stores them. Move and Up
 * work from that stored record, so a drag or release reaches the object chosen at press time even
 * when the pointer has left it. Both raycasts are also public and depend on nothing in the press
 * list.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_pipeline.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/component_walk.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_renderer.h"

namespace platform {
namespace {

// One press in progress. clickOwner is kept apart from pointerPress, which may name a different
// object (the down handler's) and is cleared when a drag takes over.
struct PointerState {
  PointerEventData data;
  Ref<GameObject> clickOwner;
};
// Holds only pointers that are down: Down adds an entry, Up removes it. A Move or Up with no entry
// is ignored.
std::vector<PointerState> g_pointers;

bool Usable(const GameObject* go) { return go && go->activeInHierarchy() && !go->IsDestroyPending(); }

// The first enabled implementation of I on `from` or above it; `owner` gets its object.
template <typename I>
I* FindHandler(GameObject* from, GameObject** owner = nullptr) {
  // An unusable object is skipped without ending the climb, so its ancestors can still answer.
  // Within one object the component order decides.
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!Usable(go)) continue;
    for (const auto& c : go->components()) {
      if (c->IsDestroyPending()) continue;
      I* h = dynamic_cast<I*>(c.get());
      if (!h) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
      if (owner) *owner = go;
      return h;
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

bool HasAnyHandler(GameObject* go) {
  return FindHandler<IPointerDownHandler>(go) || FindHandler<IPointerUpHandler>(go) ||
         FindHandler<IPointerClickHandler>(go) || FindHandler<IBeginDragHandler>(go) || FindHandler<IDragHandler>(go) ||
         FindHandler<IEndDragHandler>(go);
}

// A group that ignores its parents first resets the state to blocking, then applies its own flag.
// Under a non-blocking parent, such a group with blocksRaycasts on therefore blocks again.
bool GroupsBlock(const GameObject* go, bool parentBlocks) {
  bool blocks = parentBlocks;
  ui_detail::ForEach<CanvasGroup>(go, [&](CanvasGroup& g) {
    if (g.ignoreParentGroups) blocks = true;
    if (!g.blocksRaycasts) blocks = false;
  });
  return blocks;
}

// Searches depth first, last child first, and tests the node's own graphics after its children. An
// unusable node, or one whose clip rect misses the point, rules out its whole branch.
GameObject* RaycastNode(Transform* t, Vector2 p, bool parentBlocks) {
  GameObject* go = t->gameObject();
  if (!Usable(go)) return nullptr;
  bool blocks = GroupsBlock(go, parentBlocks);
  if (ScrollRect::ClipsAt(t)) {
    auto* rt = t->AsRectTransform();
    if (rt && !rt->ContainsWorldPoint(p)) return nullptr;
  }
  const auto& children = t->children();
  for (size_t i = children.size(); i-- > 0;)
    if (GameObject* hit = RaycastNode(children[i], p, blocks)) return hit;
  // This must come after the children: a CanvasGroup further down may have turned blocking back on
  // for its own branch.
  if (!blocks) return nullptr;
  bool hit = false;
  ui_detail::ForEach<Graphic>(go, [&](Graphic& g) { hit = hit || (g.raycastTarget && g.Raycast(p)); });
  return hit ? go : nullptr;
}

PointerState* Find(int id) {
  for (PointerState& s : g_pointers)
    if (s.data.pointerId == id) return &s;
  return nullptr;
}

GameObject* Hit(Vector2 p, bool* overUI = nullptr) {
  GameObject* hit = EventSystem::RaycastUI(p);
  if (overUI) *overUI = hit != nullptr;
  return hit ? hit : EventSystem::RaycastWorld(p);
}

// Ends a press in a fixed order: up, click, end of drag. Down passes allowClick false when a new
// press replaces an unfinished one, so the old press still gets its up and end of drag but never a
// click.
void Release(PointerState& s, Vector2 position, bool allowClick) {
  PointerEventData& d = s.data;
  d.delta = position - d.position;
  d.position = position;
  GameObject* hit = Hit(position);
  d.pointerCurrentRaycast = hit;
  if (GameObject* press = d.pointerPress.Get())
    if (auto* h = FindHandler<IPointerUpHandler>(press)) h->OnPointerUp(d);
  if (allowClick && d.eligibleForClick && s.clickOwner && hit) {
    GameObject* owner = nullptr;
    auto* h = FindHandler<IPointerClickHandler>(hit, &owner);
    // Owners are compared, not hit objects, so pressing a button's label and releasing on its
    // background still clicks the button.
    if (h && owner == s.clickOwner.Get()) h->OnPointerClick(d);
  }
  if (d.dragging)
    if (GameObject* drag = d.pointerDrag.Get())
      if (auto* h = FindHandler<IEndDragHandler>(drag)) h->OnEndDrag(d);
  d.dragging = false;
}

void Down(const PointerEvent& e) {
  if (PointerState* old = Find(e.pointerId)) {
    // A press without its release: end the old one quietly.
    Release(*old, e.position, false);
    std::erase_if(g_pointers, [&](const PointerState& s) { return s.data.pointerId == e.pointerId; });
  }
  PointerState s;
  PointerEventData& d = s.data;
  d.pointerId = e.pointerId;
  d.position = d.pressPosition = e.position;
  d.eligibleForClick = true;
  GameObject* hit = Hit(e.position, &d.overUI);
  d.pointerCurrentRaycast = hit;
  GameObject* downOwner = nullptr;
  GameObject* clickOwner = nullptr;
  GameObject* dragOwner = nullptr;
  auto* down = FindHandler<IPointerDownHandler>(hit, &downOwner);
  FindHandler<IPointerClickHandler>(hit, &clickOwner);
  // An IDragHandler anywhere up the chain wins over a nearer object that has only
  // IBeginDragHandler.
  if (!FindHandler<IDragHandler>(hit, &dragOwner)) FindHandler<IBeginDragHandler>(hit, &dragOwner);
  // With no down handler the click owner stands in as the pressed object, and the search for an up
  // handler starts there.
  d.pointerPress = downOwner ? downOwner : clickOwner;
  d.pointerDrag = dragOwner;
  s.clickOwner = clickOwner;
  // Stored before the callback, so a handler calling IsPressOnUI already sees this press, and what
  // it changes in the data carries over to later events.
  g_pointers.push_back(s);
  if (down) down->OnPointerDown(Find(e.pointerId)->data);
}

void Move(const PointerEvent& e) {
  PointerState* s = Find(e.pointerId);
  if (!s) return;  // hover: nothing listens to it
  PointerEventData& d = s->data;
  d.delta = e.position - d.position;
  d.position = e.position;
  if (!d.dragging && d.pointerDrag) {
    // The distance is measured from the press position, so many small moves add up. At a canvas
    // scale of 2 the default 10 becomes 20 screen pixels.
    float threshold = EventSystem::dragThreshold *
                      Canvas::ScaleFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    if ((e.position - d.pressPosition).magnitude() >= threshold) {
      d.dragging = true;
      d.eligibleForClick = false;
      GameObject* press = d.pointerPress.Get();
      // When one object owns both press and drag it keeps its press and gets OnPointerUp at the
      // real release. Otherwise pointerPress is cleared so that Release doesn't send a second one.
      if (press && press != d.pointerDrag.Get()) {
        // The drag takes over: whatever was pressed is let go (a button inside a scroll view).
        if (auto* h = FindHandler<IPointerUpHandler>(press)) h->OnPointerUp(d);
        d.pointerPress = nullptr;
      }
      if (GameObject* drag = d.pointerDrag.Get())
        if (auto* h = FindHandler<IBeginDragHandler>(drag)) h->OnBeginDrag(d);
    }
  }
  // The move that begins the drag falls through to here, so OnBeginDrag is followed at once by the
  // first OnDrag.
  if (d.dragging)
    if (GameObject* drag = d.pointerDrag.Get())
      if (auto* h = FindHandler<IDragHandler>(drag)) h->OnDrag(d);
}

void Up(const PointerEvent& e) {
  PointerState* s = Find(e.pointerId);
  if (!s) return;
  // Handlers run on a copy after the entry is gone, so they can alter the press list, and
  // IsPressOnUI no longer counts this pointer.
  PointerState copy = *s;
  std::erase_if(g_pointers, [&](const PointerState& p) { return p.data.pointerId == e.pointerId; });
  Release(copy, e.position, true);
}

bool g_installed = false;

}  // namespace

bool EventSystem::enabled = true;
float EventSystem::dragThreshold = 10.0f;

void EventSystem::Install() {
  if (g_installed) return;
  g_installed = true;
  Application::AddPhaseHook(Application::Phase::Input, [] {
    // Layout is current from the end of the last frame; only changes made between frames (scene
    // setup) can be pending, and they matter only to a pointer event arriving now.
    if (!enabled || Input::pointerEvents().empty()) return;
    Canvas::RefreshAll();
    LayoutRebuilder::RebuildDirty();
    Process(Input::pointerEvents());
  });
  // Runs whatever `enabled` says: switching input off must not stop the layout.
  Application::AddPhaseHook(Application::Phase::EndOfFrame, [] {
    Canvas::RefreshAll();
    LayoutRebuilder::RebuildDirty();
  });
  RenderPipeline::AddPass(100, [](DrawList& list) { UIRenderer::Draw(list); });
}

GameObject* EventSystem::RaycastUI(Vector2 p) {
  static std::vector<Canvas*> canvases;
  Canvas::SortedRootCanvases(canvases);
  // The list is sorted from lowest to highest, so it is walked backwards to meet the top canvas
  // first.
  for (size_t i = canvases.size(); i-- > 0;) {
    Canvas* c = canvases[i];
    if (!c->isActiveAndEnabled()) continue;
    if (GameObject* hit = RaycastNode(c->transform(), p, true)) return hit;
  }
  return nullptr;
}

GameObject* EventSystem::RaycastWorld(Vector2 p) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
  std::vector<Collider2D*> hits = Physics2D::OverlapPointAll({w.x, w.y});
  std::erase_if(hits, [](Collider2D* c) { return !c || !c->isActiveAndEnabled() || !Usable(c->gameObject()); });
  if (hits.empty()) return nullptr;
  // A smaller z counts as nearer; the stable sort keeps the physics order among equal z.
  std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
    return a->transform()->position().z < b->transform()->position().z;
  });
  // The nearest collider that listens to the pointer; a big passive trigger must not swallow taps.
  for (Collider2D* c : hits)
    if (HasAnyHandler(c->gameObject())) return c->gameObject();
  // With no listener at all the nearest collider is still reported, so callers learn what was hit.
  return hits.front()->gameObject();
}

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::pointerPosition()); }
bool EventSystem::IsPointerOverUI(Vector2 p) { return RaycastUI(p) != nullptr; }

bool EventSystem::IsPressOnUI() {
  // overUI is fixed at press time, so a press that began on the UI still counts after sliding off
  // it.
  for (const PointerState& s : g_pointers)
    if (s.data.overUI) return true;
  return false;
}

// Doesn't check `enabled`, which only the Input hook does. Events run strictly in order, so a Down
// and Up in the same frame can still make a click.
void EventSystem::Process(std::span<const PointerEvent> events) {
  for (const PointerEvent& e : events) {
    switch (e.type) {
      case PointerEvent::Type::Down:
        Down(e);
        break;
      case PointerEvent::Type::Move:
        Move(e);
        break;
      case PointerEvent::Type::Up:
        Up(e);
        break;
    }
  }
}

void EventSystem::Reset() { g_pointers.clear(); }

}  // namespace platform
