/*
 * Tests the process-wide key-value store: typed values, change tracking, delayed writing,
 * persistence and recovery from failures. Changes are made in memory and mark the store dirty;
 * Save, or a Tick once a second has passed, writes them out. Reopening the file, or reading it
 * from a child process, shows what really reached the disk. The last group feeds in damaged or
 * foreign databases and expects them to be set aside and replaced by an empty store.
 */
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <string>

#include "platform/storage/storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::Prefs;
using storage_test::LogCapture;
using storage_test::ReadBytes;
using storage_test::RunPrefsChild;
using storage_test::WriteBytes;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::OpenInMemory(); }
  // Runs before the fixture's members are destroyed, so the store has let go of the file by the
  // time folder goes away.
  void TearDown() override { Prefs::OpenInMemory(); }

  // What a fresh process finds in the store file for one int key.
  std::string IntOnDisk(const std::string& key) { return RunPrefsChild({"run", path, "getint:" + key}).output; }

  storage_test::TempFolder folder;
  // Not const, because some tests point it into a subfolder; IntOnDisk reads whichever path is
  // current.
  std::string path = folder.File("prefs.db");
};

TEST_F(PrefsTest, EachKeyHoldsOneTypedValueAndOtherTypesReadAsDefault) {
  Prefs::SetInt("i", 7);
  Prefs::SetFloat("f", 2.5f);
  Prefs::SetString("s", "text");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
    bool has;
  };
  // The defaults differ from every stored value, so a silent conversion would show: reading "f" as
  // an int must give -3, not 2.
  const Case cases[] = {
      {"i", 7, -1, "def", true},
      {"f", -3, 2.5f, "def", true},
      {"s", -3, -1, "text", true},
      {"missing", -3, -1, "def", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Prefs::GetInt(c.key, -3), c.asInt);
    EXPECT_EQ(Prefs::GetFloat(c.key, -1), c.asFloat);
    EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asString);
    EXPECT_EQ(Prefs::HasKey(c.key), c.has);
  }
  // Setting another type replaces the value rather than adding a second one.
  Prefs::SetString("i", "seven");
  EXPECT_EQ(Prefs::GetInt("i", -3), -3);
  EXPECT_EQ(Prefs::GetString("i"), "seven");
}

TEST_F(PrefsTest, InMemoryStoreTracksChangesAndSaveClearsThem) {
  EXPECT_EQ(Prefs::StorePath(), "");
  EXPECT_FALSE(Prefs::IsDirty());
  Prefs::SetInt("gold", 10);
  EXPECT_TRUE(Prefs::IsDirty());
  // Saving succeeds without a file too, and clears the dirty flag.
  EXPECT_TRUE(Prefs::Save());
  EXPECT_FALSE(Prefs::IsDirty());
  Prefs::SetInt("gold", 10);  // same value: nothing to write
  Prefs::DeleteKey("never-set");
  EXPECT_FALSE(Prefs::IsDirty());
  Prefs::DeleteKey("gold");
  EXPECT_TRUE(Prefs::IsDirty());
  EXPECT_FALSE(Prefs::HasKey("gold"));
}

TEST_F(PrefsTest, FileStoreKeepsEveryTypeAcrossReopen) {
  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_EQ(Prefs::StorePath(), path);
  // The explicit length keeps the embedded NUL. The 15 bytes are the 14 written out plus the
  // literal's own terminator, so the value also ends in a NUL.
  const std::string awkward("a\0b \xC3\xBC 'quote'", 15);
  Prefs::SetInt("max", INT_MAX);
  Prefs::SetInt("min", INT_MIN);
  Prefs::SetInt("Settings_Music", 0);
  Prefs::SetFloat("f", 0.1f);
  Prefs::SetString("s", awkward);
  Prefs::SetString("empty", "");
  ASSERT_TRUE(Prefs::Save());
  EXPECT_FALSE(Prefs::IsDirty());
  ASSERT_TRUE(Prefs::Close());
  // Close drops the values from memory, so everything read after the reopen must come from the
  // file.
  EXPECT_FALSE(Prefs::HasKey("max"));

  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
  EXPECT_TRUE(Prefs::HasKey("Settings_Music"));
  // The default of 1 tells a stored 0 from a missing key.
  EXPECT_EQ(Prefs::GetInt("Settings_Music", 1), 0);
  EXPECT_EQ(Prefs::GetFloat("f"), 0.1f);
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);  // the type survived the file too
  EXPECT_EQ(Prefs::GetString("s"), awkward);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_FALSE(Prefs::IsDirty());
}

TEST_F(PrefsTest, DeletesPersist) {
  ASSERT_TRUE(Prefs::OpenFile(path));
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetString("c", "three");
  ASSERT_TRUE(Prefs::Save());
  Prefs::DeleteKey("a");
  ASSERT_TRUE(Prefs::Save());
  // Opening the same path again reloads from disk, so the checks below see only what was saved.
  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  EXPECT_EQ(Prefs::GetString("c"), "three");

  Prefs::DeleteAll();
  // Set between DeleteAll and a single Save: that save must remove b and c yet keep d.
  Prefs::SetInt("d", 4);
  ASSERT_TRUE(Prefs::Save());
  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetInt("d"), 4);
}

TEST_F(PrefsTest, TickWritesAChangeOneSecondAfterTheFirstUnsavedChange) {
  ASSERT_TRUE(Prefs::OpenFile(path));
  Prefs::Tick(10.0);
  // Counts from the last tick, 10.0, so the write is due at 11.0: 10.5 and 10.999 are too early.
  Prefs::SetInt("gold", 5);
  Prefs::Tick(10.5);
  EXPECT_TRUE(Prefs::IsDirty());
  // The child prints -1 for a key the file does not hold, so nothing has been written yet.
  EXPECT_EQ(IntOnDisk("gold"), "gold=-1\n");
  // If this change restarted the wait from 10.5, the tick at 11.0 would write nothing.
  Prefs::SetInt("gems", 6);  // a later change does not postpone the first one
  Prefs::Tick(10.999);
  EXPECT_TRUE(Prefs::IsDirty());
  Prefs::Tick(11.0);
  EXPECT_FALSE(Prefs::IsDirty());
  EXPECT_EQ(IntOnDisk("gold"), "gold=5\n");
  EXPECT_EQ(IntOnDisk("gems"), "gems=6\n");

  // Nothing pending: ticks write nothing and keep nothing dirty.
  Prefs::Tick(30.0);
  EXPECT_FALSE(Prefs::IsDirty());
}

TEST_F(PrefsTest, ChangeBeforeTheFirstTickCountsFromThatTick) {
  ASSERT_TRUE(Prefs::OpenFile(path));
  Prefs::SetInt("gold", 5);
  // No time was known when the value was set, so the second starts here and ends at 4.0. Counting
  // from 0 would have written at once and failed the dirty check at 3.9.
  Prefs::Tick(3.0);
  Prefs::Tick(3.9);
  EXPECT_TRUE(Prefs::IsDirty());
  Prefs::Tick(4.0);
  EXPECT_FALSE(Prefs::IsDirty());
  EXPECT_EQ(IntOnDisk("gold"), "gold=5\n");
}

TEST_F(PrefsTest, FailedSaveKeepsChangesAndALaterSaveWritesEverything) {
  const fs::path sub = folder.path() / "store";
  // The subfolder does not exist yet; OpenFile has to create it.
  path = (sub / "prefs.db").string();
  ASSERT_TRUE(Prefs::OpenFile(path));
  Prefs::SetInt("kept", 1);
  ASSERT_TRUE(Prefs::Save());

  // The folder vanishes and a file takes its place, so it cannot be made again.
  fs::remove_all(sub);
  WriteBytes(sub, "in the way");
  Prefs::SetInt("pending", 2);
  {
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.AnyErrorContains(path));
  }
  // A failed save must leave both the flag and the values alone, or a later save would have
  // nothing to retry.
  EXPECT_TRUE(Prefs::IsDirty());
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
  EXPECT_EQ(Prefs::GetInt("pending"), 2);

  fs::remove(sub);
  {
    LogCapture log;
    // Has to recreate the folder and the store and write every value, not just "pending", since
    // "kept" was already saved to the lost file.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(log.Errors().empty());
  }
  EXPECT_FALSE(Prefs::IsDirty());
  // The store was lost with its folder: the new one holds what was saved before as well.
  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
  EXPECT_EQ(Prefs::GetInt("pending"), 2);
}

TEST_F(PrefsTest, StoreThatCannotBeOpenedRunsInMemoryAndSavesOnceItCan) {
  const fs::path blocker = folder.path() / "store";
  WriteBytes(blocker, "in the way");
  // The parent of this path is a regular file, so neither the folder nor the store can be created.
  path = (blocker / "prefs.db").string();
  {
    LogCapture log;
    // Returns false but remembers the path: values still work in memory, and the later Save tries
    // this file again.
    EXPECT_FALSE(Prefs::OpenFile(path));
    EXPECT_TRUE(log.AnyErrorContains(path));
    Prefs::SetInt("x", 3);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_EQ(Prefs::GetInt("x"), 3);
  }
  fs::remove(blocker);
  EXPECT_TRUE(Prefs::Save());
  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_EQ(Prefs::GetInt("x"), 3);
}

TEST_F(PrefsTest, ValuesSavedByOneProcessAreReadByAnother) {
  // The writer kills itself right after Save: no Close, no exit handlers, only the commit.
  auto writer = RunPrefsChild({"run", path, "int:gold=120", "float:volume=0.75", "str:lives_timer=2024-05-01 10:00:00",
                               "save", "int:unsaved=1", "kill"});
  // Shows that the child got as far as its kill step instead of failing earlier.
  EXPECT_EQ(writer.signal, SIGKILL);
  auto reader = RunPrefsChild(
      {"run", path, "getint:gold", "getfloat:volume", "getstr:lives_timer", "has:unsaved", "getint:volume"});
  EXPECT_EQ(reader.exitCode, 0);
  // "unsaved" was set after the save and died with the writer. "volume" holds a float, so reading
  // it as an int gives the child's default, -1.
  EXPECT_EQ(reader.output, "gold=120\nvolume=0.75\nlives_timer=2024-05-01 10:00:00\nunsaved=0\nvolume=-1\n");

  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_EQ(Prefs::GetInt("gold"), 120);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
  // And back: this process's Save is visible to another while this one keeps the store open.
  Prefs::SetInt("gold", 7);
  Prefs::DeleteKey("volume");
  ASSERT_TRUE(Prefs::Save());
  // This process still has the store open, so its Save must not leave a lock that keeps other
  // readers out.
  EXPECT_EQ(RunPrefsChild({"run", path, "getint:gold", "has:volume"}).output, "gold=7\nvolume=0\n");
}

struct CorruptCase {
  const char* name;
  const char* expectedReason;  // part of the logged error
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in CorruptCase's namespace;
// without it, parameters are printed as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptStoreTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {
 protected:
  // Writes the bad file for one case to path. A failed ASSERT leaves only this function, or only
  // the lambda inside it, so the caller must check HasFatalFailure. A name without a branch here
  // creates no file at all.
  void MakeCorruptStore(const std::string& name) {
    auto sql = [&](const char* statement) { ASSERT_EQ(RunPrefsChild({"sql", path, statement}).exitCode, 0); };
    if (name == "garbage") {
      std::string bytes;
      for (int i = 0; i < 300; ++i) bytes += "not a database \x01\x02\xff ";
      WriteBytes(path, bytes);
    } else if (name == "foreign_tables") {
      // A valid database that lacks the expected table.
      sql("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
    } else if (name == "wrong_columns") {
      // The table name is right but there is a third column; the expected error lists the columns
      // found.
      sql("CREATE TABLE prefs(k TEXT, v, extra); INSERT INTO prefs VALUES('gold', 1, 2);");
    } else if (name == "damaged_page") {
      // A real store whose table pages are overwritten.
      std::vector<std::string> args = {"run", path};
      // 200 values of 100 characters make at least 20,000 bytes, enough to pass the size check of
      // 3 * 4096 = 12,288 below.
      for (int i = 0; i < 200; ++i) args.push_back("str:key" + std::to_string(i) + "=" + std::string(100, 'v'));
      args.push_back("save");
      ASSERT_EQ(RunPrefsChild(args).exitCode, 0);
      std::string bytes = ReadBytes(path);
      ASSERT_GT(bytes.size(), 3 * 4096u);
      // The first 4096 bytes stay intact, so the file still looks like a database and the damage
      // shows only further in.
      std::fill(bytes.begin() + 4096, bytes.end(), '\xAB');
      WriteBytes(path, bytes);
    }
  }
};

TEST_P(CorruptStoreTest, IsReportedKeptAsideAndReplacedByAnEmptyStore) {
  MakeCorruptStore(GetParam().name);
  ASSERT_FALSE(HasFatalFailure());
  // Taken before OpenFile, which moves the file away, to prove that the copy is byte for byte the
  // same.
  const std::string original = ReadBytes(path);
  {
    LogCapture log;
    // Succeeds despite the bad file, because a new empty store takes its place.
    EXPECT_TRUE(Prefs::OpenFile(path));
    EXPECT_TRUE(log.AnyErrorContains(path, GetParam().expectedReason)) << ::testing::PrintToString(log.Errors());
  }
  EXPECT_EQ(ReadBytes(path + ".corrupt"), original);
  // "gold" comes from the wrong_columns case and "key0" from damaged_page: nothing is salvaged
  // from the old file.
  EXPECT_FALSE(Prefs::HasKey("gold"));
  EXPECT_FALSE(Prefs::HasKey("key0"));
  Prefs::SetInt("gold", 9);
  ASSERT_TRUE(Prefs::Save());
  // A fresh capture, so the error from the first open does not count: the replacement store must
  // open without any.
  LogCapture log;
  ASSERT_TRUE(Prefs::OpenFile(path));
  EXPECT_EQ(Prefs::GetInt("gold"), 9);
  EXPECT_TRUE(log.Errors().empty());
}

// The name picks the branch in MakeCorruptStore and also becomes the test's suffix, so it may hold
// only letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptStoreTest,
                         ::testing::Values(CorruptCase{"garbage", "not a database"},
                                           CorruptCase{"foreign_tables", "no prefs table"},
                                           CorruptCase{"wrong_columns", "columns (k, v, extra)"},
                                           CorruptCase{"damaged_page", "corrupt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
