#pragma once
// The demo scene: a small showcase of the engine layer (camera, sprites, a canvas with rich text,
// a radial fill and a button) that the program starts with until the game's own scenes exist.
// The window driver's screenshot test reads its pixels at the places named below.
#include "platform/core/math.h"

namespace wardkeep {

inline constexpr const char* kDemoSceneName = "DemoScene";

// Registers "DemoScene" with the SceneManager (idempotent).
void RegisterDemoScene();

namespace demo {

// Places in the 1080 x 1920 reference, measured from the top left with y down (as an input script
// or a screenshot measures them). The UI is anchored at these fractions of the screen and the
// camera shows a fixed height, so they hold for any window size at the 9:20 portrait aspect, and
// along the vertical centre line for any aspect.
inline constexpr platform::Vector2 buttonCentre{540, 1560};
inline constexpr platform::Vector2 statusCentre{540, 1380};        // the label the button changes
inline constexpr float statusBandHeight = 110;                     // reference pixels around statusCentre
inline constexpr platform::Vector2 castleWallProbe{540, 1075.2f};  // plain stone in the castle wall
inline constexpr platform::Vector2 backgroundProbe{120, 760};      // open sky
inline constexpr platform::Color backgroundColor{27 / 255.0f, 33 / 255.0f, 64 / 255.0f, 1};
inline constexpr platform::Color castleWallColor{138 / 255.0f, 147 / 255.0f, 166 / 255.0f, 1};  // #8A93A6

inline constexpr const char* statusBefore = "Tap the button below";
inline constexpr const char* statusAfter = "Clicked!";
// Logged when the button is clicked (headless runs show the click this way).
inline constexpr const char* clickedLog = "Demo: the button was clicked";

}  // namespace demo
}  // namespace wardkeep
