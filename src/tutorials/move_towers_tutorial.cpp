#include "tutorials/move_towers_tutorial.h"

#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/time_manager.h"
#include "toolkit/velmo_utilities.h"
#include "towers/tower.h"
#include "tutorials/tutorials_manager.h"

using com::Velmo::Tools::TimeManager;
using com::Velmo::Tools::VelmoUtilities;
using platform::Vector2;
using platform::Vector3;

namespace {

float CanvasScale() {
  return platform::Canvas::ScaleFor(static_cast<float>(platform::Screen::width),
                                    static_cast<float>(platform::Screen::height));
}

void PushPointer(platform::PointerEvent::Type type, Vector3 world) {
  platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  const Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
  platform::Input::Push(platform::PointerEvent{type, {screen.x, screen.y}, 0});
}

}  // namespace

bool MoveTowersTutorial::CanStartTutorial() {
  if (!SceneIs(kTutorialGameScene)) return false;
  if (const TutorialsManager* manager = TutorialsManager::Instance(); manager && manager->IsATutorialActive())
    return false;
  const PlayerCastle* castle = PlayerCastle::Instance();
  return castle && !castle->towers.empty();
}

void MoveTowersTutorial::StartTutorial() { StartRoutine(_Tutorial()); }

platform::Routine MoveTowersTutorial::_Tutorial() {
  // 1. Nothing shown until the battle is past its early levels and running.
  HideScreen();
  co_await _WaitForRunningBattle(kLevelAbove, 1);

  // 2. The first tower, and the hand showing it going to the first other slot.
  PlayerCastle* castle = PlayerCastle::Instance();
  tower = castle && !castle->towers.empty() ? castle->towers[0] : nullptr;
  towerRef_ = tower;
  originalSlot = tower ? tower->transform()->parent() : nullptr;
  targetSlot = nullptr;
  if (castle)
    for (platform::Transform* slot : castle->towerPositions)
      if (slot && slot != originalSlot.Get()) {
        targetSlot = slot;
        break;
      }
  if (!tower || !originalSlot || !targetSlot) {
    // Nowhere to move a tower: the tutorial goes without being completed and is offered again.
    platform::Debug::LogError("MoveTowersTutorial: the castle has no tower or no second slot to move it to");
    platform::Object::Destroy(gameObject());
    co_return;
  }
  SetBackground(kDim);
  platform::Camera* camera = platform::Camera::main();
  const Vector3 lift{0, kPointerLift * CanvasScale(), 0};
  const Vector3 from = VelmoUtilities::WorldToCanvasSpace(originalSlot->position(), camera, canvas) + lift;
  const Vector3 to = VelmoUtilities::WorldToCanvasSpace(targetSlot->position(), camera, canvas) + lift;
  if (pointer) {
    pointer->transform()->SetLocalEulerAngles({0, 0, 0});
    pointer->transform()->SetPosition(from);
    pointer->gameObject()->SetActive(true);
    slide_ = platform::DOMove(pointer, to, kPointerSeconds)
                 .SetEase(platform::Ease::InOutSine)
                 .SetLoops(-1, platform::LoopType::Restart)
                 .SetUpdate(true)
                 .handle();
  }
  co_await platform::NextFrame{};

  // 3. The game stands still under the one reason that allows dragging; the dim lets the press
  // through to the tower.
  HoldPause(kPauseReason);
  if (background) {
    if (background->catcher) background->catcher->raycastTarget = false;
    background->gameObject()->SetActive(true);
  }
  ShowText(0);
  waitingForDrag_ = true;
  auto waitDrag = platform::Until{[this] { return TowerMoved(); }};
  co_await waitDrag;
  waitingForDrag_ = false;

  // 4. The battle runs on for a moment.
  slide_.Kill();
  HideScreen();
  ReleasePause(kPauseReason);
  co_await platform::RealSeconds{kRunOnSeconds};

  // 5. The closing text; a press anywhere ends the tutorial.
  if (invisibleButton) {
    invisibleButton->onClick.RemoveAllListeners();
    invisibleButton->onClick.AddListener([this] { Finish(); });
  }
  co_await platform::NextFrame{};
  if (background) {
    if (background->catcher) background->catcher->raycastTarget = true;
    background->gameObject()->SetActive(true);
  }
  ShowText(1);
  LayInvisibleButtonOverScreen({100000, 100000});
  HoldPause(kEndPauseReason);
}

bool MoveTowersTutorial::TowerMoved() const {
  // A tower gone with its scene has nothing left to wait for.
  const Tower* t = towerRef_.Get();
  return !t || t->transform()->parent() != originalSlot.Get();
}

void MoveTowersTutorial::Finish() {
  ReleasePause(kEndPauseReason);
  EndTutorial();
}

bool MoveTowersTutorial::PerformHighlightedAction() {
  if (waitingForDrag_) {
    if (!dragRunning_) StartRoutine(_DragTower());
    return true;
  }
  return GuidedTutorial::PerformHighlightedAction();
}

platform::Routine MoveTowersTutorial::_DragTower() {
  Tower* t = towerRef_.Get();
  if (!t || !targetSlot || !originalSlot) co_return;
  dragRunning_ = true;
  // On the tower's touch area, then a short pull (which starts the drag), then over the target
  // slot at the height of the row, where the tower changes slots, then the finger lifts.
  Vector3 press = t->transform()->position() + Vector3(0, 0.4f, 0);
  if (const auto* touch = t->GetComponent<platform::Collider2D>()) press = touch->bounds().center;
  const float row = originalSlot->position().y;
  const Vector3 over{targetSlot->position().x, row + 0.2f, 0};
  PushPointer(platform::PointerEvent::Type::Down, press);
  co_await platform::NextFrame{};
  PushPointer(platform::PointerEvent::Type::Move, {press.x, row + 0.05f, 0});
  co_await platform::NextFrame{};
  PushPointer(platform::PointerEvent::Type::Move, over);
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
  PushPointer(platform::PointerEvent::Type::Up, over);
  co_await platform::NextFrame{};
  dragRunning_ = false;
}

void MoveTowersTutorial::OnDestroy() {
  slide_.Kill();
  GuidedTutorial::OnDestroy();  // releases the pause reasons
}
