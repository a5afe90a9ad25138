#pragma once
// The content tests' fixture: the shared code-built content over an empty content database, so
// nothing falls back to the shipped content.
#include <memory>

#include "content/content_database.h"
#include "platform/core/assets.h"
#include "support/content_fixture.h"
#include "support/test_world.h"

namespace wktest {

class ContentTest : public WorldTest, public ContentFixture {
 protected:
  void SetUp() override { ContentDatabase::SetInstance(std::make_unique<ContentDatabase>()); }
  void TearDown() override { ContentDatabase::SetInstance(nullptr); }
};

// The shipped content, loaded once for a whole test suite.
class ShippedContentTest : public WorldTest {
 protected:
  static void SetUpTestSuite() {
    result = new ContentDatabase::LoadResult(ContentDatabase::Load(platform::Assets::Path("content")));
  }
  static void TearDownTestSuite() {
    delete result;
    result = nullptr;
  }
  static inline ContentDatabase::LoadResult* result = nullptr;
  const ContentDatabase& db() { return *result->content; }
};

}  // namespace wktest
