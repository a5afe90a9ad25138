#include "screens/menu/progress_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_page_fixture.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/menu/progress_map_island.h"

namespace wktest {
namespace {

class ProgressMapTest : public BattlePageTest {
 protected:
  ProgressMap* Map() { return platform::SceneManager::FindObjectOfType<ProgressMap>(true); }
  static std::vector<std::string> Texts(const ProgressMap* map) {
    std::vector<std::string> texts;
    for (const ProgressMapIsland* island : map->islands)
      texts.push_back(island->gameObject()->activeSelf() ? island->battleText->text : "-");
    return texts;
  }
};

TEST_F(ProgressMapTest, TheNextBattlesAcrossWorldsFurthestFirst) {
  content.AddWorld(5).worldIsland = SpriteRef{"islands/vale"};
  content.AddWorld(3).worldIsland = SpriteRef{"islands/peaks"};
  Complete(0, 3);
  ContentFixture::Edit(content.worlds[1]->levels[0]).difficultBattle = true;
  CreateManagers();
  levelManager->chestIcon = SpriteRef{"ui/chest"};
  Build();
  ProgressMap* map = Map();
  ASSERT_EQ(map->islands.size(), 5u);
  EXPECT_EQ(Texts(map), (std::vector<std::string>{"2-3", "2-2", "2-1", "1-5", "1-4"}));
  // Only the fifth battle has a reward picture here; the first of world 2 is the hard one.
  for (size_t i = 0; i < map->islands.size(); ++i) {
    EXPECT_EQ(map->islands[i]->reward->gameObject()->activeSelf(), i == 3) << i;
    EXPECT_EQ(map->islands[i]->difficultBattle->activeSelf(), i == 2) << i;
  }
  EXPECT_EQ(map->islands[0]->islandImage->sprite->name(), "islands/peaks");
  EXPECT_EQ(map->islands[4]->islandImage->sprite->name(), "islands/vale");
  // World 2 is locked: the castle stands on the last unlocked world's island.
  EXPECT_EQ(map->castleIsland->sprite->name(), "islands/vale");
  EXPECT_NEAR(map->scrollView->verticalNormalizedPosition(), 0, 1e-3f) << "opened at the next battle";
}

TEST_F(ProgressMapTest, IslandsBeyondTheLastBattleAreHidden) {
  content.AddWorld(3);
  Complete(0, 1);
  Build();
  EXPECT_EQ(Texts(Map()), (std::vector<std::string>{"1-3", "1-2", "-", "-", "-"}));
}

}  // namespace
}  // namespace wktest
