// The same seed and the same steps give the same battle, frame for frame: a trace of the field
// (every enemy's place and health, the castle's health, the wave) taken while the shipped battle
// 1-1 runs, compared between two fresh runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/persistent_managers.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/content_database.h"
#include "support/test_world.h"

namespace {

std::vector<std::string> TraceBattle(uint32_t seed, float* castleHealthAtEnd = nullptr) {
  wktest::TestWorld world(seed);
  wardkeep::CreatePersistentManagers();
  wardkeep::GameSceneObjects battle = wardkeep::BuildGameScene(ContentDatabase::Instance().battlefield);
  std::vector<std::string> trace;
  for (int frame = 0; frame < 40 * 90; ++frame) {
    world.StepFrame();
    if (frame % 15) continue;
    std::ostringstream line;
    line.precision(9);
    line << frame << " wave " << battle.waveManager->currentWave << " castle " << battle.playerCastle->health;
    for (const Enemy* e : battle.enemyManager->enemies)
      line << " | " << e->transform()->position().x << "," << e->transform()->position().y << " " << e->health;
    trace.push_back(line.str());
  }
  if (castleHealthAtEnd) *castleHealthAtEnd = battle.playerCastle->health;
  return trace;
}

TEST(BattleDeterminism, TheSameSeedGivesTheSameBattleFrameForFrame) {
  float castleHealth = 0;
  const std::vector<std::string> first = TraceBattle(7, &castleHealth);
  const std::vector<std::string> second = TraceBattle(7);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the runs part at sample " << i;
  // The trace sees the battle: enemies came and the castle was hit.
  EXPECT_NE(first.back().find(" | "), std::string::npos);
  EXPECT_LT(castleHealth, 1000);
  // Another seed plays another battle.
  EXPECT_NE(TraceBattle(8), first);
}

}  // namespace
