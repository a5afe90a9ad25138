// Checks the demo scene's screenshots taken by the window driver under a virtual display:
//   screenshot_check <before.png> <after.png>
// `before` is the scene left alone, `after` the same frames with the scripted click on its button.
// Exits 0 when every check holds, 1 (naming each failed check) otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/demo_scene.h"

namespace {

using wardkeep::demo::backgroundColor;
using wardkeep::demo::backgroundProbe;
using wardkeep::demo::buttonCentre;
using wardkeep::demo::castleWallColor;
using wardkeep::demo::castleWallProbe;
using wardkeep::demo::statusBandHeight;
using wardkeep::demo::statusCentre;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Picture {
  std::string file;
  int width = 0, height = 0;
  std::string rgba;  // top row first

  Rgb At(int x, int y) const {
    const auto* p = reinterpret_cast<const unsigned char*>(rgba.data()) + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // A reference place (1080 x 1920, y down) → a pixel of this picture.
  int X(float referenceX) const { return std::clamp(static_cast<int>(referenceX / 1080.0f * width), 0, width - 1); }
  int Y(float referenceY) const { return std::clamp(static_cast<int>(referenceY / 1920.0f * height), 0, height - 1); }
};

bool Load(const char* file, Picture& out) {
  SDL_Surface* loaded = IMG_Load(file);
  if (!loaded) {
    std::fprintf(stderr, "screenshot_check: cannot read %s: %s\n", file, IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    std::fprintf(stderr, "screenshot_check: cannot convert %s: %s\n", file, SDL_GetError());
    return false;
  }
  out.file = file;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

Rgb ToRgb(platform::Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

std::string Describe(Rgb c) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

// Every pixel of the 5 x 5 block around a reference place is within `tolerance` of `expected`.
void CheckBlock(const Picture& p, platform::Vector2 place, Rgb expected, const std::string& what) {
  const int cx = p.X(place.x), cy = p.Y(place.y);
  Rgb worst = p.At(cx, cy);
  bool ok = true;
  for (int y = std::max(0, cy - 2); y <= std::min(p.height - 1, cy + 2); ++y)
    for (int x = std::max(0, cx - 2); x <= std::min(p.width - 1, cx + 2); ++x)
      if (!Near(p.At(x, y), expected, 8)) {
        ok = false;
        worst = p.At(x, y);
      }
  Check(ok, p.file + ": " + what + " at pixel (" + std::to_string(cx) + ", " + std::to_string(cy) + ") is " +
                Describe(expected) + (ok ? "" : ", found " + Describe(worst)));
}

bool IsGold(Rgb c) { return c.r > 200 && c.g > 150 && c.g < 235 && c.b < 140; }
bool IsLight(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshot_check <before.png> <after.png>\n");
    return 2;
  }
  Picture before, after;
  if (!Load(argv[1], before) || !Load(argv[2], after)) return 1;
  Check(
      before.width == after.width && before.height == after.height && before.width > 0,
      "both screenshots have the same size (" + std::to_string(after.width) + "x" + std::to_string(after.height) + ")");
  if (failures) return 1;

  for (const Picture* p : {&before, &after}) {
    CheckBlock(*p, backgroundProbe, ToRgb(backgroundColor), "the camera's background");
    CheckBlock(*p, castleWallProbe, ToRgb(castleWallColor), "the castle sprite's wall");
  }

  // The status label: light text before the click, gold "Clicked!" after it.
  const int top = after.Y(statusCentre.y - statusBandHeight / 2),
            bottom = after.Y(statusCentre.y + statusBandHeight / 2);
  int lightBefore = 0, goldBefore = 0, goldAfter = 0, changed = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < after.width; ++x) {
      Rgb b = before.At(x, y), a = after.At(x, y);
      lightBefore += IsLight(b);
      goldBefore += IsGold(b);
      goldAfter += IsGold(a);
      changed += !Near(a, b, 40);
    }
  const int minimum = std::max(20, after.width * after.height / 20000);  // a few glyphs' worth
  Check(lightBefore >= minimum, "the label shows its first text before the click (" + std::to_string(lightBefore) +
                                    " light pixels in rows " + std::to_string(top) + ".." + std::to_string(bottom) +
                                    ")");
  Check(goldBefore == 0, "no gold text in the label before the click (" + std::to_string(goldBefore) + " pixels)");
  Check(goldAfter >= minimum,
        "the label shows the gold 'Clicked!' after the click (" + std::to_string(goldAfter) + " gold pixels)");
  Check(changed >= minimum, "the label's pixels changed with the click (" + std::to_string(changed) + " pixels)");

  // Elsewhere the two runs are the same frames with the same fixed steps: the same picture, except
  // the status band and the button (which may show its state).
  const int buttonTop = after.Y(buttonCentre.y - 90), buttonBottom = after.Y(buttonCentre.y + 90);
  long differing = 0, compared = 0;
  for (int y = 0; y < after.height; ++y) {
    if ((y >= top && y <= bottom) || (y >= buttonTop && y <= buttonBottom)) continue;
    for (int x = 0; x < after.width; ++x) {
      ++compared;
      differing += !Near(before.At(x, y), after.At(x, y), 8);
    }
  }
  Check(differing * 1000 <= compared, "outside the label and the button both runs drew the same picture (" +
                                          std::to_string(differing) + " of " + std::to_string(compared) +
                                          " pixels differ)");
  return failures ? 1 : 0;
}
