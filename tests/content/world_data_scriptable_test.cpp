/*
 * Follows a world from its first open level to its completion and back to a reset. Progress is
 * stored in Prefs under keys that end in the world's id, while levels and hunts are looked up by
 * the id object itself. Completing the actual level moves the world on, and after the last one the
 * next world opens.
 */
#include "content/world_data_scriptable.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"
#include "content/level_data_scriptable.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"

namespace {

using com::Velmo::Tools::UniqueID;
using platform::Prefs;

class WorldDataTest : public wktest::ContentTest {};

// With levels 0 and 2 done, the gap at 1 is the answer, not the level after the furthest one. With
// all done it stays at the last, and a world without levels gives null and -1.
TEST_F(WorldDataTest, ActualLevelIsTheFirstNotCompletedOrTheLast) {
  WorldDataScriptable& world = AddWorld(3);
  EXPECT_EQ(world.GetActualLevel(), world.levels[0]);
  world.levels[0]->SetCompleted(true);
  world.levels[2]->SetCompleted(true);
  EXPECT_EQ(world.GetActualLevel(), world.levels[1]);
  EXPECT_EQ(world.GetActualLevelIndex(), 1);
  world.levels[1]->SetCompleted(true);
  EXPECT_EQ(world.GetActualLevel(), world.levels[2]);
  EXPECT_EQ(world.GetActualLevelIndex(), 2);
  WorldDataScriptable empty;
  EXPECT_EQ(empty.GetActualLevel(), nullptr);
  EXPECT_EQ(empty.GetActualLevelIndex(), -1);
}

TEST_F(WorldDataTest, FlagsUseTheirKeysAndReadOneOnly) {
  WorldDataScriptable& world = AddWorld(1);
  const std::string id = world.worldID.ToString();
  // A stored 2 must not read as true: the flag is set by exactly 1, the value the setters write.
  Prefs::SetInt("WorldUnlocked_" + id, 2);
  EXPECT_FALSE(world.WorldUnlocked());
  world.SetWorldUnlocked(true);
  world.SetWorldCompleted(true);
  world.SetCompletedPresentation(true);
  EXPECT_EQ(Prefs::GetInt("WorldUnlocked_" + id), 1);
  EXPECT_EQ(Prefs::GetInt("WorldCompleted_" + id), 1);
  EXPECT_EQ(Prefs::GetInt("CompletedPresentation_" + id), 1);
}

TEST_F(WorldDataTest, CompletingTheLastLevelCompletesTheWorldAndUnlocksTheNext) {
  WorldDataScriptable& first = AddWorld(2, 1);
  WorldDataScriptable& second = AddWorld(2);
  StartLevelManager();
  first.SetActualLevelCompleted();
  EXPECT_TRUE(first.levels[0]->Completed());
  EXPECT_FALSE(first.WorldCompleted());
  EXPECT_FALSE(second.WorldUnlocked());
  // The second call completes level 1, the last. The hunt is still open at this point and does not
  // hold the world back.
  first.SetActualLevelCompleted();
  EXPECT_TRUE(first.WorldCompleted());
  EXPECT_TRUE(second.WorldUnlocked());

  // Sets a hunt and the presentation flag as well, so the reset below has something to clear
  // beyond the levels.
  first.hunts[0].huntLevelData->SetCompleted(true);
  first.SetCompletedPresentation(true);
  first.ResetProgression();
  EXPECT_FALSE(first.levels[0]->Completed());
  EXPECT_FALSE(first.levels[1]->Completed());
  EXPECT_FALSE(first.hunts[0].huntLevelData->Completed());
  EXPECT_FALSE(first.WorldCompleted());
  EXPECT_FALSE(first.WorldUnlocked());
  EXPECT_FALSE(first.CompletedPresentation());
}

TEST_F(WorldDataTest, LookupsMatchTheIdObjectNotItsText) {
  WorldDataScriptable& world = AddWorld(2, 2);
  StartLevelManager();
  // Kept as a reference on purpose. The lookup compares addresses, so a copy would not be found.
  const UniqueID& huntID = world.hunts[1].HuntID();
  EXPECT_EQ(&huntID, &world.hunts[1].huntLevelData->levelID);
  EXPECT_EQ(world.GetHuntIndex(huntID), 1);
  EXPECT_TRUE(world.IsLevelAHunt(huntID));
  EXPECT_EQ(world.GetLevelIndex(world.levels[1]->levelID), 1);
  // The same text in a new object matches neither a hunt nor a level.
  UniqueID sameText(huntID.ToString());
  EXPECT_EQ(world.GetHuntIndex(sameText), -1);
  EXPECT_EQ(world.GetLevelIndex(UniqueID(world.levels[1]->levelID.ToString())), -1);

  EXPECT_EQ(world.WorldIndex(), 0);
  EXPECT_EQ(world.WorldNumber(), 1);
  EXPECT_TRUE(world.hunts[0].huntLevelData->IsHunt());
  // A hunt belongs to a world but has no place among its levels.
  EXPECT_EQ(world.hunts[0].huntLevelData->LevelIndex(), -1);
  EXPECT_EQ(world.hunts[0].huntLevelData->WorldIndex(), 0);
  EXPECT_FALSE(world.levels[0]->IsHunt());
  EXPECT_EQ(world.hunts[1].WorldData(), &world);
}

}  // namespace
