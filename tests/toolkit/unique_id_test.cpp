/*
 * Covers GUID-based ids: creation, parsing, byte layout, comparison and hashing. Text in several
 * forms is normalised to lower case with hyphens, and unreadable text gives the zero GUID and one
 * logged error, which the fixture collects through a log listener. Equality and hashing follow
 * different rules: two ids are equal only if they are the same object, while the hash depends on
 * the GUID value. Maps keyed by id pointers rely on both.
 */
#include "toolkit/unique_id.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/random.h"

namespace {

using com::Velmo::Tools::UniqueID;
using com::Velmo::Tools::UniqueIDKeyMap;

constexpr const char* kKnown = "00112233-4455-6677-8899-aabbccddeeff";
// The first three groups are stored lowest byte first, so 00112233 becomes 33 22 11 00 and 4455
// becomes 55 44; the last eight bytes keep their written order.
constexpr UniqueID::Bytes kKnownBytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                         0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

class UniqueIDTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Errors are expected here, so they are kept off stderr and gathered in the list instead.
    platform::Debug::SetStderrEnabled(false);
    token = platform::Debug::AddListener([this](const platform::LogMessage& m) {
      if (m.type == platform::LogType::Error) errors.push_back(m.message);
    });
  }
  void TearDown() override {
    // The listener captures the fixture, so it must be removed before the fixture is destroyed.
    platform::Debug::RemoveListener(token);
    platform::Debug::SetStderrEnabled(true);
  }
  std::vector<std::string> errors;
  int token = 0;
};

TEST_F(UniqueIDTest, NewIdsAreDistinctVersion4TextsAndLeaveTheGameRandomAlone) {
  platform::Random::InitState(7);
  const platform::Random::State before = platform::Random::GetState();
  UniqueID a, b;
  // Ids must come from another source than the seeded game generator, or creating one would change
  // later gameplay draws.
  EXPECT_EQ(platform::Random::drawCount(), 0u);
  EXPECT_EQ(platform::Random::GetState(), before);

  // The fixed 4 marks version 4, and 8, 9, a or b at the start of the fourth group marks the
  // standard variant.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  EXPECT_TRUE(std::regex_match(a.uniqueID, form)) << a.uniqueID;
  EXPECT_TRUE(std::regex_match(b.uniqueID, form)) << b.uniqueID;
  EXPECT_NE(a.ToString(), b.ToString());
}

TEST_F(UniqueIDTest, AcceptedFormsAreNormalised) {
  for (const char* text : {"00112233-4455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-AABBCCDDEEFF",
                           "{00112233-4455-6677-8899-aabbccddeeff}", "00112233445566778899aabbccddeeff",
                           "{00112233445566778899AaBbCcDdEeFf}", "  00112233-4455-6677-8899-aabbccddeeff\n"}) {
    EXPECT_EQ(UniqueID(text).ToString(), kKnown) << text;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(UniqueIDTest, UnreadableTextLogsItAndGivesTheZeroGuid) {
  // The rows with a misplaced and a missing hyphen still have the usual 36 characters, so a length
  // check alone would let them through. An unclosed brace and round brackets are refused as well.
  for (const char* text : {"", "not-a-guid", "00112233-4455-6677-8899-aabbccddeef",  // one digit short
                           "0011223-34455-6677-8899-aabbccddeeff",                   // hyphen misplaced
                           "00112233-4455-6677-8899aabbccddeeff0",                   // hyphen missing
                           "g0112233-4455-6677-8899-aabbccddeeff", "{00112233-4455-6677-8899-aabbccddeeff",
                           "(00112233-4455-6677-8899-aabbccddeeff)"}) {
    // Cleared per text, so the count below belongs to this one alone.
    errors.clear();
    UniqueID id{std::string(text)};
    EXPECT_EQ(id.ToString(), "00000000-0000-0000-0000-000000000000") << text;
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_NE(errors[0].find("\"" + std::string(text) + "\""), std::string::npos) << errors[0];
  }
}

TEST_F(UniqueIDTest, BytesUseTheStandardGuidOrder) {
  EXPECT_EQ(UniqueID(kKnownBytes).ToString(), kKnown);
  EXPECT_EQ(UniqueID(kKnown).GetByteArray(), kKnownBytes);
  EXPECT_EQ(static_cast<UniqueID::Bytes>(UniqueID(kKnown)), kKnownBytes);

  UniqueID fresh;
  EXPECT_EQ(UniqueID(fresh.GetByteArray()).ToString(), fresh.ToString());
}

TEST_F(UniqueIDTest, CopiesAndIdsFromTheSameTextAreDifferentKeys) {
  UniqueID original(kKnown);
  UniqueID copy(original);
  UniqueID fromText(original.ToString());

  EXPECT_TRUE(original == original);
  // A copy has the same text but is another object, so it does not equal its source.
  EXPECT_FALSE(copy == original);
  EXPECT_TRUE(fromText != original);
  EXPECT_EQ(copy.ToString(), original.ToString());
  EXPECT_EQ(fromText.ToString(), original.ToString());
  // Equal hashes are allowed for unequal keys; the map below keeps such ids apart by identity,
  // which is why it ends with two entries.
  EXPECT_EQ(copy.GetHash(), original.GetHash());

  UniqueIDKeyMap<int> byId;
  byId[&original] = 1;
  byId[&copy] = 2;
  EXPECT_EQ(byId.size(), 2u);
  EXPECT_EQ(byId.at(&original), 1);
  EXPECT_EQ(byId.count(&fromText), 0u);
}

TEST_F(UniqueIDTest, HashFollowsTheGuidAndIsFixedAcrossRuns) {
  UniqueID lower(kKnown);
  UniqueID upper(kKnown);
  // Writing the field directly skips the parser, so this shows that the hash is taken from the
  // GUID and not from the characters.
  upper.uniqueID = "00112233-4455-6677-8899-AABBCCDDEEFF";  // a text stored without normalising
  EXPECT_EQ(lower.GetHash(), upper.GetHash());
  EXPECT_EQ(lower.GetHashCode(), lower.GetHash());
  EXPECT_NE(lower.GetHash(), UniqueID().GetHash());
  // A fixed value: the hash, and so a map's iteration order, must not depend on the run.
  EXPECT_EQ(static_cast<uint64_t>(lower.GetHash()), 0x4923210ea0d767e1ull);
}

TEST_F(UniqueIDTest, ReadingBytesOfAnUnreadableStoredTextLogsAndGivesZeros) {
  UniqueID id(kKnown);
  // The bytes are parsed from the stored text on request, so damage done after construction shows
  // up only when they are read.
  id.uniqueID = "broken";
  EXPECT_EQ(id.GetByteArray(), UniqueID::Bytes{});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken"), std::string::npos);
}

}  // namespace
