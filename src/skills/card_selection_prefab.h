#pragma once
// Builders of the draft's screens: the card selection overlay (its own canvas over the HUD) and
// the HUD row of taken cards.
#include <vector>

#include "skills/skills_manager.h"

namespace platform {
class Transform;
}
class CardSelectionUI;

namespace skills {

// Sorting order of the card screen's canvas: over the HUD (10), under the revive (45) and end
// screens (50).
inline constexpr int kCardScreenSortingOrder = 40;

// The overlay with its three card slots, the special slot, the current-skills rows and the three
// reroll buttons, wired into a CardSelectionUI. Built inactive (the draft activates it).
CardSelectionUI* BuildCardSelectionScreen();

// The HUD slots of the taken cards under `hud` (the battle HUD's canvas), hidden, and the badges.
void BuildHudSkillIcons(platform::Transform* hud, SkillsManager& skills);

}  // namespace skills
