/*
 * Keeps the rects of root canvases matched to the screen and hands them out in drawing order.
 * Enabled canvases sit in g_canvases, while CanvasHolders counts canvases whether enabled or not,
 * so isRootCanvas can tell nested ones apart. RefreshAll takes the sorted roots and calls
 * UpdateRootRect on each, which derives scale and size from Screen; Awake and OnEnable do the same
 * for a single canvas.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/ui/component_walk.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
std::vector<Canvas*> g_canvases;

// The objects holding a Canvas (enabled or not), so that finding a canvas above another is a
// lookup per parent rather than a cast of each of its components.
ui_detail::HolderSet& CanvasHolders() {
  static auto* holders = new ui_detail::HolderSet();  // never freed: exit-time teardown still leaves it
  return *holders;
}
}  // namespace

void Canvas::OnAttached() { CanvasHolders().Add(gameObject()); }

Canvas::~Canvas() {
  if (gameObject()) CanvasHolders().Remove(gameObject());
}

std::string_view Canvas::RenderModeName(RenderMode mode) {
  switch (mode) {
    case RenderMode::ScreenSpaceOverlay:
      return "ScreenSpaceOverlay";
    case RenderMode::ScreenSpaceCamera:
      return "ScreenSpaceCamera";
    case RenderMode::WorldSpace:
      return "WorldSpace";
  }
  return "Unknown";
}

Canvas* Canvas::Create(std::string name, int order) {
  GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name));
  Canvas* c = go->AddComponent<Canvas>();
  c->sortingOrder = order;
  return c;
}

// Blending logarithms makes opposite ratios cancel: for a 1080x1920 reference, a 2160x960 screen
// gives lw = 1 and lh = -1, so match 0.5 yields 2^0 = 1, where a plain average of 2 and 0.5 would
// give 1.25.
float Canvas::ScaleFor(float w, float h, Vector2 ref, float match) {
  // log2 needs positive ratios, and UpdateRootRect divides by the result, so an empty size falls
  // back to 1.
  if (w <= 0 || h <= 0 || ref.x <= 0 || ref.y <= 0) return 1.0f;
  float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(match));
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return 1.0f;
  return ScaleFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height), referenceResolution,
                  matchWidthOrHeight);
}

Rect Canvas::pixelRect() const { return {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

RectTransform* Canvas::rectTransform() const { return transform()->AsRectTransform(); }

// The walk starts at the parent, and a disabled outer canvas still counts, so disabling it does
// not promote the canvases below it to roots.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (CanvasHolders().Holds(t->gameObject())) return false;
  return true;
}

void Canvas::UpdateRootRect() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  float s = scaleFactor();
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  if (rt->localScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
  if (rt->parent()) {
    // A canvas under a plain object: its placement stays world-fixed at the screen.
    rt->SetPosition({w / 2, h / 2, rt->position().z});
  } else {
    // Coinciding anchors make the size delta below the full size rather than an amount added to a
    // parent's.
    if (rt->anchorMin() != Vector2(0, 0) || rt->anchorMax() != Vector2(0, 0) || rt->pivot() != Vector2(0.5f, 0.5f)) {
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetPivot({0.5f, 0.5f});
    }
    rt->SetAnchoredPosition({w / 2, h / 2});
  }
  // The scale multiplies this back up: a 2160x3840 screen at scale 2 gets 1080x1920 units.
  rt->SetSizeDelta({w / s, h / s});
}

void Canvas::Awake() {
  // Only logged: UpdateRootRect then returns early and SortedRootCanvases leaves the canvas out.
  if (!rectTransform())
    Debug::LogError("Canvas on '" + gameObject()->name +
                    "' needs a RectTransform: create the object with GameObject::CreateWith<RectTransform>");
  EventSystem::Install();
  UpdateRootRect();
}

void Canvas::OnEnable() {
  g_canvases.push_back(this);
  UpdateRootRect();
}

void Canvas::OnDisable() { std::erase(g_canvases, this); }

std::vector<Canvas*> Canvas::SortedRootCanvases() {
  std::vector<Canvas*> out;
  SortedRootCanvases(out);
  return out;
}

void Canvas::SortedRootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : g_canvases)
    if (!c->IsDestroyPending() && !c->gameObject()->IsDestroyPending() && c->rectTransform() && c->isRootCanvas())
      out.push_back(c);
  // Instance ids make the order total, so a plain sort is stable enough (and needs no buffer).
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->GetInstanceID() < b->GetInstanceID();
  });
}

void Canvas::RefreshAll() {
  // Keeps its capacity between calls, so a later frame with no more canvases allocates nothing.
  static std::vector<Canvas*> canvases;
  SortedRootCanvases(canvases);
  for (Canvas* c : canvases) c->UpdateRootRect();
}

}  // namespace platform
