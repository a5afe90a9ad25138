/*
 * Holds the list of enabled renderers and runs the world pass over it. OnEnable and OnDisable keep
 * each renderer's index in step with its place in the list, so removal needs no search. DrawWorld
 * takes one view from the main camera, sorts a copy of the list and draws through it.
 */
#include "platform/render/world_renderer.h"

#include <algorithm>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace platform {
namespace {

std::vector<WorldRenderer*>& Registry() {
  // Never freed, so renderers destroyed during static destruction can still unregister.
  static auto* registry = new std::vector<WorldRenderer*>();
  return *registry;
}

struct SortEntry {
  int order;
  uint64_t id;
  const WorldRenderer* renderer;
};

}  // namespace

WorldView WorldView::Of(const Camera& camera) {
  WorldView v;
  Vector3 p = camera.transform()->position();
  v.cameraPosition = {p.x, p.y};
  v.pixelsPerUnit = camera.pixelsPerUnit();
  v.pixelRect = camera.pixelRect();
  v.screenCenter = v.pixelRect.center();
  return v;
}

WorldRenderer::~WorldRenderer() {
  // Inside a destructor this runs the base version, never a subclass override.
  if (registryIndex_ >= 0) OnDisable();
}

void WorldRenderer::OnEnable() {
  if (registryIndex_ >= 0) return;
  auto& reg = Registry();
  registryIndex_ = static_cast<int>(reg.size());
  reg.push_back(this);
}

void WorldRenderer::OnDisable() {
  if (registryIndex_ < 0) return;
  auto& reg = Registry();
  WorldRenderer* last = reg.back();
  // The last renderer fills the gap: removing A from A, B, C leaves C, B. The own index is reset
  // last because this renderer may itself be the last one.
  reg[static_cast<size_t>(registryIndex_)] = last;
  last->registryIndex_ = registryIndex_;
  reg.pop_back();
  registryIndex_ = -1;
}

const std::vector<WorldRenderer*>& WorldRenderer::Registered() { return Registry(); }

void WorldRenderer::DrawWorld(DrawList& list) {
  Camera* camera = Camera::main();
  if (!camera) return;
  const WorldView view = WorldView::Of(*camera);

  // Kept between frames so that a warm frame sorts without allocating.
  static std::vector<SortEntry> sorted;
  sorted.clear();
  for (const WorldRenderer* r : Registry()) {
    if (r->IsDestroyPending() || r->gameObject()->IsDestroyPending()) continue;
    sorted.push_back({r->sortingOrder, r->GetInstanceID(), r});
  }
  // The id settles ties, as removal scrambles the registry and std::sort is not stable.
  std::sort(sorted.begin(), sorted.end(), [](const SortEntry& a, const SortEntry& b) {
    return a.order != b.order ? a.order < b.order : a.id < b.id;
  });

  const Rect& pr = view.pixelRect;
  // Half a pixel of tolerance keeps rounding in the rectangle from forcing a clip on a full-screen
  // camera.
  bool clip = pr.x > 0.5f || pr.y > 0.5f || pr.xMax() < static_cast<float>(Screen::width) - 0.5f ||
              pr.yMax() < static_cast<float>(Screen::height) - 0.5f;
  if (clip) list.PushClip(pr);
  for (const SortEntry& e : sorted) e.renderer->Draw(list, view);
  if (clip) list.PopClip();
}

}  // namespace platform
