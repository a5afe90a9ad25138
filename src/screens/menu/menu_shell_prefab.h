#pragma once
// Builders of the menu's shell: the bottom bar over its pages, the settings canvas and the
// version label. Places are in the 1080 × 1920 reference (see screens/ui_build.h).
#include <vector>

namespace platform {
class GameObject;
class Transform;
class RectTransform;
}  // namespace platform
class BottomBar;
class Settings;
class VersionText;

namespace wardkeep {

namespace menu_layout {
inline constexpr float topBarBottom = 200;     // the wallet strip ends here
inline constexpr float bottomBarTop = 1700;    // the bottom bar starts here
inline constexpr float bottomBarHeight = 220;  // 1700..1920
}  // namespace menu_layout

// One bottom-bar button: its label, icon sprite (under assets/sprites/, no extension) and the
// feature that unlocks it ("" or unlockedFromStart: never locked).
struct BottomBarEntry {
  const char* label;
  const char* icon;
  const char* featureID;
  bool unlockedFromStart;
};

// The bar along the bottom of `canvasRoot`, one button per page in order; button i shows
// pages[i]. The pages are hidden here; the bar selects button 2 (the battle page) when first enabled.
BottomBar* BuildBottomBar(platform::Transform* canvasRoot, const std::vector<BottomBarEntry>& buttons,
                          const std::vector<platform::GameObject*>& pages);

// The settings canvas (hidden until Show), with the version label in it.
Settings* BuildSettingsCanvas();

// "v" + the application's version, on `rt`.
VersionText* AddVersionText(platform::RectTransform* rt, float fontSize);

}  // namespace wardkeep
