#pragma once
// The menu's hunts page: the free-ticket timer, the headers and one banner per hunt in a vertical
// scroll list; the hunt pop-up goes under `overlayRoot` (above the bottom bar).
namespace platform {
class Transform;
class RectTransform;
}  // namespace platform
class HuntsTab;

namespace wardkeep {

HuntsTab* BuildHuntsPage(platform::RectTransform* page, platform::Transform* overlayRoot);

}  // namespace wardkeep
