#include "battle/battle_fixture.h"

namespace wktest {
namespace {

using BattleSceneTest = BattleTest;

// The builder wires every manager to the others before any of them wakes.
TEST_F(BattleSceneTest, BuilderWiresTheManagers) {
  content.AddWorld(2);
  StartBattle();
  ASSERT_NE(battle.gameManager, nullptr);
  EXPECT_EQ(GameManager::Instance(), battle.gameManager);
  EXPECT_EQ(battle.gameManager->playerCastle, battle.playerCastle);
  EXPECT_EQ(battle.gameManager->waveManager, battle.waveManager);
  EXPECT_EQ(battle.gameManager->enemyManager, battle.enemyManager);
  EXPECT_EQ(battle.playerCastle->experienceHandler, battle.experienceHandler);
  EXPECT_EQ(battle.playerCastle->goldHandler, battle.goldHandler);
  world.StepFrames(3);
}

}  // namespace
}  // namespace wktest
