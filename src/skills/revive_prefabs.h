#pragma once
// Builders of the revive screen, the HUD's revive-ticket flourish and the rewarded-video tower
// offer.
#include "platform/core/prefab.h"

namespace platform {
class Transform;
}
class ReviveAnimation;
class OpportunityRV;

namespace skills {

// Sorting order of the revive screen's canvas: over the card screen, under the end screen.
inline constexpr int kReviveScreenSortingOrder = 45;

// Builds a screen-space canvas carrying a ReviveCanvas.
platform::Prefab RevivePrefab();
// The ticket flourish under `hud`, set up (hidden, its indicator per the player's tickets).
ReviveAnimation* BuildReviveAnimation(platform::Transform* hud);
// The tower offer under `hud`, hidden.
OpportunityRV* BuildOpportunityRV(platform::Transform* hud);

}  // namespace skills
