#pragma once
// The towers page of the menu: the collection's two sub-tabs (towers, passives) and the card's
// detail pop-up, which goes on `overlays` so that it draws above the bars.
namespace platform {
class RectTransform;
}
class TowersTab;

namespace wardkeep {

TowersTab* BuildTowersPage(platform::RectTransform* page, platform::RectTransform* overlays);

}  // namespace wardkeep
