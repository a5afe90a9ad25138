#pragma once
// The content tests' fixture: the shared code-built content over an empty content database, so
// nothing falls back to the shipped content.
#include <memory>

#include "content/content_database.h"
#include "support/content_fixture.h"
#include "support/test_world.h"

namespace wktest {

class ContentTest : public WorldTest, public ContentFixture {
 protected:
  void SetUp() override { ContentDatabase::SetInstance(std::make_unique<ContentDatabase>()); }
  void TearDown() override { ContentDatabase::SetInstance(nullptr); }
};

}  // namespace wktest
