/*
 * Checks the player character's health, callbacks and singleton, first alone and then inside a
 * running battle. Stats must be on the object with MaxHealth set before Player is added, because
 * Player fills Health from it. ReceiveDamage returns true when the hit kills.
 */
#include "devtools/player.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "devtools/stats.h"
#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace {

class PlayerTest : public wktest::WorldTest {};

TEST_F(PlayerTest, StartsAtFullHealthAndDiesOnceHealthRunsOut) {
  platform::GameObject* go = platform::GameObject::Create("Player");
  Stats* stats = go->AddComponent<Stats>();
  stats->MaxHealth = 30;
  // A value other than the maximum, so the 30 checked below can only come from Player's start.
  stats->Health = 5;
  Player* player = go->AddComponent<Player>();
  EXPECT_EQ(Player::instance, player);
  EXPECT_EQ(stats->Health, 30);

  int hits = 0, deaths = 0, attacks = 0;
  player->damageFeel = [&] { ++hits; };
  player->attackFeel = [&] { ++attacks; };
  player->died.Subscribe([&] { ++deaths; });
  EXPECT_FALSE(player->ReceiveDamage(29));
  EXPECT_EQ(stats->Health, 1);
  // 8 damage against 1 remaining health stops at 0 instead of going to -7.
  EXPECT_TRUE(player->ReceiveDamage(8));
  EXPECT_EQ(stats->Health, 0);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(deaths, 1);
  player->PlayAttackFeel();
  EXPECT_EQ(attacks, 1);

  // The instance pointer is checked after a frame has passed, once the destruction has been
  // carried out.
  platform::Destroy(go);
  world.StepFrame();
  EXPECT_EQ(Player::instance, nullptr);
}

class PlayerInBattleTest : public wktest::BattleTest {};

// The sample character's death in a running battle is the battle's defeat; a hit it survives is not.
TEST_F(PlayerInBattleTest, ItsDeathLosesTheBattle) {
  StartQuietBattle();
  platform::GameObject* go = platform::GameObject::Create("Player");
  go->AddComponent<Stats>()->MaxHealth = 10;
  Player* player = go->AddComponent<Player>();
  // 10 - 9 leaves 1 health, so the battle must go on until the next single point of damage.
  EXPECT_FALSE(player->ReceiveDamage(9));
  EXPECT_FALSE(battle.gameManager->gameTechnicallyOver);
  EXPECT_FALSE(battle.playerCastle->dead);
  EXPECT_TRUE(player->ReceiveDamage(1));
  EXPECT_TRUE(battle.gameManager->gameTechnicallyOver);
  EXPECT_TRUE(battle.gameManager->gameOver);
  EXPECT_TRUE(battle.playerCastle->dead);
}

}  // namespace
