#include "skills/revive_canvas.h"

#include "battle/player_castle.h"
#include "toolkit/time_manager.h"

void ReviveCanvas::SetReviveCost(int gemsCost, bool isRvAvailable) {
  reviveCost = gemsCost;
  rvAvailable = isRvAvailable;
  Decline();
}

void ReviveCanvas::Decline() {
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("Revive");
  if (PlayerCastle* castle = PlayerCastle::Instance()) castle->Die();
  platform::Destroy(gameObject());
}
