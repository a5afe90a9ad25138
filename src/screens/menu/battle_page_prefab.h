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

#include "platform/core/math.h"

namespace wardkeep {

// Places on the page, from its centre (y up) in canvas units; the page is 1080 x 1500 at the
// reference size, its centre at (540, 950) of the 1080 x 1920 reference. The screenshot checker
// reads the picture there.
namespace battle_page {
inline constexpr platform::Vector2 pageCentre{540, 950};
inline constexpr platform::Vector2 card{0, 480};  // the world card
inline constexpr platform::Vector2 cardSize{820, 470};
inline constexpr platform::Vector2 previousArrow{-475, 470};
inline constexpr platform::Vector2 nextArrow{475, 470};
inline constexpr platform::Vector2 arrowSize{100, 140};
inline constexpr platform::Vector2 reward{0, 180};
inline constexpr platform::Vector2 rewardSize{540, 110};
inline constexpr platform::Vector2 castleGround{-110, -260};  // the castle stands on its island
inline constexpr platform::Vector2 castleGroundSize{640, 560};
inline constexpr float castleScale = 3.2f;  // the castle art is drawn small next to the divisor
inline constexpr platform::Vector2 map{400, -110};
inline constexpr platform::Vector2 mapSize{230, 560};
inline constexpr platform::Vector2 start{0, -590};
inline constexpr platform::Vector2 startSize{560, 190};
}  // namespace battle_page

BattleTab* BuildBattlePage(platform::RectTransform* page, platform::Transform* overlayRoot);

}  // namespace wardkeep
