/*
 * Holds the shared screen values and keeps SetSize from storing sides below one pixel.
 */
#include "platform/app/screen.h"

namespace platform {

int Screen::width = 1080;
int Screen::height = 1920;
float Screen::dpi = 96.0f;
int Screen::sleepTimeout = Screen::SystemSetting;

void Screen::SetSize(int w, int h) {
  width = w > 0 ? w : 1;
  height = h > 0 ? h : 1;
}

}  // namespace platform
