#pragma once
// Screen: the size of the drawing surface in pixels. The window driver keeps it in step with the
// window (high-DPI: drawable pixels, not window points); headless runs keep the portrait
// reference size unless a test sets another one.
namespace platform {

class Screen {
 public:
  static int width;   // 1080 by default
  static int height;  // 1920 by default
  static float dpi;   // 96 unless the driver knows better
  // Whether the display may dim and sleep while the game runs: NeverSleep keeps it awake (a battle
  // wants that), SystemSetting leaves it to the device. The window driver applies changes.
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int sleepTimeout;  // SystemSetting by default
  static float aspect() { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
  static void SetSize(int w, int h);
};

}  // namespace platform
