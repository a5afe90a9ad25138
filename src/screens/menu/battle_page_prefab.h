#pragma once
// The menu's battle page: the selected world's card with the world buttons, the castle, the start
// button, the progress map and the world selector; the lives panel. Built into `page` (the page
// area between the top bar and the bottom bar); pop-ups that must cover the whole screen go under
// `overlayRoot`, which draws above the bottom bar.
namespace platform {
class Transform;
class RectTransform;
}  // namespace platform
class BattleTab;
class StartButton;

namespace wardkeep {

BattleTab* BuildBattlePage(platform::RectTransform* page, platform::Transform* overlayRoot);

}  // namespace wardkeep
