#include "skills/revive_canvas.h"

#include "battle/player_castle.h"
#include "toolkit/time_manager.h"

// STUB: the revive helper fills this file in. Until then the screen declines at once.

void ReviveCanvas::SetReviveCost(int gemsCost, bool) {
  reviveCost = gemsCost;
  com::Velmo::Tools::TimeManager::RemoveReasonForPause(kPauseReason);
  if (PlayerCastle* castle = PlayerCastle::Instance()) castle->Die();
  platform::Destroy(gameObject());
}
void ReviveCanvas::EnableGemsRevive() {}
void ReviveCanvas::OnRewardEvent(const std::string&) {}
void ReviveCanvas::OnCancelButtonClick() {}
void ReviveCanvas::OnGemsButtonClick() {}
bool ReviveCanvas::AwaitingChoice() const { return false; }
void ReviveCanvas::Awake() {}
void ReviveCanvas::Start() {}
void ReviveCanvas::OnDestroy() {}
platform::Routine ReviveCanvas::_ReviveRoutine() { co_return; }
void ReviveCanvas::CloseAndRevive(bool) {}
