// Checks the screenshots taken by the window driver under a virtual display:
//   screenshot_check <before.png> <after.png>
//     the demo scene: `before` is the scene left alone, `after` the same frames with the scripted
//     click on its button;
//   screenshot_check --battle <battle.png> <places.txt>
//     a battle: `places.txt` is what the screenshot run printed, the picture's places of the
//     background, the castle and the live enemies ("castle <svg> at <x> <y> size <w> <h>");
//   screenshot_check --towers <battle.png> <places.txt>
//     a battle with towers: each tower's picture is drawn at its place, and shots fly over the field.
//   screenshot_check --cards <battle.png> <places.txt>
//     the card screen open over a battle: each dealt card's frame, the title ribbon with its text
//     and the level stars (filled ones gold, empty ones not) at their places.
//   screenshot_check --endscreen <end.png>
//     the end-of-battle screen of a won battle, its show over: the victory ribbon with its gold word
//     and the battle's name, the rewards panel with a row of tiles (the gold tile first with its
//     coin), the Continue button with its label, and no video offer (this build has no videos).
//     The places are the screen's own layout constants at the screenshot's size.
//   screenshot_check --contact-sheet <sheet.png> <places.txt> <sprites folder>
//     the contact sheet: every picture file of the folder has a cell, and each cell shows its
//     picture at the place the run printed.
// Exits 0 when every check holds, 1 (naming each failed check) otherwise.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/game_scene.h"
#include "platform/core/assets.h"
#include "platform/ui/canvas.h"
#include "screens/end_game_prefab.h"
#include "screens/menu/battle_page_prefab.h"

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

// Takes `loaded` over (freed here) and copies it as RGBA, top row first; false with `error` set.
bool ToPicture(SDL_Surface* loaded, const std::string& file, Picture& out, std::string& error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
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

bool Load(const char* file, Picture& out) {
  SDL_Surface* loaded = IMG_Load(file);
  if (!loaded) {
    std::fprintf(stderr, "screenshot_check: cannot read %s: %s\n", file, IMG_GetError());
    return false;
  }
  std::string error;
  if (!ToPicture(loaded, file, out, error)) {
    std::fprintf(stderr, "screenshot_check: cannot convert %s: %s\n", file, error.c_str());
    return false;
  }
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

// ---- the battle ----

// A thing the screenshot run placed: its picture file (or enemy name) and its rectangle in the
// screenshot's pixels.
struct Placed {
  std::string kind, name;
  float x = 0, y = 0, w = 0, h = 0;  // centre and size
  int Left() const { return static_cast<int>(std::lround(x - w / 2)); }
  int Top() const { return static_cast<int>(std::lround(y - h / 2)); }
};

std::vector<Placed> ReadPlaces(const char* file) {
  std::vector<Placed> out;
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "screenshot_check: cannot read %s\n", file);
    return out;
  }
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Placed p;
    std::string at, size;
    if (!(words >> p.kind >> p.name)) continue;
    if (p.kind != "background" && p.kind != "castle" && p.kind != "enemy" && p.kind != "tower" &&
        p.kind != "towerflipped" && p.kind != "shot" && p.kind != "sprite")
      continue;
    if (words >> at >> p.x >> p.y >> size >> p.w >> p.h && at == "at" && size == "size") out.push_back(p);
  }
  return out;
}

// The picture file rasterised at `w` x `h` pixels (as the renderer draws it), RGBA, top row first.
std::optional<Picture> Rasterise(const std::string& file, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return std::nullopt;
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!loaded) return std::nullopt;
  Picture out;
  std::string error;
  if (!ToPicture(loaded, file, out, error)) return std::nullopt;
  return out;
}

int Alpha(const Picture& p, int x, int y) {
  return static_cast<unsigned char>(p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3]);
}

// Of the opaque pixels of `art` placed with its top left at (left, top) in `shot`, the share that
// the screenshot shows in the art's colour; -1 when none is on the screen.
double ArtMatch(const Picture& shot, const Picture& art, int left, int top) {
  long matched = 0, compared = 0;
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) {
      const int sx = left + x, sy = top + y;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height || Alpha(art, x, y) < 250) continue;
      ++compared;
      matched += Near(shot.At(sx, sy), art.At(x, y), 40);
    }
  return compared ? static_cast<double>(matched) / compared : -1;
}

// The background's colour at a screenshot pixel, or nullopt outside its picture.
struct Background {
  std::optional<Picture> art;
  int left = 0, top = 0;
  std::optional<Rgb> At(int x, int y) const {
    if (!art) return std::nullopt;
    const int ax = x - left, ay = y - top;
    if (ax < 0 || ay < 0 || ax >= art->width || ay >= art->height) return std::nullopt;
    return art->At(ax, ay);
  }
};

// The share of the pixels of a box that differ clearly from the background picture.
double ShareOffBackground(const Picture& shot, const Background& bg, int x0, int y0, int x1, int y1,
                          const std::vector<Placed>* skip = nullptr) {
  long off = 0, compared = 0;
  for (int y = std::max(0, y0); y <= std::min(shot.height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(shot.width - 1, x1); ++x) {
      if (skip) {
        bool inside = false;
        for (const Placed& e : *skip)  // around an enemy: its body, health bar and shadow
          inside |= std::fabs(x - e.x) <= e.w && std::fabs(y - e.y) <= e.h * 1.5f;
        if (inside) continue;
      }
      std::optional<Rgb> b = bg.At(x, y);
      if (!b) continue;
      ++compared;
      off += !Near(shot.At(x, y), *b, 48);
    }
  return compared ? static_cast<double>(off) / compared : -1;
}

// Light text pixels (the HUD's labels are white) in a band of the reference layout.
int TextPixels(const Picture& p, platform::Vector2 centre, platform::Vector2 size) {
  int n = 0;
  for (int y = p.Y(centre.y - size.y / 2); y <= p.Y(centre.y + size.y / 2); ++y)
    for (int x = p.X(centre.x - size.x / 2); x <= p.X(centre.x + size.x / 2); ++x) {
      const Rgb c = p.At(x, y);
      n += c.r > 215 && c.g > 215 && c.b > 215;
    }
  return n;
}

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The picture mirrored left to right (a tower facing the other way).
Picture Mirrored(const Picture& p) {
  Picture out = p;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      std::memcpy(out.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4,
                  p.rgba.data() + (static_cast<size_t>(y) * p.width + (p.width - 1 - x)) * 4, 4);
  return out;
}

// A placed picture, rasterised at its drawn size (mirrored when drawn so), is what the screenshot
// shows at its place (at least `minMatch` of it: things in front hide a little), and one picture
// height higher the field shows instead, so the check tells places apart.
void CheckDrawnAt(const Picture& shot, const Placed& p, const std::string& what, double minMatch, bool mirrored) {
  std::optional<Picture> art =
      Rasterise(p.name, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)));
  Check(art.has_value(), "the " + what + "'s picture " + p.name + " can be rasterised");
  if (!art) return;
  if (mirrored) art = Mirrored(*art);
  const double here = ArtMatch(shot, *art, p.Left(), p.Top());
  const double above = ArtMatch(shot, *art, p.Left(), p.Top() - art->height);
  Check(here >= minMatch, "the " + what + " " + p.name + " is drawn at (" + Fixed(p.x) + ", " + Fixed(p.y) +
                              "): " + Fixed(here * 100) + "% of its picture matches");
  Check(above < 0.3,
        "one " + what + " height above it the " + what + " is not drawn (" + Fixed(above * 100) + "% match)");
}

// The background picture where the run placed it, rasterised as it is drawn.
Background LoadBackground(const Placed* background) {
  Background bg;
  if (!background) return bg;
  bg.art = Rasterise(background->name, static_cast<int>(std::lround(background->w)),
                     static_cast<int>(std::lround(background->h)));
  bg.left = background->Left();
  bg.top = background->Top();
  return bg;
}

int CheckBattle(const char* pictureFile, const char* placesFile) {
  namespace hud = wardkeep::battle_hud;
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const std::vector<Placed> places = ReadPlaces(placesFile);
  const Placed* castle = nullptr;
  const Placed* background = nullptr;
  std::vector<Placed> enemies;
  for (const Placed& p : places) {
    if (p.kind == "castle") castle = &p;
    if (p.kind == "background") background = &p;
    if (p.kind == "enemy") enemies.push_back(p);
  }

  // The castle: its picture at the size the battlefield gives it (the HUD's bar on its walls and
  // enemies at its gate hide a little of it).
  Check(castle != nullptr, std::string(placesFile) + " places the castle");
  if (castle) CheckDrawnAt(shot, *castle, "castle", 0.7, false);

  // The enemies: the field's picture, rasterised as the background is drawn, is hidden by each
  // enemy's body; the field elsewhere (the control) matches it.
  const Background bg = LoadBackground(background);
  Check(bg.art.has_value(), std::string(placesFile) + " names the background picture and it can be rasterised");
  const int fieldTop = shot.Y(hud::topPanelBottom) + 4;
  const int fieldBottom = castle ? castle->Top() - 4 : shot.Y(hud::castleBarCentre.y - 100);
  if (bg.art) {
    const double control = ShareOffBackground(shot, bg, 0, fieldTop, shot.width - 1, fieldBottom, &enemies);
    Check(control >= 0 && control < 0.03,
          "away from the enemies the field shows its background picture (" + Fixed(control * 100) + "% differs)");
    int onField = 0;
    for (const Placed& e : enemies) {
      if (e.y < fieldTop || e.y > fieldBottom || e.x < 0 || e.x >= shot.width) continue;  // under the HUD
      ++onField;
      // The middle of the body's box: the body covers most of it whatever the pose.
      const double off =
          ShareOffBackground(shot, bg, static_cast<int>(e.x - e.w * 0.3f), static_cast<int>(e.y - e.h * 0.3f),
                             static_cast<int>(e.x + e.w * 0.3f), static_cast<int>(e.y + e.h * 0.3f));
      Check(off >= 0.25, "the " + e.name + " at (" + Fixed(e.x) + ", " + Fixed(e.y) + ") is drawn (" +
                             Fixed(off * 100) + "% of its middle differs from the field)");
    }
    Check(onField >= 1, "at least one enemy is on the open field (" + std::to_string(onField) + " of " +
                            std::to_string(enemies.size()) + ")");
  }

  // The HUD's labels: the wave counter at the top, the castle's health and the experience below.
  const int minimum = std::max(15, shot.width * shot.height / 40000);
  struct Band {
    const char* what;
    platform::Vector2 centre, size;
  };
  const Band bands[] = {{"the wave counter", hud::waveTextCentre, hud::waveTextSize},
                        {"the castle's health", hud::castleBarCentre, hud::castleBarSize},
                        {"the experience", hud::expBarCentre, hud::expBarSize}};
  for (const Band& b : bands) {
    const int n = TextPixels(shot, b.centre, b.size);
    Check(n >= minimum, std::string(b.what) + " shows text (" + std::to_string(n) + " light pixels)");
  }
  return failures ? 1 : 0;
}

}  // namespace

int CheckTowers(const char* pictureFile, const char* placesFile) {
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const std::vector<Placed> places = ReadPlaces(placesFile);
  const Placed* background = nullptr;
  std::vector<Placed> towers, shots;
  for (const Placed& p : places) {
    if (p.kind == "background") background = &p;
    if (p.kind == "tower" || p.kind == "towerflipped") towers.push_back(p);
    if (p.kind == "shot") shots.push_back(p);
  }
  // Each tower: its level's picture (a shot leaving its muzzle may hide a little of it).
  Check(!towers.empty(), std::string(placesFile) + " places the towers");
  for (const Placed& t : towers) CheckDrawnAt(shot, t, "tower", 0.6, t.kind == "towerflipped");
  // The shots: the field's picture is hidden where a shot flies.
  const Background bg = LoadBackground(background);
  Check(bg.art.has_value(), std::string(placesFile) + " names the background picture and it can be rasterised");
  int drawn = 0;
  for (const Placed& s : shots) {
    if (!bg.art || s.w < 2 || s.h < 2) continue;
    const double off =
        ShareOffBackground(shot, bg, static_cast<int>(s.x - s.w * 0.25f), static_cast<int>(s.y - s.h * 0.25f),
                           static_cast<int>(s.x + s.w * 0.25f), static_cast<int>(s.y + s.h * 0.25f));
    drawn += off >= 0.25;
  }
  Check(!shots.empty() && drawn * 2 >= static_cast<int>(shots.size()),
        "shots fly over the field: " + std::to_string(drawn) + " of " + std::to_string(shots.size()) +
            " in flight are drawn where they are");
  return failures ? 1 : 0;
}

// ---- the contact sheet ----

// Every picture file under `spritesRoot` has its cell, and each cell shows its picture.
int CheckContactSheet(const char* pictureFile, const char* placesFile, const char* spritesRoot) {
  namespace fs = std::filesystem;
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  std::map<std::string, Placed> cells;
  for (const Placed& p : ReadPlaces(placesFile))
    if (p.kind == "sprite") cells[fs::weakly_canonical(p.name).string()] = p;
  int files = 0, listed = 0, unmatched = 0, seeThrough = 0, thin = 0, outside = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(spritesRoot, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file(ec) || (ext != ".svg" && ext != ".png")) continue;
    ++files;
    auto cell = cells.find(fs::weakly_canonical(it->path()).string());
    if (cell == cells.end()) {
      Check(false, it->path().string() + " has a cell on the sheet");
      continue;
    }
    ++listed;
    if (ext != ".svg") continue;
    const Placed& p = cell->second;
    if (p.Left() < 0 || p.Top() < 0 || p.x + p.w / 2 > shot.width + 0.5f || p.y + p.h / 2 > shot.height + 0.5f) {
      ++outside;
      Check(false, p.name + "'s cell at (" + Fixed(p.x) + ", " + Fixed(p.y) + ") lies inside the sheet");
      continue;
    }
    std::optional<Picture> art =
        Rasterise(p.name, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)));
    if (!art) {
      Check(false, p.name + " can be rasterised");
      continue;
    }
    int opaque = 0;
    for (int y = 0; y < art->height; ++y)
      for (int x = 0; x < art->width; ++x) opaque += Alpha(*art, x, y) >= 250;
    if (p.w < 24 || p.h < 24 || opaque < 200) {
      ++thin;  // a bar a few pixels high or a thin frame: at this size it is mostly blended edge
      continue;
    }
    // A thin picture lands on fractional pixels: the best of the places a pixel around counts.
    double match = -1;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) match = std::max(match, ArtMatch(shot, *art, p.Left() + dx, p.Top() + dy));
    if (match < 0) {
      ++seeThrough;  // nothing opaque to compare: a glow or a shadow
    } else if (match < 0.6) {
      ++unmatched;
      Check(false, p.name + " is drawn in its cell at (" + Fixed(p.x) + ", " + Fixed(p.y) + "): " + Fixed(match * 100) +
                       "% of its picture matches");
    }
  }
  Check(files > 0, std::string(spritesRoot) + " holds pictures (" + std::to_string(files) + ")");
  Check(listed == files && cells.size() == static_cast<size_t>(files),
        "the sheet has one cell per picture file: " + std::to_string(cells.size()) + " cells, " +
            std::to_string(files) + " files");
  Check(unmatched == 0 && outside == 0, std::to_string(listed - unmatched - seeThrough - thin - outside) +
                                            " cells show their picture; " + std::to_string(seeThrough) +
                                            " have no opaque pixel to compare, " + std::to_string(thin) +
                                            " are too thin or slight to compare");
  return failures ? 1 : 0;
}

namespace {

// ---- the card screen ----

// "card <slot> <frame> at ...", "cardtitle <ribbon> at ..." and "cardstar <slot> <k> filled|empty at
// ... alpha <a>" lines of the screenshot run.
struct CardPlaces {
  std::vector<Placed> cards;           // name: the frame picture; kind: the slot
  std::vector<std::string> cardNames;  // the card's own name, as the line ends with it
  std::optional<Placed> title;
  struct Star {
    Placed at;
    bool filled = false;
    float alpha = 1;
  };
  std::vector<Star> stars;
};

CardPlaces ReadCardPlaces(const char* file) {
  CardPlaces out;
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "screenshot_check: cannot read %s\n", file);
    return out;
  }
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, at, size;
    if (!(words >> kind)) continue;
    Placed p;
    if (kind == "card") {
      if (words >> p.kind >> p.name >> at >> p.x >> p.y >> size >> p.w >> p.h && at == "at" && size == "size") {
        out.cards.push_back(p);
        std::string name;
        std::getline(words >> std::ws, name);
        out.cardNames.push_back(name);
      }
    } else if (kind == "cardtitle") {
      if (words >> p.name >> at >> p.x >> p.y >> size >> p.w >> p.h && at == "at" && size == "size") out.title = p;
    } else if (kind == "cardstar") {
      CardPlaces::Star star;
      std::string slot, index, state, alphaWord;
      if (words >> slot >> index >> state >> at >> star.at.x >> star.at.y >> size >> star.at.w >> star.at.h >>
              alphaWord >> star.alpha &&
          at == "at" && size == "size") {
        star.at.kind = slot;
        star.at.name = index;
        star.filled = state == "filled";
        out.stars.push_back(star);
      }
    }
  }
  return out;
}

// The share of the pixels that pass `test` in the middle of a placed box, `part` of its width and
// height across (1: the whole box).
template <class F>
double ShareInPart(const Picture& shot, const Placed& p, float part, F test) {
  const float halfW = p.w * part / 2, halfH = p.h * part / 2;
  long n = 0, total = 0;
  for (int y = static_cast<int>(p.y - halfH); y <= static_cast<int>(p.y + halfH); ++y)
    for (int x = static_cast<int>(p.x - halfW); x <= static_cast<int>(p.x + halfW); ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      ++total;
      n += test(shot.At(x, y));
    }
  return total ? static_cast<double>(n) / total : 0;
}

// The share of a placed box's middle (its inner half) whose pixels pass `test`.
template <class F>
double ShareIn(const Picture& shot, const Placed& p, F test) {
  return ShareInPart(shot, p, 0.5f, test);
}

int CheckCards(const char* pictureFile, const char* placesFile) {
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const CardPlaces places = ReadCardPlaces(placesFile);

  // Each dealt card: its frame's picture where the screen lays it out (the band, the picture, the
  // description and the stars cover part of it), and not one card height higher.
  Check(!places.cards.empty(),
        std::string(placesFile) + " places the dealt cards (" + std::to_string(places.cards.size()) + ")");
  // (A passive's large round picture covers more of the frame than a tower's.)
  for (const Placed& card : places.cards) CheckDrawnAt(shot, card, "card " + card.kind + " frame", 0.3, false);
  Check(places.cards.size() == 3, "three cards are dealt (" + std::to_string(places.cards.size()) + ")");
  // Each card's name: light letters across the coloured band at the top of its frame.
  for (size_t i = 0; i < places.cards.size(); ++i) {
    const Placed& card = places.cards[i];
    Placed band = card;
    band.y = card.y - card.h * 0.39f;
    band.w = card.w * 1.4f;
    band.h = card.h * 0.12f;
    const double light = ShareIn(shot, band, IsLight);
    Check(light >= 0.08, "card " + card.kind + " shows its name '" + places.cardNames[i] + "' (" + Fixed(light * 100) +
                             "% light pixels on its band)");
  }
  // Side by side at one height, apart from each other.
  for (size_t i = 1; i < places.cards.size(); ++i) {
    const Placed& a = places.cards[i - 1];
    const Placed& b = places.cards[i];
    Check(std::fabs(a.y - b.y) < 1 && b.x - a.x >= a.w,
          "card " + b.kind + " lies right of card " + a.kind + " on the same row");
  }

  // The title: the ribbon's picture with light text over its middle.
  Check(places.title.has_value(), std::string(placesFile) + " places the title ribbon");
  if (places.title) {
    CheckDrawnAt(shot, *places.title, "title ribbon", 0.5, false);
    const int light =
        static_cast<int>(ShareIn(shot, *places.title, IsLight) * (places.title->w / 2) * (places.title->h / 2));
    const int minimum = std::max(40, shot.width * shot.height / 4000);
    Check(light >= minimum, "the title shows its text (" + std::to_string(light) + " light pixels)");
  }

  // The stars: each card shows at least one filled star; a filled one (unless its blink has it
  // nearly transparent at this frame) is gold, an empty one is not.
  for (const Placed& card : places.cards) {
    int filled = 0, shown = 0;
    for (const CardPlaces::Star& s : places.stars) {
      if (s.at.kind != card.kind) continue;
      ++shown;
      filled += s.filled;
      const double gold = ShareIn(shot, s.at, IsGold);
      const std::string what = "card " + card.kind + " star " + s.at.name;
      if (s.filled && s.alpha >= 0.8f)
        Check(gold >= 0.3, what + " is drawn filled (" + Fixed(gold * 100) + "% gold)");
      else if (!s.filled)
        Check(gold < 0.1, what + " is drawn empty (" + Fixed(gold * 100) + "% gold)");
    }
    Check(shown >= 1 && filled >= 1,
          "card " + card.kind + " shows " + std::to_string(shown) + " stars, " + std::to_string(filled) + " filled");
  }
  return failures ? 1 : 0;
}

}  // namespace

namespace {

// ---- the end-of-battle screen and the menu ----

// Reference places and canvas offsets of a screen mapped onto a screenshot: centres follow the
// anchors (a share of the screen), offsets and sizes the canvas's scale at that screen size.
struct ReferenceLayout {
  float width, height, scale;
  explicit ReferenceLayout(const Picture& p)
      : width(static_cast<float>(p.width)),
        height(static_cast<float>(p.height)),
        scale(platform::Canvas::ScaleFor(static_cast<float>(p.width), static_cast<float>(p.height))) {}
  // A rect `offset` (y up) from the reference place `centre`, `size` canvas units large.
  Placed At(const std::string& art, platform::Vector2 centre, platform::Vector2 offset, platform::Vector2 size) const {
    Placed p;
    p.name = art.empty() ? std::string() : platform::Assets::Path("assets/sprites/endscreen/" + art + ".svg").string();
    if (art.find('/') != std::string::npos) p.name = platform::Assets::Path("assets/sprites/" + art + ".svg").string();
    p.x = centre.x / 1080.0f * width + offset.x * scale;
    p.y = centre.y / 1920.0f * height - offset.y * scale;
    p.w = size.x * scale;
    p.h = size.y * scale;
    return p;
  }
};

// The share of a placed picture's opaque pixels that the screenshot shows in its colours.
double DrawnShare(const Picture& shot, const Placed& p) {
  std::optional<Picture> art =
      Rasterise(p.name, static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)));
  return art ? ArtMatch(shot, *art, p.Left(), p.Top()) : -1;
}

// The share of a box (its whole rect) whose pixels pass `test`.
template <class F>
double ShareInBox(const Picture& shot, const Placed& p, F test) {
  return ShareInPart(shot, p, 1, test);
}

int CheckEndScreen(const char* pictureFile) {
  namespace end = wardkeep::end_screen;
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const ReferenceLayout layout(shot);

  // The header: the victory ribbon (its word covers part of it), the word in gold on it, and the
  // battle's name in light letters below.
  CheckDrawnAt(shot, layout.At("ribbon_victory", end::headerCentre, end::ribbonOffset, end::ribbonSize),
               "victory ribbon", 0.5, false);
  const double title = ShareInBox(shot, layout.At("", end::headerCentre, end::titleOffset, end::titleSize), IsGold);
  Check(title >= 0.08, "the ribbon shows its gold word (" + Fixed(title * 100) + "% gold pixels)");
  const auto isCream = [](Rgb c) { return c.r > 200 && c.g > 190 && c.b > 150; };
  const double name = ShareInBox(shot, layout.At("", end::headerCentre, end::infoOffset, end::infoSize), isCream);
  Check(name >= 0.04, "the battle's name is written below the ribbon (" + Fixed(name * 100) + "% light pixels)");

  // The panel and its tiles: the row holds as many tiles as match at their places for that count
  // (a row of another count puts them half a step aside).
  const Placed panel = layout.At("panel", end::panelCentre, {0, 0}, end::panelSize);
  const double panelShare = DrawnShare(shot, panel);
  Check(panelShare >= 0.4, "the rewards panel is drawn (" + Fixed(panelShare * 100) + "% of its picture matches)");
  const auto tileAt = [&](int i, int count) {
    return layout.At("tile", end::panelCentre, {end::rowOffset.x + end::TileOffsetX(i, count), end::rowOffset.y},
                     end::tileSize);
  };
  int tiles = 0;
  for (int count = 6; count >= 1 && tiles == 0; --count) {
    bool all = true;
    for (int i = 0; i < count && all; ++i) all = DrawnShare(shot, tileAt(i, count)) >= 0.5;
    if (all) tiles = count;
  }
  Check(tiles >= 2,
        "the row shows the gold tile and at least one tower's experience (" + std::to_string(tiles) + " tiles)");
  for (int i = 0; i < tiles; ++i) {
    const Placed tile = tileAt(i, tiles);
    Check(DrawnShare(shot, tile) >= 0.5, "tile " + std::to_string(i + 1) + " of " + std::to_string(tiles) +
                                             " is drawn at (" + Fixed(tile.x) + ", " + Fixed(tile.y) + ")");
    Placed amount = tile;
    amount.y = tile.y - end::tileAmountOffset.y * layout.scale;
    amount.w = end::tileAmountSize.x * layout.scale;
    amount.h = end::tileAmountSize.y * layout.scale;
    const double light = ShareInBox(shot, amount, IsLight);
    Check(light >= 0.04, "tile " + std::to_string(i + 1) + " shows its amount (" + Fixed(light * 100) + "% light)");
  }
  if (tiles >= 1) {
    const Placed first = tileAt(0, tiles);
    Placed coin = layout.At("battle/coin", end::panelCentre, {0, 0}, end::tilePictureSize);
    coin.x = first.x + end::tilePictureOffset.x * layout.scale;
    coin.y = first.y - end::tilePictureOffset.y * layout.scale;
    const double share = DrawnShare(shot, coin);
    Check(share >= 0.7, "the first tile is the gold's: its coin is drawn (" + Fixed(share * 100) + "% matches)");
  }

  // The way on: the Continue button with its light label; no video offer in this build.
  CheckDrawnAt(shot, layout.At("button_continue", end::menuButtonCentre, {0, 0}, end::menuButtonSize),
               "Continue button", 0.5, false);
  const double label =
      ShareInBox(shot, layout.At("", end::menuButtonCentre, end::menuLabelOffset, end::menuLabelSize), IsLight);
  Check(label >= 0.08, "the Continue button shows its label (" + Fixed(label * 100) + "% light pixels)");
  const double video =
      DrawnShare(shot, layout.At("button_video", end::videoButtonCentre, {0, 0}, end::videoButtonSize));
  Check(video < 0.3, "no video offer is drawn without a video service (" + Fixed(video * 100) + "% matches)");
  return failures ? 1 : 0;
}

}  // namespace

// The menu after the loading bar: the battle page (the world card's battle line, the start button)
// over the bottom bar, whose battle button is the selected (red) one. The card's frame is not
// checked: the world picture covers most of it.
int CheckMenu(const char* pictureFile) {
  namespace page = wardkeep::battle_page;
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const ReferenceLayout layout(shot);
  CheckDrawnAt(shot, layout.At("menu/battle/start_button", page::pageCentre, page::start, page::startSize),
               "start button", 0.5, false);
  const double line = ShareInBox(shot, layout.At("", {540, 678}, {0, 0}, {500, 70}), IsLight);
  Check(line >= 0.08, "the card shows its battle line (" + Fixed(line * 100) + "% light pixels)");
  const auto isRed = [](Rgb c) { return c.r > 150 && c.g < 110 && c.b < 100; };
  const double selected = ShareInBox(shot, layout.At("", {540, 1812}, {0, 0}, {240, 160}), isRed);
  Check(selected >= 0.3, "the bottom bar's battle button is the selected one (" + Fixed(selected * 100) + "% red)");
  // Below the shop button's badge (a red dot at its top right while an offer is free).
  const double shop = ShareInBox(shot, layout.At("", {90, 1850}, {0, 0}, {120, 80}), isRed);
  Check(shop < 0.1, "the shop button is not selected (" + Fixed(shop * 100) + "% red)");
  return failures ? 1 : 0;
}

// A menu page chosen in the bottom bar: its button is the selected (red) one and the battle page
// is gone; then what the page shows first. The towers page has its first card's pop-up open.
int CheckMenuPage(const char* pictureFile, const std::string& pageName) {
  namespace page = wardkeep::battle_page;
  struct PageLook {
    const char* name;
    float selectedX;  // the selected button's centre in the reference (the bar reflows on selection)
  };
  static const PageLook pages[] = {{"shop", 132}, {"towers", 336}, {"talents", 941}};
  const PageLook* look = nullptr;
  for (const PageLook& p : pages)
    if (pageName == p.name) look = &p;
  if (!look) {
    std::fprintf(stderr, "unknown menu page %s (shop, towers, talents)\n", pageName.c_str());
    return 2;
  }
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const ReferenceLayout layout(shot);
  // Red, even under a pop-up's dim.
  const auto isRed = [](Rgb c) { return c.r > 40 && c.r > 2 * c.g && c.r > 2 * c.b; };
  const double selected = ShareInBox(shot, layout.At("", {look->selectedX, 1812}, {0, 0}, {200, 160}), isRed);
  Check(selected >= 0.3,
        "the bottom bar's " + pageName + " button is the selected one (" + Fixed(selected * 100) + "% red)");
  const double start =
      DrawnShare(shot, layout.At("menu/battle/start_button", page::pageCentre, page::start, page::startSize));
  // A shown start button matches over 80%; the shop's green price buttons match a third of it.
  Check(start < 0.5, "the battle page is hidden (its start button " + Fixed(start * 100) + "% matches)");
  const platform::Vector2 screenCentre{540, 960}, pageCentre{540, 950};
  if (pageName == "towers") {
    // The pop-up's panel sits 10 units below the screen's centre; its title and close button on top.
    CheckDrawnAt(shot, layout.At("menu/towers/title_ribbon", screenCentre, {0, 594}, {760, 124}), "pop-up title", 0.5,
                 false);
    const double close = DrawnShare(shot, layout.At("menu/towers/close_button", screenCentre, {404, 610}, {110, 110}));
    Check(close >= 0.5, "the pop-up's close button is drawn (" + Fixed(close * 100) + "% of its picture matches)");
    const double name = ShareInBox(shot, layout.At("", screenCentre, {0, 604}, {600, 80}), IsLight);
    Check(name >= 0.05, "the pop-up names its tower (" + Fixed(name * 100) + "% light pixels)");
  } else if (pageName == "talents") {
    CheckDrawnAt(shot, layout.At("cardscreen/title_ribbon", pageCentre, {0, 664}, {580, 154}), "talents title", 0.5,
                 false);
  } else {
    // The shop's gold title heads its scrolling list, 152 units below the page's top.
    const double title = ShareInBox(shot, layout.At("", {540, 200}, {0, -152}, {500, 110}), IsGold);
    Check(title >= 0.08, "the shop shows its gold title (" + Fixed(title * 100) + "% gold pixels)");
  }
  return failures ? 1 : 0;
}

// A new player's first menu: the start-battle tutorial rings the battle page's start button in gold
// (its ring is the button's size and 80 units more each way) and points at it with the hand, whose
// white palm and blue cuff hang below the button's centre.
int CheckTutorialStart(const char* pictureFile) {
  namespace page = wardkeep::battle_page;
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const ReferenceLayout layout(shot);
  const platform::Vector2 ring = page::startSize + platform::Vector2(80, 80);
  const auto isRingGold = [](Rgb c) { return c.r > 200 && c.g > 160 && c.g < 235 && c.b < 120; };
  double edges = 1;
  for (float side : {1.0f, -1.0f}) {
    // The top and bottom of the ring (its stroke runs at 118/128 of the picture's half size).
    const Placed band =
        layout.At("", page::pageCentre, {page::start.x, page::start.y + side * ring.y / 2 * (118.0f / 128.0f)},
                  {ring.x * 0.4f, 20});
    edges = std::min(edges, ShareInBox(shot, band, isRingGold));
  }
  Check(edges >= 0.06, "the start button is ringed in gold (" + Fixed(edges * 100) + "% gold on its weaker edge)");
  const auto isCuff = [](Rgb c) { return c.b > 150 && c.r < 120 && c.g > 90 && c.g < 170; };
  const Placed below = layout.At("", page::pageCentre, {page::start.x, page::start.y - 200}, {120, 80});
  const double cuff = ShareInBox(shot, below, isCuff);
  Check(cuff >= 0.08, "the hand points at it from below (" + Fixed(cuff * 100) + "% of its blue cuff)");
  const double palm =
      ShareInBox(shot, layout.At("", page::pageCentre, {page::start.x, page::start.y - 100}, {160, 100}), IsLight);
  Check(palm >= 0.2, "the hand's palm is drawn over the button (" + Fixed(palm * 100) + "% light pixels)");
  return failures ? 1 : 0;
}

// The developer panel on its console tab after a few commands: the dark row list holds the
// commands' highlighted (orange) lines and the unknown command's red error line.
int CheckConsole(const char* pictureFile) {
  Picture shot;
  if (!Load(pictureFile, shot)) return 1;
  const ReferenceLayout layout(shot);
  // The row list spans the panel's width below the filter bar (the panel scales to the screen).
  const Placed rows = layout.At("", {540, 560}, {0, 0}, {900, 700});
  const auto isDark = [](Rgb c) { return c.r < 50 && c.g < 50 && c.b < 60; };
  const auto isRed = [](Rgb c) { return c.r > 200 && c.g < 120 && c.b < 120; };
  const double dark = ShareInBox(shot, rows, isDark);
  Check(dark >= 0.5, "the console's row list is drawn dark (" + Fixed(dark * 100) + "% dark pixels)");
  const double light = ShareInBox(shot, rows, IsLight);
  Check(light >= 0.005, "the rows show their messages (" + Fixed(light * 100) + "% light pixels)");
  // Small letters over a dark face: their antialiased pixels are darker than the highlight itself.
  const auto isOrange = [](Rgb c) { return c.r > 140 && c.g > 80 && c.r > c.g * 1.2 && c.b < c.g * 0.55; };
  const double orange = ShareInBox(shot, rows, isOrange);
  Check(orange >= 0.001, "the commands' lines show their highlight (" + Fixed(orange * 100) + "% orange pixels)");
  const double red = ShareInBox(shot, rows, isRed);
  Check(red >= 0.001, "the unknown command's error line is red (" + Fixed(red * 100) + "% red pixels)");
  return failures ? 1 : 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--console") == 0) return CheckConsole(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--menu-page") == 0) return CheckMenuPage(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--battle") == 0) return CheckBattle(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--towers") == 0) return CheckTowers(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--cards") == 0) return CheckCards(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "--endscreen") == 0) return CheckEndScreen(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--menu") == 0) return CheckMenu(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--tutorial-start") == 0) return CheckTutorialStart(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "--contact-sheet") == 0) return CheckContactSheet(argv[2], argv[3], argv[4]);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: screenshot_check <before.png> <after.png>\n"
                 "       screenshot_check --battle <battle.png> <places.txt>\n"
                 "       screenshot_check --towers <battle.png> <places.txt>\n"
                 "       screenshot_check --cards <battle.png> <places.txt>\n"
                 "       screenshot_check --endscreen <end.png>\n"
                 "       screenshot_check --menu <menu.png>\n"
                 "       screenshot_check --menu-page <page.png> shop|towers|talents\n"
                 "       screenshot_check --console <console.png>\n"
                 "       screenshot_check --tutorial-start <menu.png>\n"
                 "       screenshot_check --contact-sheet <sheet.png> <places.txt> <sprites folder>\n");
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
