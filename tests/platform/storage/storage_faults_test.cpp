/*
 * Makes store saves and file writes fail on demand, by SQLite result code or by errno, and checks
 * what the caller is told, what stays on disk and what is written after the fault clears. The
 * fixture installs the fault hooks first; most tests then write a baseline, arm a fault, act,
 * clear it and act again, while two use real permissions and a deleted folder instead. Disk
 * content is judged from outside the code under test: store values through a child process, other
 * files by their raw bytes. Log checks depend on where a LogCapture is declared, since it is meant
 * to see just the messages of its own scope.
 */
#include "platform/storage/storage_faults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/storage/storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Files;
using platform::Prefs;
using platform::StorageFaults;
using storage_test::FolderEntries;
using storage_test::LogCapture;
using storage_test::ReadBytes;
using storage_test::RunPrefsChild;

class StorageFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StorageFaults::Install();
    Prefs::OpenInMemory();
  }
  // The fault is cleared first so that text still kept can really be written by FinishKeptWrites
  // instead of being reported as lost. The temporary folder is a member and outlives TearDown, so
  // the file still has a place to land. Reopening in memory and resetting DataFolder stop static
  // state from pointing at a deleted folder in the next test.
  void TearDown() override {
    StorageFaults::Clear();
    Files::FinishKeptWrites();
    Prefs::OpenInMemory();
    DataFolder::Set("");
  }
  // What a fresh process finds in the store file for one int key.
  std::string IntOnDisk(const std::string& key) { return RunPrefsChild({"run", path, "getint:" + key}).output; }
  // Counts messages, not occurrences: an error naming the text twice adds one. This lets a test
  // demand exactly one report, where AnyErrorContains would also accept repeats.
  size_t ErrorsContaining(const LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const std::string& e : log.Errors()) n += e.find(text) != std::string::npos;
    return n;
  }

  // Must be declared before path, whose initializer calls folder.File; members are initialized in
  // declaration order.
  storage_test::TempFolder folder;
  std::string path = folder.File("prefs.sqlite");
};

struct StoreFault {
  const char* name;
  // An SQLite result code, which may be an extended one such as SQLITE_IOERR_WRITE.
  int code;
  const char* cause;  // what the message says
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const StoreFault& f, std::ostream* os) { *os << f.name; }

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// base beside the one from the fixture.
class StoreFaultTest : public StorageFaultsTest, public ::testing::WithParamInterface<StoreFault> {};

TEST_P(StoreFaultTest, SaveReportsTheFileAndCauseKeepsWhatWasSavedAndWritesTheRestOnceItClears) {
  ASSERT_TRUE(Prefs::OpenFile(path));
  Prefs::SetInt("gold", 100);
  // Never changed again, so it shows that an untouched key survives both the failed save and the
  // later good one.
  Prefs::SetInt("gems", 5);
  ASSERT_TRUE(Prefs::Save());

  StorageFaults::FailStoreWrites(GetParam().code);
  Prefs::SetInt("gold", 150);
  Prefs::SetInt("lives", 3);
  {
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());  // a retry with the same failure
    Prefs::Tick(10.0);            // the frame loop goes on
    Prefs::Tick(11.5);
    // Two saves and two ticks ran under the fault, yet the path may appear in one error only.
    EXPECT_EQ(ErrorsContaining(log, path), 1u) << "logged once: " << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.AnyErrorContains(path, GetParam().cause)) << ::testing::PrintToString(log.Errors());
  }
  // The failed save must leave the changes pending: memory answers with the new values while the
  // file keeps the old ones.
  EXPECT_TRUE(Prefs::IsDirty());
  EXPECT_EQ(Prefs::GetInt("gold"), 150);
  EXPECT_EQ(Prefs::GetInt("lives"), 3);
  // Another process reading the file finds the last saved values, whole.
  EXPECT_EQ(IntOnDisk("gold"), "gold=100\n");
  EXPECT_EQ(IntOnDisk("gems"), "gems=5\n");
  // The key was first set after the fault was armed, so the file has no such key and -1 is what
  // the child prints for it.
  EXPECT_EQ(IntOnDisk("lives"), "lives=-1\n");

  StorageFaults::Clear();
  {
    LogCapture log;
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(log.Contains("after an earlier failure", platform::LogType::Log));
  }
  EXPECT_FALSE(Prefs::IsDirty());
  EXPECT_EQ(IntOnDisk("gold"), "gold=150\n");
  EXPECT_EQ(IntOnDisk("lives"), "lives=3\n");
  EXPECT_EQ(IntOnDisk("gems"), "gems=5\n");
}

// The causes are fragments of SQLite's own message texts. The lambda turns each name into the
// test's suffix, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest,
                         ::testing::Values(StoreFault{"DiskFull", SQLITE_FULL, "disk is full"},
                                           StoreFault{"ReadOnly", SQLITE_READONLY, "readonly"},
                                           StoreFault{"IoError", SQLITE_IOERR_WRITE, "I/O error"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FileFault {
  const char* name;
  // An errno value. The expected message text is derived from it with strerror, so the row needs
  // no cause of its own.
  int err;
  StorageFaults::Step step;
};
void PrintTo(const FileFault& f, std::ostream* os) { *os << f.name; }

class FileFaultTest : public StorageFaultsTest, public ::testing::WithParamInterface<FileFault> {};

TEST_P(FileFaultTest, AFailedWriteNamesTheFileAndCauseAndLeavesThePreviousContent) {
  const std::string file = folder.File("inventory.json");
  ASSERT_TRUE(Files::WriteAllText(file, "before"));
  // The last argument limits the fault to matching paths, which is why the write to todayShop.json
  // below succeeds while the fault is still armed.
  StorageFaults::FailFileWrites(GetParam().err, GetParam().step, "inventory.json");

  std::string error;
  EXPECT_FALSE(Files::WriteAllText(file, "after", &error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(GetParam().err)), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(file), "before");
  EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"inventory.json"}) << "no temporary file left";
  // Only the paths named fail.
  EXPECT_TRUE(Files::WriteAllText(folder.File("todayShop.json"), "{}"));

  StorageFaults::Clear();
  EXPECT_TRUE(Files::WriteAllText(file, "after"));
  EXPECT_EQ(ReadBytes(file), "after");
}

// ENOSPC is tried at two steps because a full disk may show up only when buffered data is flushed,
// after the write itself seemed to succeed.
INSTANTIATE_TEST_SUITE_P(Faults, FileFaultTest,
                         ::testing::Values(FileFault{"DiskFullOnWrite", ENOSPC, StorageFaults::Step::Write},
                                           FileFault{"DiskFullOnFlush", ENOSPC, StorageFaults::Step::Flush},
                                           FileFault{"PermissionOnOpen", EACCES, StorageFaults::Step::Open},
                                           FileFault{"IoErrorOnRename", EIO, StorageFaults::Step::Rename}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageFaultsTest, AKeptWriteIsLoggedOnceKeepsTheNewestTextAndLandsOnRetry) {
  const std::string file = folder.File("todayShop.json");
  ASSERT_TRUE(Files::WriteAllTextOrKeep(file, "day 1"));
  StorageFaults::FailFileWrites(ENOSPC);
  {
    LogCapture log;
    EXPECT_FALSE(Files::WriteAllTextOrKeep(file, "day 2"));
    EXPECT_FALSE(Files::WriteAllTextOrKeep(file, "day 3"));
    EXPECT_FALSE(Files::RetryKeptWrites());
    EXPECT_EQ(ErrorsContaining(log, file), 1u) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.AnyErrorContains(file, "No space left on device"));
  }
  // Disk and reader disagree on purpose here: the file holds "day 1", ReadAllText answers with the
  // kept "day 3", and "day 2" was replaced without ever reaching the disk.
  EXPECT_TRUE(Files::HasKeptWrite(file));
  EXPECT_EQ(ReadBytes(file), "day 1");
  EXPECT_EQ(Files::ReadAllText(file), "day 3") << "a reload in this run sees what the game last wrote";

  StorageFaults::Clear();
  EXPECT_TRUE(Files::RetryKeptWrites());
  EXPECT_FALSE(Files::HasKeptWrite(file));
  EXPECT_EQ(ReadBytes(file), "day 3");
}

TEST_F(StorageFaultsTest, AKeptWriteStillFailingAtShutdownIsReportedAsLostAndForgotten) {
  const std::string file = folder.File("inventory.json");
  StorageFaults::FailFileWrites(ENOSPC);
  EXPECT_FALSE(Files::WriteAllTextOrKeep(file, "items"));
  // Opened after the failing write, so the error logged for that first failure cannot satisfy the
  // check for "lost".
  LogCapture log;
  Files::FinishKeptWrites();
  EXPECT_TRUE(log.AnyErrorContains(file, "lost"));
  EXPECT_FALSE(Files::HasKeptWrite(file));
  StorageFaults::Clear();
  // With nothing kept, a retry counts as success.
  EXPECT_TRUE(Files::RetryKeptWrites());
  EXPECT_FALSE(Files::Exists(file)) << "a later run does not write an old text";
}

TEST_F(StorageFaultsTest, AKeptWriteWhoseTextSurvivesElsewhereIsNotReportedAsLost) {
  const std::string file = folder.File("inventory.json"), other = folder.File("todayShop.json");
  // The place given here is what the warning has to quote as "kept in the store".
  Files::NoteCopyElsewhere(file, "the store");
  StorageFaults::FailFileWrites(ENOSPC);
  EXPECT_FALSE(Files::WriteAllTextOrKeep(file, "items"));
  EXPECT_FALSE(Files::WriteAllTextOrKeep(other, "day"));
  LogCapture log;
  Files::FinishKeptWrites();
  // Type, path and place must all match within one message; separate checks could be met by three
  // different ones.
  bool warned = false;
  for (const platform::LogMessage& m : log.messages)
    warned |= m.type == platform::LogType::Warning && m.message.find(file) != std::string::npos &&
              m.message.find("kept in the store") != std::string::npos;
  EXPECT_TRUE(warned) << "the file is named as not written, with where its text is kept";
  EXPECT_FALSE(log.AnyErrorContains(file, "lost"));
  EXPECT_TRUE(log.AnyErrorContains(other, "lost")) << "a file with no copy elsewhere is still lost";
  StorageFaults::Clear();
}

TEST_F(StorageFaultsTest, AReadOnlyFolderIsAPermissionError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through permissions; the permission fault above covers it";
  const fs::path locked = folder.path() / "locked";
  fs::create_directory(locked);
  const std::string file = (locked / "inventory.json").string();
  // Mode 0500 still allows reading and overwriting an existing file. The write fails because it
  // needs a new entry in the folder, which also keeps "before" intact.
  ASSERT_TRUE(Files::WriteAllText(file, "before"));
  ::chmod(locked.c_str(), 0500);
  std::string error;
  EXPECT_FALSE(Files::WriteAllText(file, "after", &error));
  ::chmod(locked.c_str(), 0700);
  // The mode is already back to 0700, so the temporary folder can be deleted even if these checks
  // fail.
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(file), "before");
}

TEST_F(StorageFaultsTest, ADataFolderRemovedWhileRunningIsMadeAgainAndGetsEveryValue) {
  const fs::path data = folder.path() / "data";
  DataFolder::Set(data.string());
  // IntOnDisk reads through this member, so it has to follow the store into the data folder.
  path = DataFolder::File("prefs.sqlite");
  ASSERT_TRUE(Prefs::OpenFile(path));
  Prefs::SetInt("gold", 40);
  Prefs::SetInt("gems", 2);
  ASSERT_TRUE(Prefs::Save());
  // Joining with fs::path would let the leading slash replace the folder, but DataFolder::File
  // must still give a path inside it.
  const std::string inventory = DataFolder::File("/inventory.json");
  ASSERT_TRUE(Files::WriteAllText(inventory, R"({"items":["a"]})"));

  // On POSIX an open file stays writable after its name is gone, so a save could seem to succeed
  // while nothing remains on disk.
  fs::remove_all(data);
  LogCapture log;
  Prefs::SetInt("gold", 41);  // one change: the whole store is written again
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(Files::WriteAllText(inventory, R"({"items":["a","b"]})"));
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(log.Contains("removed or replaced", platform::LogType::Warning));

  EXPECT_EQ(IntOnDisk("gold"), "gold=41\n");
  // Not changed since the first save, so it can be here only if the whole store was rewritten.
  EXPECT_EQ(IntOnDisk("gems"), "gems=2\n");
  EXPECT_EQ(ReadBytes(inventory), R"({"items":["a","b"]})");

  // A removed folder the JSON file is written to first is made again too, with its own message.
  fs::remove_all(data);
  LogCapture again;
  EXPECT_TRUE(Files::WriteAllText(inventory, "{}"));
  EXPECT_TRUE(again.Contains("The data folder " + data.string() + " was removed", platform::LogType::Warning));
  // A folder outside the data folder is not made up.
  EXPECT_FALSE(Files::WriteAllText(folder.File("elsewhere/x.json"), "{}", nullptr));
}

}  // namespace
