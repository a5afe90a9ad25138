/*
 * Checks how a contact sheet is laid out and which files go on it. The grid is judged by its
 * properties and not by fixed numbers: it has a cell for every picture, stays on the screen and
 * could not use a larger cell. The file list is compared with a small folder tree made for the
 * test.
 */
#include "app/contact_sheet_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wardkeep {
namespace {

TEST(ContactSheetTest, TheGridHoldsEveryPictureOnTheScreenWithTheLargestCellThatFits) {
  struct Case {
    int count, width, height;
  };
  for (const Case c : {Case{409, 2000, 2000}, Case{600, 2000, 2000}, Case{1, 450, 1000}, Case{37, 450, 1000},
                       Case{5000, 2000, 2000}}) {
    SCOPED_TRACE(std::to_string(c.count) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
    const ContactSheetGrid grid = FitContactSheet(c.count, c.width, c.height);
    EXPECT_GE(grid.columns * grid.rows, c.count);
    EXPECT_LE(grid.columns * (grid.cell + 4), c.width);
    EXPECT_LE(grid.rows * (grid.cell + grid.label + 4), c.height);
    // One pixel larger would not fit.
    const float bigger = grid.cell + 1;
    const int columns = static_cast<int>((c.width - 4) / (bigger + 4));
    // Rounds up, so a part-filled last row counts. For 409 pictures on a width of 2000 and a
    // bigger cell of 94, 1996 / 98 gives 20 columns and (409 + 19) / 20 gives 21 rows.
    const int rows = columns > 0 ? (c.count + columns - 1) / columns : c.count;
    if (grid.cell < 256 && grid.label > 0) {
      EXPECT_GT(rows * (bigger + grid.label + 4), c.height);
    }
  }
}

TEST(ContactSheetTest, ThePictureListIsEverySvgAndPngAtAnyDepthSortedWithForwardSlashes) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "wardkeep-contact-sheet-test";
  // The folder's name is fixed, so files left by an interrupted run would otherwise join the list.
  fs::remove_all(root);
  fs::create_directories(root / "towers" / "old");
  for (const char* name : {"towers/b.svg", "towers/old/a.png", "a.svg", "README.md", "towers/notes.txt"})
    std::ofstream(root / name) << "x";
  EXPECT_EQ(ListSpriteFiles(root), (std::vector<std::string>{"a.svg", "towers/b.svg", "towers/old/a.png"}));
  EXPECT_TRUE(ListSpriteFiles(root / "missing").empty());
  fs::remove_all(root);
}

}  // namespace
}  // namespace wardkeep
