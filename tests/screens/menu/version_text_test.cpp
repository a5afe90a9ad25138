/*
 * Builds a version label on an otherwise bare canvas and checks that its text is the application's
 * version with a "v" in front, and that the requested size of 36 reaches the text component.
 */
#include "screens/menu/version_text.h"

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/menu/menu_shell_prefab.h"
#include "screens/ui_build.h"
#include "support/test_world.h"

namespace wktest {
namespace {

TEST(VersionTextTest, ReadsVTheApplicationsVersion) {
  TestWorld world;
  platform::Canvas* canvas = platform::Canvas::Create("Canvas", 0);
  VersionText* label =
      wardkeep::AddVersionText(wardkeep::AddRect("Version", canvas->transform(), {900, 1880}, {300, 60}), 36);
  ASSERT_NE(label, nullptr);
  // With an empty version a lone "v" would satisfy the comparison below.
  ASSERT_FALSE(platform::Application::version().empty());
  EXPECT_EQ(label->GetComponent<platform::Text>()->text, "v" + platform::Application::version());
  EXPECT_FLOAT_EQ(label->GetComponent<platform::Text>()->fontSize, 36);
}

}  // namespace
}  // namespace wktest
