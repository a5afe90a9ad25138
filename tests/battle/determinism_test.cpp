// The same seed and the same steps give the same battle, frame for frame: a trace of the field
// (every enemy's place and health, the castle's health, the wave, the cards taken) taken while the
// autoplay bot plays the shipped battle 1-1, compared between two fresh runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "app/persistent_managers.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "skills/skills_manager.h"
#include "support/test_world.h"

namespace {

std::vector<std::string> TraceBattle(uint32_t seed) {
  wktest::TestWorld world(seed);
  wardkeep::CreatePersistentManagers();
  wardkeep::GameSceneObjects battle = wardkeep::BuildGameScene(ContentDatabase::Instance().battlefield);
  // The bot takes the draft's cards, so the battle goes on past its first card choice.
  platform::GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>();
  std::vector<std::string> trace;
  for (int frame = 0; frame < 40 * 90; ++frame) {
    world.StepFrame();
    if (frame % 15) continue;
    std::ostringstream line;
    line.precision(9);
    line << frame << " wave " << battle.waveManager->currentWave << " castle " << battle.playerCastle->health
         << " cards " << battle.skillsManager->selectionsSoFar;
    for (const Enemy* e : battle.enemyManager->enemies)
      line << " | " << e->transform()->position().x << "," << e->transform()->position().y << " " << e->health;
    trace.push_back(line.str());
  }
  return trace;
}

TEST(BattleDeterminism, TheSameSeedGivesTheSameBattleFrameForFrame) {
  const std::vector<std::string> first = TraceBattle(7);
  const std::vector<std::string> second = TraceBattle(7);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "the runs part at sample " << i;
  // The trace sees the battle: enemies came and the bot took the draft's cards.
  EXPECT_NE(first.back().find(" | "), std::string::npos);
  EXPECT_EQ(first.back().find(" cards 0 "), std::string::npos) << first.back();
  // Another seed plays another battle.
  EXPECT_NE(TraceBattle(8), first);
}

}  // namespace
