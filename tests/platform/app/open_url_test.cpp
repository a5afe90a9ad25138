/*
 * Checks which addresses count as web addresses and what OpenURL does with them. IsWebAddress is
 * tried alone on a table, then OpenURL is called in a test world, where accepted addresses are
 * recorded in order and refused ones are logged as errors.
 */
#include <string>

#include "platform/app/application.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::Application;

struct AddressCase {
  const char* url;
  bool web;
};

TEST(OpenURL, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  // The scheme may be in any letter case but must be followed by two slashes and a host. Spaces
  // and line breaks are refused wherever they stand in these cases, even in front.
  const AddressCase cases[] = {
      {"https://wardkeep.example/privacy", true},
      {"http://wardkeep.example", true},
      {"HTTPS://Wardkeep.example/Privacy?x=1#top", true},
      {"https://", false},
      {"https:///privacy", false},
      {"http:/wardkeep.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://wardkeep.example", false},
      {"wardkeep.example/privacy", false},
      {"", false},
      {" https://wardkeep.example", false},
      {"https://wardkeep.example/a b", false},
      {"https://wardkeep.example/\n", false},
  };
  for (const AddressCase& c : cases) EXPECT_EQ(Application::IsWebAddress(c.url), c.web) << '"' << c.url << '"';
}

TEST_F(WorldTest, OpenURLRecordsWebAddressesAndRefusesTheRest) {
  EXPECT_TRUE(Application::OpenedURLs().empty());
  EXPECT_TRUE(Application::OpenURL("https://wardkeep.example/privacy"));
  {
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.AnyErrorContains("file:///etc/passwd", "http"));
  }
  EXPECT_TRUE(Application::OpenURL("http://wardkeep.example/help"));
  // Two entries after three calls: the refused address left no trace in the record.
  ASSERT_EQ(Application::OpenedURLs().size(), 2u);
  EXPECT_EQ(Application::OpenedURLs()[0], "https://wardkeep.example/privacy");
  EXPECT_EQ(Application::OpenedURLs()[1], "http://wardkeep.example/help");

  // A new run starts with no record.
  Application::Initialize("Again");
  EXPECT_TRUE(Application::OpenedURLs().empty());
}

}  // namespace
}  // namespace wktest
