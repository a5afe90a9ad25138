/*
 * Lays the sprite files out as a grid of UI images and reports where each one is drawn. Loading
 * the scene runs BuildSheet, which lists the files, fits a grid to the current screen size and
 * creates a cell, a picture and, if there is room, a label per file. It also records each image in
 * a static list, which DescribeContactSheet later reads to compute places in screenshot pixels.
 * The grid is fitted once per build, so the places depend on the screen size at that moment.
 */
#include "app/contact_sheet_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/app/screen.h"
#include "platform/core/assets.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kSheetGrey{0.42f, 0.42f, 0.46f, 1};
constexpr Color kCellGrey{0.50f, 0.50f, 0.54f, 1};
constexpr float kGap = 4;  // pixels between cells

struct SheetEntry {
  std::string file;  // as the checker opens it
  Image* image = nullptr;
};

// The live sheet's pictures; cleared when the scene is built again.
std::vector<SheetEntry>& Entries() {
  static std::vector<SheetEntry> entries;
  return entries;
}

// A rect under `parent` placed by its bottom-left corner in pixels (the canvas does not scale).
RectTransform* PixelRect(const char* name, Transform* parent, Rect area) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name);
  auto* rt = go->GetComponent<RectTransform>();
  rt->SetParent(parent, false);
  // Both anchors sit in the parent's bottom-left corner and the position given is the rect's
  // centre: x 10 with width 100 becomes 60.
  rt->SetPlacement({0, 0}, {0, 0}, {area.x + area.width / 2, area.y + area.height / 2}, {area.width, area.height});
  return rt;
}

void BuildSheet() {
  Entries().clear();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kSheetGrey;

  const std::filesystem::path root = Assets::Path("assets/sprites");
  const std::vector<std::string> files = ListSpriteFiles(root);
  if (files.empty()) Debug::LogError("Contact sheet: no pictures under " + root.string());
  const ContactSheetGrid grid = FitContactSheet(static_cast<int>(files.size()), Screen::width, Screen::height);

  Canvas* canvas = Canvas::Create("Contact Sheet");
  canvas->scaleWithScreenSize = false;  // one canvas unit is one pixel
  Transform* top = canvas->rectTransform();
  // The height of one row: the cell, its label and a gap.
  const float pitchY = grid.cell + grid.label + kGap;
  for (size_t i = 0; i < files.size(); ++i) {
    const int column = static_cast<int>(i) % grid.columns, row = static_cast<int>(i) / grid.columns;
    const float left = kGap + column * (grid.cell + kGap);
    // Canvas y grows upwards while rows count from the top. On a 2000 pixel high screen with cell
    // 164 and label 32 the pitch is 200, so row 0 has its bottom at 1800, its cell spans 1832 to
    // 1996, and a gap of 4 stays above it.
    const float bottom = static_cast<float>(Screen::height) - (row + 1) * pitchY;
    RectTransform* back = PixelRect("Cell", top, {left, bottom + grid.label, grid.cell, grid.cell});
    auto* backImage = back->gameObject()->AddComponent<Image>();
    backImage->SetColor(kCellGrey);
    backImage->raycastTarget = false;

    // Drops the extension but keeps the folders, so "a/b.svg" is labelled "a/b".
    const std::string name = files[i].substr(0, files[i].find_last_of('.'));
    RectTransform* picture = PixelRect("Picture", back, {0, 0, grid.cell, grid.cell});
    // Replaces the pixel placement with anchors on the parent's corners and no offsets, so the
    // picture's rect covers its cell.
    picture->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* image = picture->gameObject()->AddComponent<Image>();
    image->sprite = Sprite::Load(files[i]);
    image->preserveAspect = true;
    image->raycastTarget = false;
    Entries().push_back({(root / files[i]).string(), image});

    if (grid.label > 0) {
      // Half a gap wider than the cell on each side, so neighbouring labels touch without
      // overlapping.
      RectTransform* band = PixelRect("Label", top, {left - kGap / 2, bottom, grid.cell + kGap, grid.label});
      auto* text = band->gameObject()->AddComponent<Text>();
      text->text = name;
      text->fontSize = grid.label * 0.42f;
      text->alignment = TextAnchor::MiddleCenter;
      text->raycastTarget = false;
    }
  }
}

}  // namespace

std::vector<std::string> ListSpriteFiles(const std::filesystem::path& spritesRoot) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the walk then ends
  // with the files found so far.
  for (fs::recursive_directory_iterator it(spritesRoot, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // The comparison is case-sensitive, so a file ending in ".PNG" is left out.
    const std::string extension = it->path().extension().string();
    if (extension != ".svg" && extension != ".png") continue;
    files.push_back(it->path().lexically_relative(spritesRoot).generic_string());
  }
  // Directory iteration has no defined order; sorting keeps the sheet the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// Tries cell sizes from 256 down in steps of one pixel and returns the first that fits, which is
// therefore the largest. For 100 pictures on 2000 x 2000, cell 165 gives 11 columns and 10 rows of
// 201 pixels, 2010 in all and too tall; cell 164 gives 10 rows of 200, which just fits.
ContactSheetGrid FitContactSheet(int count, int width, int height) {
  ContactSheetGrid grid;
  count = std::max(count, 1);
  for (float cell = 256; cell >= 8; cell -= 1) {
    // Two lines of small type: long names wrap.
    const float label = cell >= 48 ? std::round(std::clamp(cell * 0.3f, 20.0f, 32.0f)) : 0;
    const int columns = static_cast<int>((width - kGap) / (cell + kGap));
    if (columns < 1) continue;
    const int rows = (count + columns - 1) / columns;
    if (rows * (cell + label + kGap) > height) continue;
    return {columns, rows, cell, label};
  }
  // Even 8 pixel cells do not fit the height: the default cell without labels is kept, and the
  // rows may run past the bottom of the screen.
  grid.columns = std::max(1, static_cast<int>((width - kGap) / (8 + kGap)));
  grid.rows = (count + grid.columns - 1) / grid.columns;
  return grid;
}

std::vector<std::string> DescribeContactSheet() {
  std::vector<std::string> lines;
  int drawn = 0;
  for (const SheetEntry& entry : Entries()) {
    if (!entry.image) continue;
    ++drawn;
    const Rect local = entry.image->DrawRect();
    // DrawRect is relative to the image's own position, so the two are added, then y is flipped to
    // count from the top. A picture centred in the first cell of a 164 pixel grid is reported at
    // 86, 86.
    const Vector3 pivot = entry.image->transform()->position();
    const float cx = pivot.x + local.center().x;
    const float cy = static_cast<float>(Screen::height) - (pivot.y + local.center().y);
    // Holds just the numbers; the path is joined as a string, so its length cannot cut the line
    // short.
    char text[96];
    std::snprintf(text, sizeof text, " at %.1f %.1f size %.1f %.1f", cx, cy, local.width, local.height);
    lines.push_back("sprite " + entry.file + text);
  }
  if (drawn) lines.push_back("sheet " + std::to_string(drawn) + " pictures");
  return lines;
}

void RegisterContactSheetScene() {
  SceneManager::RegisterScene(kContactSheetSceneName, [](Scene&) { BuildSheet(); });
}

}  // namespace wardkeep
