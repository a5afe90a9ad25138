/*
 * Exercises whole-file reads, atomic writes, deletes and moves on real files in a temporary
 * folder, then the rules that pick the data folder. Disk contents are often checked with the
 * ReadBytes and FolderEntries test helpers, so a write is not judged only by the matching read.
 * The data folder cases reuse the same fixture, but also change environment variables and a global
 * setting, so they save and restore state around each case.
 */
#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Files;
using storage_test::FolderEntries;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

class FilesTest : public ::testing::Test {
 protected:
  storage_test::TempFolder folder;
};

TEST_F(FilesTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
  const std::string path = folder.File("data.txt");
  // The first text is longer on purpose: writing "second" over it without truncating would leave
  // its tail behind.
  ASSERT_TRUE(Files::WriteAllText(path, "a first, longer content"));
  ASSERT_TRUE(Files::WriteAllText(path, "second"));
  EXPECT_EQ(ReadBytes(path), "second");
  // Comparing the whole listing also catches a leftover temporary file, whatever its name.
  EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"data.txt"});
}

TEST_F(FilesTest, ReadAllTextReturnsExactBytes) {
  const std::string path = folder.File("blob");
  std::string bytes(100000, 'x');  // larger than one read
  // An embedded NUL would cut the content to 10 bytes if it were handled as a C string; the
  // newline as the very last byte would be lost by line-based reading.
  bytes[10] = '\0';
  bytes[99999] = '\n';
  ASSERT_TRUE(Files::WriteAllText(path, bytes));
  EXPECT_EQ(Files::ReadAllText(path), bytes);
  ASSERT_TRUE(Files::WriteAllText(path, ""));
  EXPECT_EQ(Files::ReadAllText(path), "");
}

TEST_F(FilesTest, FailuresNameTheFileAndLeaveNothingBehind) {
  std::string error;
  // The parent folder does not exist and WriteAllText must not create it, so the listing below has
  // to stay empty.
  const std::string missing = folder.File("no-folder/data.txt");
  EXPECT_FALSE(Files::WriteAllText(missing, "text", &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_TRUE(FolderEntries(folder.path()).empty());

  error.clear();
  const std::string absent = folder.File("absent.txt");
  EXPECT_EQ(Files::ReadAllText(absent, &error), std::nullopt);
  EXPECT_NE(error.find(absent), std::string::npos) << error;

  // Without an error out-parameter the failure goes to the log instead.
  storage_test::LogCapture log;
  EXPECT_FALSE(Files::WriteAllText(missing, "text"));
  EXPECT_TRUE(log.AnyErrorContains(missing));
}

TEST_F(FilesTest, ExistsAndDelete) {
  const std::string path = folder.File("f");
  EXPECT_FALSE(Files::Exists(path));
  WriteBytes(path, "x");
  EXPECT_TRUE(Files::Exists(path));
  EXPECT_TRUE(Files::Delete(path));
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_TRUE(Files::Delete(path));  // already gone is fine
}

TEST_F(FilesTest, MoveAsideNeverOverwritesAnEarlierCopy) {
  const std::string path = folder.File("inventory.json");
  const char* expected[] = {".corrupt", ".corrupt.1", ".corrupt.2"};
  // Each pass recreates the source, so pass 0 takes .corrupt, pass 1 finds that taken and gets
  // .corrupt.1, and pass 2 gets .corrupt.2.
  for (int i = 0; i < 3; ++i) {
    WriteBytes(path, "copy " + std::to_string(i));
    EXPECT_EQ(Files::MoveAside(path), path + expected[i]);
    EXPECT_FALSE(Files::Exists(path));
  }
  // Read back only after all three moves, so a later move that replaced an earlier copy would
  // show.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(path + expected[i]), "copy " + std::to_string(i));

  std::string error;
  EXPECT_EQ(Files::MoveAside(folder.File("absent"), &error), "");
  EXPECT_NE(error.find("absent"), std::string::npos);
}

// Environment and the folder setting are process-wide: put them back after each case.
class DataFolderTest : public FilesTest {
 protected:
  void SetUp() override {
    // Only variables that are set get an entry, and their values are copied because later setenv
    // calls may invalidate getenv's pointer.
    for (const char* name : {"XDG_DATA_HOME", "HOME"})
      if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is unset before this loop, so if it had no entry in saved it ends up unset
    // again.
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    DataFolder::Set("");
  }
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(DataFolderTest, ResolvesSetFolderThenXdgThenHome) {
  const std::string home = folder.File("home");
  const std::string xdg = folder.File("xdg");
  const std::string chosen = folder.File("chosen/deeper");
  struct Case {
    const char* name;
    std::string set;
    const char* xdgValue;  // nullptr: unset
    std::string expected;
  };
  const Case cases[] = {
      {"set folder wins", chosen, xdg.c_str(), chosen},
      {"xdg", "", xdg.c_str(), xdg + "/wardkeep"},
      {"relative xdg is ignored", "", "relative/dir", home + "/.local/share/wardkeep"},
      {"empty xdg is ignored", "", "", home + "/.local/share/wardkeep"},
      {"home", "", nullptr, home + "/.local/share/wardkeep"},
  };
  ::setenv("HOME", home.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.xdgValue)
      ::setenv("XDG_DATA_HOME", c.xdgValue, 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    // Runs for every row: the setting outlives a pass, and the first row's folder would otherwise
    // win in the later ones.
    DataFolder::Set(c.set);
    EXPECT_EQ(DataFolder::Path(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));  // created on first use
  }
}

TEST_F(DataFolderTest, FileJoinsNamesWithOrWithoutLeadingSlash) {
  DataFolder::Set(folder.File("data"));
  const std::string expected = folder.File("data") + "/inventory.json";
  EXPECT_EQ(DataFolder::File("/inventory.json"), expected);
  EXPECT_EQ(DataFolder::File("inventory.json"), expected);
  EXPECT_EQ(DataFolder::File("//inventory.json"), expected);
  // WriteAllText does not make missing parent folders, so this succeeds only if the data folder
  // already exists by now.
  ASSERT_TRUE(Files::WriteAllText(DataFolder::File("/todayShop.json"), "{}"));
  EXPECT_EQ(ReadBytes(folder.path() / "data" / "todayShop.json"), "{}");
}

}  // namespace
