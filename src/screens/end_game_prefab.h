#pragma once
// The end-of-battle screen's template (an object carrying an EndGameCanvas on a canvas of sorting
// order 50), built by the battle controller when a battle ends, and the template of its reward
// tiles.
#include "platform/core/math.h"
#include "platform/core/prefab.h"

namespace wardkeep {

inline constexpr int kEndScreenSortingOrder = 50;

// Where the screen draws its parts: centres in the 1080 x 1920 reference (y down); offsets from a
// parent's centre and sizes in canvas units (y up). Pictures under assets/sprites/endscreen/.
namespace end_screen {
inline constexpr platform::Vector2 headerCentre{540, 560};
inline constexpr platform::Vector2 ribbonOffset{0, 40};  // the outcome's ribbon, from the header
inline constexpr platform::Vector2 ribbonSize{900, 240};
inline constexpr platform::Vector2 titleOffset{0, 46};  // the outcome's word, from the header
inline constexpr platform::Vector2 titleSize{700, 150};
inline constexpr platform::Vector2 infoOffset{0, -140};  // the battle's name, from the header
inline constexpr platform::Vector2 infoSize{900, 80};
inline constexpr platform::Vector2 panelCentre{540, 960};
inline constexpr platform::Vector2 panelSize{900, 380};
inline constexpr platform::Vector2 rowOffset{0, -16};  // the tiles' row, from the panel
inline constexpr platform::Vector2 tileSize{132, 160};
inline constexpr float tileSpacing = 10;
inline constexpr platform::Vector2 tilePictureOffset{0, 20};
inline constexpr platform::Vector2 tilePictureSize{90, 90};
inline constexpr platform::Vector2 tileAmountOffset{0, -52};
inline constexpr platform::Vector2 tileAmountSize{124, 44};
inline constexpr platform::Vector2 lifeMarkerCentre{540, 1290};
inline constexpr platform::Vector2 videoButtonCentre{540, 1300};
inline constexpr platform::Vector2 videoButtonSize{560, 170};
inline constexpr platform::Vector2 menuButtonCentre{540, 1480};
inline constexpr platform::Vector2 menuButtonSize{480, 150};
inline constexpr platform::Vector2 menuLabelOffset{0, 6};
inline constexpr platform::Vector2 menuLabelSize{440, 110};

// The centre of tile `index` of `count` in the row, from the row's centre (canvas units).
inline constexpr float TileOffsetX(int index, int count) {
  return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * (tileSize.x + tileSpacing);
}
}  // namespace end_screen

platform::Prefab EndGameCanvasPrefab();
// One reward tile (an object carrying an EndGameReward).
platform::Prefab EndGameRewardPrefab();

}  // namespace wardkeep
