/*
 * Moves a tower between castle slots while a ghost copy follows the pointer. OnDrag creates the
 * ghost and starts _DragGhost, which on each frame of the drag places it and calls
 * CompareTowerPosition; that starts _SwapTower for the dragged tower and for one already in the
 * slot reached. The change of slot happens at once through the parent relation, and what takes
 * time is just a picture copy flying over. canInitializeDrag, cleared by _DragGhost and set by
 * OnPointerUp, keeps one press from starting a second drag.
 */
#include "towers/tower_drag_behaviour.h"

#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "platform/app/input.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "screens/ui_manager.h"
#include "skills/card_selection_ui.h"
#include "toolkit/time_manager.h"
#include "towers/tower.h"

using com::Velmo::Tools::TimeManager;
using platform::GameObject;
namespace Mathf = platform::Mathf;
using platform::SpriteRenderer;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

namespace {

// Built once as a string, because CanDrag runs on each frame of a drag.
const std::string& TutorialReason() {
  static const std::string reason = TowerDragBehaviour::kTutorialPauseReason;
  return reason;
}

// Gives -1 for a parent that is not a castle slot; CompareTowerPosition then moves nothing.
int SlotIndex(const PlayerCastle& castle, const Transform* slot) {
  for (size_t i = 0; i < castle.towerPositions.size(); ++i)
    if (castle.towerPositions[i] == slot) return static_cast<int>(i);
  return -1;
}

// The tower standing in `slot` other than `except`; slot membership is the parent relation.
Tower* TowerIn(const Transform& slot, const Tower* except) {
  for (Transform* child : slot.children()) {
    Tower* t = child->gameObject()->GetComponent<Tower>();
    // A tower waiting for destruction still hangs under the slot but no longer occupies it.
    if (t && t != except && !child->gameObject()->IsDestroyPending()) return t;
  }
  return nullptr;
}

// A renderer drawing what `source` draws, on `go`, at `source`'s world size.
SpriteRenderer* CopyPicture(GameObject* go, const SpriteRenderer& source) {
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = source.sprite;
  r->color = source.color;
  r->flipX = source.flipX;
  r->flipY = source.flipY;
  r->material = source.material;
  r->sortingOrder = source.sortingOrder;
  // The world scale is written as a local one, so the sizes match as long as the parents of `go`
  // are unscaled.
  go->transform()->SetLocalScale(source.transform()->lossyScale());
  return r;
}

}  // namespace

Tower* TowerDragBehaviour::GetTower() {
  if (!tower_) tower_ = GetComponent<Tower>();
  return tower_;
}

namespace {

// The battle's card screen is open while its object is active.
bool CardSelectionOpen() {
  GameManager* gm = GameManager::Instance();
  // Without a game manager or UI manager the card screen counts as closed.
  const CardSelectionUI* screen = gm && gm->uiManager ? gm->uiManager->cardSelectionUI : nullptr;
  return screen && screen->gameObject()->activeInHierarchy();
}

}  // namespace

bool TowerDragBehaviour::CanDrag() const {
  if (CardSelectionOpen()) return false;
  if (!TimeManager::Paused()) return true;
  // Only the tower-moving tutorial may hold the game paused during a drag. The reason list is
  // copied only while that reason is held.
  if (!TimeManager::HasReasonForPause(TutorialReason())) return false;
  // A second reason held beside the tutorial's makes the size 2 and blocks the drag.
  return TimeManager::GetReasonsForPause().size() == 1;
}

SpriteRenderer* TowerDragBehaviour::LevelPicture(const Tower& tower) {
  if (Transform* levels = tower.levelsParent) {
    for (Transform* child : levels->children())
      if (child->gameObject()->activeSelf()) return child->gameObject()->GetComponentInChildren<SpriteRenderer>(true);
    // With levels but none active there is no picture; the search over the whole tower is for
    // towers without levelsParent.
    return nullptr;
  }
  return tower.gameObject()->GetComponentInChildren<SpriteRenderer>(true);
}

bool TowerDragBehaviour::PointerWorldPosition(Vector3& out) {
  platform::Camera* cam = platform::Camera::main();
  // `out` stays untouched here, so the caller's starting value survives.
  if (!cam) return false;
  const Vector2 screen = platform::Input::pointerPosition();
  const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  out = {world.x, world.y, 0};
  return true;
}

bool TowerDragBehaviour::IsGhostInRange(const Transform& slot) const {
  if (!dragGhost) return false;
  const float x = dragGhost->transform()->position().x;
  const float slotX = slot.position().x;
  // Both ends are excluded: a slot at x = 2 accepts a ghost between 1.5 and 2.5. Height plays no
  // part.
  return x > slotX - kSlotHalfWidth && x < slotX + kSlotHalfWidth;
}

void TowerDragBehaviour::CompareTowerPosition() {
  PlayerCastle* castle = PlayerCastle::Instance();
  Tower* tower = GetTower();
  if (!castle || !tower || !dragGhost) return;
  // The slot is read from the parent on each call, so after a swap the new slot is the one skipped
  // below and the tower isn't moved again while the ghost stays over it.
  const int s = SlotIndex(*castle, tower->transform()->parent());
  if (s < 0) return;
  for (size_t k = 0; k < castle->towerPositions.size(); ++k) {
    const int index = static_cast<int>(k);
    Transform* slot = castle->towerPositions[k];
    if (index == s || !slot || !IsGhostInRange(*slot)) continue;
    if (Tower* other = TowerIn(*slot, tower)) {
      // Both indices were taken before either move: the other tower goes to the old slot on an
      // upward arc, the dragged one to the new slot on a downward arc, so the pictures pass apart.
      StartRoutine(_SwapTower(other, s, Vector2::up()));
      StartRoutine(_SwapTower(tower, index, Vector2::down()));
    } else {
      StartRoutine(_SwapTower(tower, index, Vector2::zero()));
    }
    return;
  }
}

platform::Routine TowerDragBehaviour::_SwapTower(Tower* tower, int newSlot, Vector2 swapDirection) {
  PlayerCastle* castle = PlayerCastle::Instance();
  if (!tower || !castle || newSlot < 0 || newSlot >= static_cast<int>(castle->towerPositions.size())) co_return;
  Transform* slot = castle->towerPositions[static_cast<size_t>(newSlot)];
  if (!slot) co_return;
  Transform* t = tower->transform();
  // The old position has to be read before the parent changes; `b` below is the new one, and the
  // picture copy flies from `a` to `b`.
  const Vector3 a = t->position();
  t->SetParent(slot, false);
  t->SetLocalPosition(Vector3::zero());
  const Vector3 b = t->position();

  SpriteRenderer* picture = LevelPicture(*tower);
  if (!picture) co_return;
  // The tower's own drag behaviour counts the swaps on its picture (a fast drag can start a second
  // one before the first has ended); a tower without one counts here.
  TowerDragBehaviour* owner = tower->GetComponent<TowerDragBehaviour>();
  if (!owner) owner = this;
  platform::Ref<SpriteRenderer> shown(picture);
  // With two overlapping swaps the count goes to 2; the first to end leaves 1 and the picture
  // hidden, the second brings it to 0 and shows it.
  ++owner->swapsRunning_;
  picture->SetEnabled(false);
  // The copy's root follows the path; its picture keeps the offset it had from the tower's foot.
  GameObject* copy = GameObject::Create("AnimatedTower");
  GameObject* copyPicture = GameObject::Create("Sprite", copy->transform());
  CopyPicture(copyPicture, *picture);
  // The tower already stands at `b`, so subtracting `b` leaves the picture's offset from the foot.
  copyPicture->transform()->SetLocalPosition(picture->transform()->position() - b);
  platform::Ref<GameObject> copyRef(copy);
  float elapsed = 0;
  for (;;) {
    // At half time with a curve value of 1 the copy is midway and 0.35 off the straight line in
    // the swap direction.
    const float u = elapsed / kSwapTime;
    const Vector3 arc = Vector3(swapDirection.x, swapDirection.y, 0) * (kSwapArcHeight * swapCurve.Evaluate(u));
    Vector3 p = a + (b - a) * Mathf::Clamp01(u) + arc;
    p.z = 0;
    if (GameObject* c = copyRef.Get()) c->transform()->SetPosition(p);
    if (elapsed >= kSwapTime) break;
    co_await platform::NextFrame{};
    // Unscaled time keeps the arc running while the tutorial holds the game paused.
    elapsed += platform::Time::unscaledDeltaTime;
  }
  if (--owner->swapsRunning_ <= 0) {
    owner->swapsRunning_ = 0;
    if (SpriteRenderer* r = shown.Get()) r->SetEnabled(true);
  }
  if (GameObject* c = copyRef.Get()) platform::Destroy(c);
}

platform::Routine TowerDragBehaviour::_DragGhost() {
  const float row = dragRowY_;
  // The starting height equals the drag limit, and without a camera havePointer is false, so the
  // ghost is removed without having moved.
  Vector3 p{0, row + kMaxDragHeight, 0};
  const bool havePointer = PointerWorldPosition(p);
  canInitializeDrag = false;
  bool moved = false;
  // Raising the pointer 1.5 or more above the row ends the drag even with the finger still down.
  while (havePointer && platform::Input::pointerPressed() && CanDrag() && p.y - row < kMaxDragHeight && dragGhost) {
    PointerWorldPosition(p);
    // The ghost stays in a narrower band than the pointer: a pointer 1.2 above the row leaves it
    // at 0.7, one 4 below at -2.5.
    const float y = row + Mathf::Clamp(p.y - row, kGhostMinHeight, kGhostMaxHeight);
    dragGhost->transform()->SetPosition({p.x, y, 0});
    moved = true;
    CompareTowerPosition();
    co_await platform::NextFrame{};
  }
  if (moved && dragGhost) {
    float elapsed = 0;
    while (elapsed < kGhostReturnTime && dragGhost) {
      co_await platform::NextFrame{};
      elapsed += platform::Time::unscaledDeltaTime;
      Transform* g = dragGhost ? dragGhost->transform() : nullptr;
      if (!g) break;
      Vector3 q = g->position();
      // The share of the remaining way grows to 1, so the last step lands on the tower, which may
      // by now stand in another slot.
      q += (transform()->position() - q) * Mathf::Clamp01(elapsed / kGhostReturnTime);
      q.z = 0;
      g->SetPosition(q);
    }
  }
  if (dragGhost) platform::Destroy(dragGhost);
  dragGhost = nullptr;
}

void TowerDragBehaviour::OnPointerDown(platform::PointerEventData&) {}

void TowerDragBehaviour::OnDrag(platform::PointerEventData&) {
  if (!CanDrag() || !canInitializeDrag || dragGhost) return;
  Tower* tower = GetTower();
  SpriteRenderer* picture = tower ? LevelPicture(*tower) : nullptr;
  Transform* slot = transform()->parent();
  // Heights are measured from the slot where the drag began and stay so after the tower changes
  // slots.
  dragRowY_ = slot ? slot->position().y : transform()->position().y;
  dragGhost = GameObject::Create("DragGhost_" + gameObject()->name, slot);
  if (picture) {
    SpriteRenderer* r = CopyPicture(dragGhost, *picture);
    r->sortingOrder = kGhostSortingOrder;
    r->color = platform::Color(1, 1, 1, 0.5f);
  }
  StartRoutine(_DragGhost());
}

void TowerDragBehaviour::OnPointerUp(platform::PointerEventData&) { canInitializeDrag = true; }

void TowerDragBehaviour::OnDisable() {
  // Routines stop with the object: the ghost they would have removed goes now.
  if (dragGhost) platform::Destroy(dragGhost);
  dragGhost = nullptr;
}
