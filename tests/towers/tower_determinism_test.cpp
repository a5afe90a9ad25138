// The same seed and the same steps give the same tower battle, frame for frame: the shipped battle
// 1-1 with towers built on the castle at the start, traced (every enemy's place and health, every
// shot in flight, each tower's level and whether it holds a target, the castle's health) and
// compared between two fresh runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "skills/skills_manager.h"
#include "support/test_world.h"
#include "towers/projectile.h"
#include "towers/tower.h"

namespace {

struct Trace {
  std::vector<std::string> lines;
  int mostShots = 0;           // the most shots seen in flight at one sample
  float enemyDamageDealt = 0;  // health lost by the enemies alive at the samples, summed
};

// The first card of each of up to `count` different weapon kinds, in content order.
std::vector<wardkeep::StartingTower> VariedTowers(size_t count) {
  std::vector<wardkeep::StartingTower> towers;
  std::vector<std::pair<TowerKind, ProjectileKind>> kinds;
  for (const TowerSkillCardData* card : ContentDatabase::Instance().towerCards) {
    const std::pair<TowerKind, ProjectileKind> kind{card->towerPrefab->towerType, card->towerPrefab->projectile.kind};
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
    kinds.push_back(kind);
    towers.push_back({card, 1});
    if (towers.size() == count) break;
  }
  return towers;
}

Trace TraceBattle(uint32_t seed, bool withTowers) {
  wktest::TestWorld world(seed);
  wardkeep::CreatePersistentManagers();
  wardkeep::GameSceneObjects battle = wardkeep::BuildGameScene(ContentDatabase::Instance().battlefield);
  // The bot takes the draft's cards, so the battle goes on past its first card choice.
  platform::GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>();
  if (withTowers) wardkeep::BuildStartingTowers(battle, VariedTowers(battle.playerCastle->MaxTowers()));
  Trace trace;
  for (int frame = 0; frame < 30 * 90; ++frame) {
    world.StepFrame();
    if (frame % 5) continue;
    std::ostringstream line;
    line.precision(9);
    line << frame << " wave " << battle.waveManager->currentWave << " castle " << battle.playerCastle->health
         << " cards " << battle.skillsManager->selectionsSoFar;
    for (const Tower* t : battle.playerCastle->towers) line << " T" << t->currentLevel << (t->target ? "+" : "-");
    for (const Enemy* e : battle.enemyManager->enemies) {
      line << " | " << e->transform()->position().x << "," << e->transform()->position().y << " " << e->health;
      trace.enemyDamageDealt += static_cast<float>(e->maxHealth - e->health);
    }
    int shots = 0;
    for (const Projectile* p : platform::SceneManager::FindObjectsOfType<Projectile>()) {
      if (p->inPool) continue;
      ++shots;
      line << " * " << p->transform()->position().x << "," << p->transform()->position().y;
    }
    trace.mostShots = std::max(trace.mostShots, shots);
    trace.lines.push_back(line.str());
  }
  return trace;
}

TEST(TowerDeterminism, TheSameSeedGivesTheSameTowerBattleFrameForFrame) {
  const Trace first = TraceBattle(7, true);
  const Trace second = TraceBattle(7, true);
  ASSERT_EQ(first.lines.size(), second.lines.size());
  for (size_t i = 0; i < first.lines.size(); ++i)
    ASSERT_EQ(first.lines[i], second.lines[i]) << "the runs part at sample " << i;
  // The trace sees the towers fight: shots flew and enemies were hurt.
  EXPECT_GT(first.mostShots, 0);
  EXPECT_GT(first.enemyDamageDealt, 0);
  EXPECT_NE(first.lines.back().find(" T1"), std::string::npos) << "the towers were levelled up";
  // Without towers, or with another seed, it is another battle.
  EXPECT_NE(TraceBattle(7, false).lines, first.lines);
  EXPECT_NE(TraceBattle(8, true).lines, first.lines);
}

}  // namespace
