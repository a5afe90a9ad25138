// Dragging towers between the castle's slots with the pointer: moves, swaps with their arcs, the
// ghost's return, and when dragging is allowed.
#include "towers/tower_drag_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/input.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"
#include "screens/ui_manager.h"
#include "skills/card_selection_ui.h"
#include "toolkit/time_manager.h"
#include "towers/tower_fixture.h"

namespace {

using com::Velmo::Tools::TimeManager;
using platform::GameObject;
using platform::Input;
using platform::PointerEvent;
using platform::SpriteRenderer;
using platform::Vector2;
using platform::Vector3;

// Slots of the quiet battle: x = -2, -0.7, 0.7, 2, all at one height (the row); the drag's heights
// are measured from it.
class TowerDragTest : public wktest::TowerTest {
 protected:
  void SetUp() override {
    TowerTest::SetUp();
    platform::EventSystem::Install();
    platform::EventSystem::Reset();
  }
  void TearDown() override {
    platform::EventSystem::Reset();
    Input::Clear();
    TowerTest::TearDown();
  }

  // A tower that never shoots, so that only the drag changes it.
  Tower* AddTower() {
    TowerData& data = AddTowerData(TowerKind::Shooting, ProjectileKind::Straight, 1);
    data.levels[0].attackData.attackCooldown = 1000;
    Tower* t = Build(data);
    world.StepFrame();
    return t;
  }
  static TowerDragBehaviour* Drag(Tower* t) { return t->GetComponent<TowerDragBehaviour>(); }
  platform::Transform* Slot(int i) const { return battle.playerCastle->towerPositions[static_cast<size_t>(i)]; }
  float Row() const { return Slot(0)->position().y; }
  // A pointer point `height` above the row.
  Vector2 At(float x, float height) const { return {x, Row() + height}; }

  Vector2 Screen(Vector2 world) const {
    const Vector3 s = battle.camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  void Press(Vector2 at) { Push(PointerEvent::Type::Down, at); }
  void MoveTo(Vector2 at) { Push(PointerEvent::Type::Move, at); }
  void Release(Vector2 at) { Push(PointerEvent::Type::Up, at); }
  void Push(PointerEvent::Type type, Vector2 at) {
    Input::Push(PointerEvent{type, Screen(at), 0});
    world.StepFrame();
  }
  // Presses on the tower's touch area and drags a little, which starts the drag.
  void BeginDrag(Tower* t) {
    const Vector3 p = t->transform()->position();
    Press({p.x, p.y + 0.4f});
    MoveTo({p.x, p.y + 0.05f});
  }

  // The moving copies of a swap, by their picture.
  static std::vector<GameObject*> Copies() {
    std::vector<GameObject*> out;
    for (SpriteRenderer* r : platform::SceneManager::FindObjectsOfType<SpriteRenderer>()) {
      platform::Transform* parent = r->transform()->parent();
      if (parent && parent->gameObject()->name == "AnimatedTower" && !parent->gameObject()->IsDestroyPending())
        out.push_back(parent->gameObject());
    }
    return out;
  }
};

TEST_F(TowerDragTest, DraggingOverAnEmptySlotMovesTheTowerThereWithNoArc) {
  Tower* a = AddTower();
  ASSERT_EQ(a->transform()->parent(), Slot(0));
  BeginDrag(a);
  TowerDragBehaviour* drag = Drag(a);
  ASSERT_NE(drag->dragGhost, nullptr);
  EXPECT_EQ(drag->dragGhost->name, "DragGhost_" + a->gameObject()->name);
  EXPECT_EQ(drag->dragGhost->transform()->parent(), Slot(0));
  auto* ghostPicture = drag->dragGhost->GetComponent<SpriteRenderer>();
  ASSERT_NE(ghostPicture, nullptr);
  EXPECT_EQ(ghostPicture->sortingOrder, 100);
  EXPECT_FLOAT_EQ(ghostPicture->color.a, 0.5f);
  EXPECT_FALSE(drag->canInitializeDrag);

  // Over slot 2 (x 0.7) in one move: the empty slot it passes on the way is never under the ghost.
  MoveTo(At(0.9f, 0.2f));
  EXPECT_EQ(a->transform()->parent(), Slot(2));
  EXPECT_EQ(a->transform()->localPosition(), Vector3::zero());
  SpriteRenderer* picture = TowerDragBehaviour::LevelPicture(*a);
  EXPECT_FALSE(picture->enabled()) << "the moving copy stands in for it";
  std::vector<GameObject*> copies = Copies();
  ASSERT_EQ(copies.size(), 1u);
  world.StepFrames(6);
  const Vector3 mid = copies[0]->transform()->position();
  EXPECT_GT(mid.x, -2.0f);
  EXPECT_LT(mid.x, 0.7f);
  EXPECT_NEAR(mid.y, Row(), 1e-4) << "no arc";
  world.Step(0.15);
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(picture->enabled());

  Release(At(0.9f, 0.2f));
  world.Step(0.15);
  EXPECT_EQ(drag->dragGhost, nullptr);
  EXPECT_TRUE(drag->canInitializeDrag);
  EXPECT_EQ(a->transform()->parent(), Slot(2)) << "it stays where it was dropped";
}

TEST_F(TowerDragTest, DraggingOverAnOccupiedSlotSwapsTheTowersTheDraggedOneDippingTheOtherRising) {
  Tower* a = AddTower();
  Tower* b = AddTower();
  ASSERT_EQ(b->transform()->parent(), Slot(1));
  BeginDrag(a);
  MoveTo(At(-0.75f, 0.2f));
  EXPECT_EQ(a->transform()->parent(), Slot(1));
  EXPECT_EQ(b->transform()->parent(), Slot(0));
  EXPECT_FALSE(TowerDragBehaviour::LevelPicture(*a)->enabled());
  EXPECT_FALSE(TowerDragBehaviour::LevelPicture(*b)->enabled());
  std::vector<GameObject*> copies = Copies();
  ASSERT_EQ(copies.size(), 2u);
  world.StepFrames(6);  // about half way
  std::vector<Vector3> before;
  for (GameObject* c : copies) before.push_back(c->transform()->position());
  world.StepFrame();
  for (size_t i = 0; i < copies.size(); ++i) {
    const Vector3 p = copies[i]->transform()->position();
    ASSERT_GT(p.x, -2.0f);
    ASSERT_LT(p.x, -0.7f);
    if (p.x > before[i].x) {
      EXPECT_LT(p.y, Row() - 0.2f) << "the dragged tower's copy, heading right, dips";
    } else {
      EXPECT_GT(p.y, Row() + 0.2f) << "the other tower's copy, heading left, rises";
    }
  }
  // One copy heads each way.
  EXPECT_NE(copies[0]->transform()->position().x > before[0].x, copies[1]->transform()->position().x > before[1].x);
  world.Step(0.2);
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(TowerDragBehaviour::LevelPicture(*a)->enabled());
  EXPECT_TRUE(TowerDragBehaviour::LevelPicture(*b)->enabled());
  // Further movement compares against the new slot: staying over it changes nothing.
  MoveTo(At(-0.6f, 0.2f));
  EXPECT_EQ(a->transform()->parent(), Slot(1));
  EXPECT_EQ(battle.playerCastle->towers[0], a) << "the castle's list is not reordered";
}

TEST_F(TowerDragTest, RaisingTheFingerAboveOneAndAHalfEndsTheDragAndTheGhostGlidesBack) {
  Tower* a = AddTower();
  BeginDrag(a);
  TowerDragBehaviour* drag = Drag(a);
  MoveTo(At(-1.3f, -0.4f));  // between slots 0 and 1: over neither
  ASSERT_NE(drag->dragGhost, nullptr);
  EXPECT_EQ(a->transform()->parent(), Slot(0));
  EXPECT_NEAR(drag->dragGhost->transform()->position().x, -1.3f, 1e-3);
  MoveTo(At(-1.3f, 1.6f));
  ASSERT_NE(drag->dragGhost, nullptr);
  GameObject* ghost = drag->dragGhost;
  EXPECT_NEAR(ghost->transform()->position().y, Row() + 0.7f, 1e-4) << "clamped to the castle's band";
  world.StepFrames(3);
  const Vector3 gliding = ghost->transform()->position();
  EXPECT_LT(gliding.x, -1.3f);
  EXPECT_GT(gliding.x, -2.0f);
  world.Step(0.12);
  EXPECT_EQ(drag->dragGhost, nullptr);
  EXPECT_EQ(a->transform()->parent(), Slot(0));

  // Still held: no new drag until the finger is lifted.
  MoveTo(At(-1.0f, 0.2f));
  EXPECT_EQ(drag->dragGhost, nullptr);
  Release(At(-1.0f, 0.2f));
  EXPECT_TRUE(drag->canInitializeDrag);
  BeginDrag(a);
  EXPECT_NE(drag->dragGhost, nullptr);
}

TEST_F(TowerDragTest, PauseReasonsAllowDraggingOnlyForTheTowerTutorialAlone) {
  struct Case {
    std::vector<std::string> reasons;
    bool allowed;
  };
  const Case cases[] = {
      {{}, true},
      {{"move_towers_tutorial"}, true},
      {{"move_towers_tutorial", "OptionsPanel"}, false},
      {{"OptionsPanel"}, false},
      {{"CardSelectionUI"}, false},
      {{"move_towers_tutorial", "move_towers_tutorial"}, false},
  };
  Tower* a = AddTower();
  AddTower();  // slot 1
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& r : c.reasons) name += r + " ";
    SCOPED_TRACE(name);
    TimeManager::RemoveAllReasonsForPause();
    for (const std::string& r : c.reasons) TimeManager::AddReasonForPause(r);
    world.StepFrame();
    TowerDragBehaviour* drag = Drag(a);
    EXPECT_EQ(drag->CanDrag(), c.allowed);
    platform::Transform* from = a->transform()->parent();
    BeginDrag(a);
    EXPECT_EQ(drag->dragGhost != nullptr, c.allowed);
    // Over the other occupied slot: a swap only when allowed (in real time, even while paused).
    const float otherX = from == Slot(0) ? -0.7f : -2.0f;
    MoveTo(At(otherX, 0.2f));
    EXPECT_EQ(a->transform()->parent() != from, c.allowed);
    world.Step(0.2);
    Release(At(otherX, 0.2f));
    world.Step(0.15);
    EXPECT_EQ(drag->dragGhost, nullptr);
    EXPECT_TRUE(Copies().empty());
  }
}

TEST_F(TowerDragTest, APauseDuringADragEndsIt) {
  Tower* a = AddTower();
  BeginDrag(a);
  TowerDragBehaviour* drag = Drag(a);
  MoveTo(At(-1.3f, 0.1f));
  ASSERT_NE(drag->dragGhost, nullptr);
  TimeManager::AddReasonForPause("Revive");
  world.Step(0.2);
  EXPECT_EQ(drag->dragGhost, nullptr) << "glided back and gone while the pointer is still held";
  MoveTo(At(-0.7f, 0.2f));
  EXPECT_EQ(a->transform()->parent(), Slot(0));
}

TEST_F(TowerDragTest, NoDragWhileTheCardScreenIsOpen) {
  Tower* a = AddTower();
  // Any active object of the battle's card screen counts as open (a bare one deals nothing, so it
  // is built inactive and only switched on for the check: it would close itself at once).
  platform::GameObject* object = platform::GameObject::Create("CardSelectionUI");
  object->SetActive(false);
  auto* screen = object->AddComponent<CardSelectionUI>();
  screen->SetEnabled(false);
  object->SetActive(true);
  battle.uiManager->cardSelectionUI = screen;
  EXPECT_FALSE(Drag(a)->CanDrag());
  BeginDrag(a);
  EXPECT_EQ(Drag(a)->dragGhost, nullptr);
  Release(At(-2, 0.4f));
  screen->gameObject()->SetActive(false);
  BeginDrag(a);
  EXPECT_NE(Drag(a)->dragGhost, nullptr);
}

}  // namespace
