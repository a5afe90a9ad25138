/*
 * Checks writing a JSON document to a file and reading it back, including what happens when the
 * file is missing, does not parse, or the document holds invalid text. A missing file counts as
 * normal and logs nothing, while an unparsable one is logged and moved to a .corrupt name.
 */
#include "platform/storage/json_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/files.h"
#include "platform/storage/storage_test_support.h"

namespace {

using platform::ReadJsonFile;
using platform::WriteJsonFile;
using storage_test::LogCapture;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

class JsonFileTest : public ::testing::Test {
 protected:
  storage_test::TempFolder folder;
  // Must stay below folder: members are initialised in declaration order and this one uses it.
  std::string path = folder.File("inventory.json");
};

TEST_F(JsonFileTest, WritesCompactOrIndentedAndReadsBack) {
  // Compact, and in the members' own order (not sorted) when the document keeps it.
  const char* text = R"({"items":[{"resourcesName":"Sword","equipped":true}]})";
  // An indent of -1 means compact. Sorted keys would put "equipped" before "resourcesName" and
  // fail the byte comparison.
  ASSERT_TRUE(WriteJsonFile(path, nlohmann::ordered_json::parse(text), -1));
  EXPECT_EQ(ReadBytes(path), text);
  const auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(ReadJsonFile(path), doc);

  ASSERT_TRUE(WriteJsonFile(path, doc));
  EXPECT_NE(ReadBytes(path).find("\n  \"items\""), std::string::npos);
  EXPECT_EQ(ReadJsonFile(path), doc);
}

TEST_F(JsonFileTest, MissingFileIsQuiet) {
  LogCapture log;
  // Starts with old text so that the check below can tell a reset error from one never touched.
  std::string error = "stale";
  EXPECT_EQ(ReadJsonFile(path, &error), std::nullopt);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(JsonFileTest, FileThatDoesNotParseIsReportedAndKeptAside) {
  for (const std::string& bad : {std::string(R"({"items": [)"), std::string(""), std::string("\xFF\xFE garbage")}) {
    SCOPED_TRACE(bad);
    WriteBytes(path, bad);
    // Created anew in each pass, so an error logged for an earlier input cannot satisfy this one.
    LogCapture log;
    std::string error;
    EXPECT_EQ(ReadJsonFile(path, &error), std::nullopt);
    EXPECT_TRUE(log.AnyErrorContains(path, "kept aside")) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(platform::Files::Exists(path));  // free for a fresh file
    EXPECT_EQ(ReadBytes(path + ".corrupt"), bad);
    // Frees the name, as the next pass again expects its copy at plain .corrupt.
    std::filesystem::remove(path + ".corrupt");
  }
}

TEST_F(JsonFileTest, InvalidUtf8InAStringDoesNotAbortTheWrite) {
  // nlohmann's dump throws on invalid UTF-8 by default, so the write has to deal with that byte
  // itself; only the key is checked afterwards, not the exact text.
  nlohmann::json doc = {{"name", std::string("bad \xFF byte")}};
  ASSERT_TRUE(WriteJsonFile(path, doc, -1));
  auto back = ReadJsonFile(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->contains("name"));
}

}  // namespace
