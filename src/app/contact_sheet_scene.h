#pragma once
// The contact sheet: every picture under assets/sprites/ on one screen, in a grid in file order,
// each fitted to its cell over a neutral grey and labelled with its name, so that an artist sees
// the whole house style at a glance (`wardkeep --scene contact-sheet --window 2000x2000
// --screenshot sheet.png`). The screenshot checker reads the places DescribeContactSheet prints.
#include <filesystem>
#include <string>
#include <vector>

namespace wardkeep {

inline constexpr const char* kContactSheetSceneName = "ContactSheet";

// Registers "ContactSheet" with the SceneManager (idempotent).
void RegisterContactSheetScene();

// The picture files under `spritesRoot` (.svg and .png, every depth), as paths relative to it
// with '/' between folders, sorted.
std::vector<std::string> ListSpriteFiles(const std::filesystem::path& spritesRoot);

// The grid the sheet uses for `count` pictures on a `width` x `height` screen: the largest square
// cell (at least 8 pixels) that fits them all with a label band under each.
struct ContactSheetGrid {
  int columns = 1, rows = 1;
  float cell = 8, label = 0;
};
ContactSheetGrid FitContactSheet(int count, int width, int height);

// One line per picture of the loaded sheet: "sprite <file> at <x> <y> size <w> <h>", the centre
// and size of the fitted picture in screenshot pixels (origin top left, y down), then
// "sheet <count> pictures". Empty when the sheet is not loaded.
std::vector<std::string> DescribeContactSheet();

}  // namespace wardkeep
