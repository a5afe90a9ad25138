#include "towers/tower_drag_behaviour.h"
// STUB: to be written.
Tower* TowerDragBehaviour::GetTower() { return tower_; }
bool TowerDragBehaviour::CanDrag() const { return false; }
void TowerDragBehaviour::CompareTowerPosition() {}
bool TowerDragBehaviour::IsGhostInRange(const platform::Transform&) const { return false; }
platform::Routine TowerDragBehaviour::_SwapTower(Tower*, int, platform::Vector2) { co_return; }
platform::Routine TowerDragBehaviour::_DragGhost() { co_return; }
void TowerDragBehaviour::OnDrag(platform::PointerEventData&) {}
void TowerDragBehaviour::OnPointerUp(platform::PointerEventData&) {}
