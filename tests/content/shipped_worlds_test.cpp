// The shipped worlds as a player meets them: three worlds of 25 battles with their milestones,
// two or three hunts each with a boss of its own, enemy kinds met one at a time, each world
// bringing its own set, and every picture the worlds and enemies name present on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/core/assets.h"
#include "platform/render/sprite.h"

namespace {

class ShippedWorlds : public wktest::ShippedContentTest {
 protected:
  const std::vector<const WorldDataScriptable*>& Worlds() { return db().worlds; }
};

bool IsPlain(const EnemyData* e) { return !e->isElite && !e->isBoss; }

bool PictureExists(const SpriteRef& sprite) {
  if (sprite.empty()) return false;
  std::error_code ec;
  for (const std::string& file : platform::Sprite::CandidateFiles(sprite.name))
    if (std::filesystem::is_regular_file(platform::Assets::Path(file), ec)) return true;
  return false;
}

TEST_F(ShippedWorlds, EachWorldHasTwentyFiveBattlesWithItsHardBattlesAndMilestones) {
  ASSERT_TRUE(result->ok());
  ASSERT_EQ(Worlds().size(), 3u);
  const std::set<int> difficult = {6, 11, 16, 21};  // battles 7, 12, 17 and 22
  for (const WorldDataScriptable* world : Worlds()) {
    SCOPED_TRACE(world->worldName);
    ASSERT_EQ(world->levels.size(), 25u);
    size_t mostWaves = 0;
    for (int i = 0; i < 25; ++i) {
      const LevelDataScriptable& level = *world->levels[i];
      EXPECT_EQ(level.difficultBattle, difficult.count(i) == 1) << "battle " << i + 1;
      // The chest battles (every fifth) end on elites; the others have none.
      EXPECT_EQ(level.EliteWaves().empty(), (i + 1) % 5 != 0) << "battle " << i + 1;
      for (const Wave& wave : level.waves)
        for (const EnemyData* e : wave.enemies) EXPECT_FALSE(e->isBoss) << "battle " << i + 1 << ": " << e->enemyName;
      if (i < 24) mostWaves = std::max(mostWaves, level.waves.size());
    }
    // The finale is the longest battle of its world and fights more than one elite wave's worth.
    EXPECT_GT(world->levels[24]->waves.size(), mostWaves);
    EXPECT_GE(world->minDiffMultiplier, 1.0f);
    EXPECT_GT(world->maxDiffMultiplier, world->minDiffMultiplier);
  }
}

TEST_F(ShippedWorlds, WorldsContinueTheDifficultyWhereThePreviousOneEnded) {
  ASSERT_GE(Worlds().size(), 2u);
  for (size_t w = 1; w < Worlds().size(); ++w)
    EXPECT_FLOAT_EQ(Worlds()[w]->minDiffMultiplier, Worlds()[w - 1]->maxDiffMultiplier) << Worlds()[w]->worldName;
}

TEST_F(ShippedWorlds, EveryWorldHasTwoOrThreeHuntsEachWithItsOwnPicturedBoss) {
  std::set<const EnemyData*> bosses;
  for (const WorldDataScriptable* world : Worlds()) {
    SCOPED_TRACE(world->worldName);
    EXPECT_GE(world->hunts.size(), 2u);
    EXPECT_LE(world->hunts.size(), 3u);
    for (const Hunt& hunt : world->hunts) {
      SCOPED_TRACE(hunt.bossName);
      std::vector<const EnemyData*> huntBosses;
      for (const EnemyData* e : hunt.huntLevelData->AllEnemies())
        if (e->isBoss) huntBosses.push_back(e);
      ASSERT_EQ(huntBosses.size(), 1u);
      EXPECT_EQ(huntBosses[0]->enemyName, hunt.bossName);
      EXPECT_TRUE(bosses.insert(huntBosses[0]).second) << "a boss hunted twice";
      EXPECT_TRUE(PictureExists(hunt.bossIcon)) << hunt.bossIcon.name;
      EXPECT_FALSE(hunt.enemyIcons.empty());
      for (const SpriteRef& icon : hunt.enemyIcons) EXPECT_TRUE(PictureExists(icon)) << icon.name;
      EXPECT_FALSE(hunt.music.empty());
      EXPECT_GT(hunt.gemsReward, 0);
    }
  }
}

// Walking the battles in play order (as LevelManager::IsFirstUseOfEnemy does), a battle brings at
// most one kind the player has not met, and the wave where a plain kind first shows fights it alone.
TEST_F(ShippedWorlds, NewEnemyKindsArriveOneAtATimeAndAlone) {
  std::set<const EnemyData*> met;
  for (const WorldDataScriptable* world : Worlds()) {
    for (size_t l = 0; l < world->levels.size(); ++l) {
      SCOPED_TRACE(world->worldName + " battle " + std::to_string(l + 1));
      int newKinds = 0;
      for (const Wave& wave : world->levels[l]->waves) {
        for (const EnemyData* e : wave.enemies) {
          if (met.count(e)) continue;
          ++newKinds;
          if (IsPlain(e)) {
            EXPECT_EQ(std::set<const EnemyData*>(wave.enemies.begin(), wave.enemies.end()).size(), 1u) << e->enemyName;
          }
          met.insert(e);
        }
      }
      EXPECT_LE(newKinds, 1);
    }
  }
}

TEST_F(ShippedWorlds, EachLaterWorldBringsAFullSetOfItsOwnKinds) {
  std::set<const EnemyData*> before;
  for (size_t w = 0; w < Worlds().size(); ++w) {
    std::set<const EnemyData*> own;
    for (const LevelDataScriptable* level : Worlds()[w]->levels)
      for (const EnemyData* e : level->AllEnemies())
        if (!before.count(e)) own.insert(e);
    bool melee = false, ranged = false, flying = false, elite = false, immobile = false;
    for (const EnemyData* e : own) {
      melee |= IsPlain(e) && !e->ranged && !e->flying;
      ranged |= IsPlain(e) && e->ranged && !e->immobile;
      flying |= IsPlain(e) && e->flying;
      immobile |= e->immobile;
      elite |= e->isElite;
    }
    SCOPED_TRACE(Worlds()[w]->worldName);
    EXPECT_TRUE(melee && ranged && immobile && flying && elite);
    before.insert(own.begin(), own.end());
  }
}

TEST_F(ShippedWorlds, EveryPictureTheWorldsAndEnemiesNameIsOnDisk) {
  for (const WorldDataScriptable* world : Worlds()) {
    SCOPED_TRACE(world->worldName);
    EXPECT_TRUE(PictureExists(world->worldIsland)) << world->worldIsland.name;
    ASSERT_FALSE(world->worldBackgrounds.empty());
    for (const SpriteRef& bg : world->worldBackgrounds) EXPECT_TRUE(PictureExists(bg)) << bg.name;
    EXPECT_FALSE(world->worldMusic.empty());
  }
  for (const EnemyData* e : db().enemies) {
    SCOPED_TRACE(e->enemyName);
    EXPECT_TRUE(PictureExists(e->sprite)) << e->sprite.name;
    if (e->ranged) {
      EXPECT_TRUE(PictureExists(e->projectileSprite)) << e->projectileSprite.name;
    }
    if (e->isBoss) {
      EXPECT_FALSE(e->deathClip.empty());
      // A walking boss shakes the ground as it steps; a flying one is silent above it.
      EXPECT_EQ(e->boomClip.empty(), e->flying);
      EXPECT_TRUE(PictureExists(e->deathEffectSprite)) << e->deathEffectSprite.name;
    }
  }
}

}  // namespace
