#include "devtools/player.h"

#include <gtest/gtest.h>

#include "devtools/stats.h"
#include "platform/core/game_object.h"
#include "support/test_world.h"

namespace {

class PlayerTest : public wktest::WorldTest {};

TEST_F(PlayerTest, StartsAtFullHealthAndDiesOnceHealthRunsOut) {
  platform::GameObject* go = platform::GameObject::Create("Player");
  Stats* stats = go->AddComponent<Stats>();
  stats->MaxHealth = 30;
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
  EXPECT_TRUE(player->ReceiveDamage(8));
  EXPECT_EQ(stats->Health, 0);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(deaths, 1);
  player->PlayAttackFeel();
  EXPECT_EQ(attacks, 1);

  platform::Destroy(go);
  world.StepFrame();
  EXPECT_EQ(Player::instance, nullptr);
}

}  // namespace
