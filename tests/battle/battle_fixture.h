#pragma once
// A battle built in tests the way the game builds it: the run-long managers over content made in
// code (ProgressionTest: an empty content database and a fixed clock), then the real "GameScene"
// builder over a small battlefield. Tests pick the level through `content` and LevelManager before
// StartBattle, then step frames and read the objects.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_scene.h"
#include "battle/battle_prefabs.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/active_power_data.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "content/talent_data.h"
#include "content/talent_effect.h"
#include "platform/app/screen.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/progression_fixture.h"
#include "progression/talents_manager.h"
#include "toolkit/time_manager.h"
#include "toolkit/velmo_object_pooler.h"

namespace wktest {

// The castle low at (0, 0.6) with walls 6 × 1.6, a size level of four slots; every spawn set a
// single point straight above it at (0, 12), so directions and distances are easy to reason about.
inline BattlefieldData SmallBattlefield() {
  BattlefieldData f;
  f.cameraPosition = {0, 6.5f};
  f.cameraSize = 8;
  f.castle.position = {0, 0.6f};
  f.castle.health = 1000;
  f.castle.attackRange = 10;
  f.castle.colliderSize = {6, 1.6f};
  CastleSizeLevelData small;
  small.towerPositions = {{-1, 0.8f}, {1, 0.8f}};
  CastleSizeLevelData normal;
  normal.towerPositions = {{-2, 0.8f}, {-0.7f, 0.8f}, {0.7f, 0.8f}, {2, 0.8f}};
  f.castle.sizeLevels = {small, normal};
  for (SpawnSet& set : f.spawnSets) set.points = {{0, 12}};
  return f;
}

class BattleTest : public ProgressionTest {
 protected:
  void TearDown() override {
    com::Velmo::Tools::TimeManager::RemoveAllReasonsForPause();
    ProgressionTest::TearDown();
  }

  // TimeManager, PlayerData, LevelManager over content.worlds and TalentsManager with no talents.
  void CreateManagers() {
    if (levelManager) return;
    platform::GameObject::Create("TimeManager")->AddComponent<com::Velmo::Tools::TimeManager>();
    playerData = platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    levelManager = content.StartLevelManager();
    talents = platform::GameObject::Create("TalentsManager")->AddComponent<TalentsManager>();
  }

  // Builds the battle of LevelManager's selection (world 0's first open level by default).
  void StartBattle() {
    CreateManagers();
    battle = wardkeep::BuildGameScene(field);
  }

  // Bought talents, given before the battle starts (the castle and the handlers read them when
  // they first wake).
  void GiveTalents(std::vector<std::pair<TalentEffect, float>> effects) {
    CreateManagers();
    for (auto [effect, value] : effects) {
      TalentData& t = talentRecords.emplace_back();
      t.talentName = "talent " + std::to_string(talentRecords.size());
      t.talentEffect = effect;
      t.valuePerLevel = value;
      talents->smallTalents.push_back(&t);
    }
    talents->SetSmallTalentsUnlocked(static_cast<int>(talents->smallTalents.size()));
  }

  // The battle with its spawner switched off once built, so that only the test's enemies and
  // pickups are on the field (its pools stay for SpawnEnemy).
  void StartQuietBattle() {
    StartBattle();
    battle.enemyManager->gameObject()->SetActive(false);
  }

  // Takes an enemy of that kind from the spawner's pools and places it; null when the level has
  // no such kind.
  Enemy* SpawnEnemy(const EnemyData& kind, platform::Vector3 position) {
    EnemyManager* spawner = battle.enemyManager;
    for (size_t i = 0; i < spawner->enemyTemplates.size(); ++i) {
      if (spawner->enemyTemplates[i] != &kind) continue;
      Enemy* e = spawner->enemyPools[i]->Get();
      e->transform()->SetPosition(position);
      e->UpdatePrevDistance(battle.playerCastle);
      return e;
    }
    return nullptr;
  }

  // Takes an enemy of any kind (not only the level's) from a pool of the real enemy prefab kept
  // per kind for the test, and places it.
  Enemy* SpawnPooled(const EnemyData& kind, platform::Vector3 position) {
    std::unique_ptr<EnemyPool>& pool = enemyPools[&kind];
    if (!pool) {
      pool = std::make_unique<EnemyPool>();
      pool->pooledObjectPrefab = battle::EnemyPrefab(kind);
    }
    Enemy* e = pool->Get();
    e->transform()->SetPosition(position);
    e->UpdatePrevDistance(battle.playerCastle);
    return e;
  }

  // A power record in the test's content (the battle builds the powers it finds there), with the
  // shipped record's parameters unless the test edits them before StartBattle. `boosterName` is
  // "nuke", "meteorites", "soldiers" or "shockwave".
  ActivePowerData& AddPower(const std::string& boosterName, float cooldown = 30) {
    ActivePowerData& p = powerRecords.emplace_back();
    p.boosterName = boosterName;
    p.cooldown = cooldown;
    p.alwaysUnlocked = true;
    ContentDatabase::Instance().powers.push_back(&p);
    return p;
  }
  // Every power the battle knows, always unlocked.
  void AddAllPowers() {
    for (const char* name : {"nuke", "meteorites", "soldiers", "shockwave"}) AddPower(name);
  }

  using EnemyPool = com::Velmo::Tools::VelmoObjectPooler<Enemy>;
  std::map<const EnemyData*, std::unique_ptr<EnemyPool>> enemyPools;
  BattlefieldData field = SmallBattlefield();
  std::deque<ActivePowerData> powerRecords;
  wardkeep::GameSceneObjects battle;
  LevelManager* levelManager = nullptr;
  PlayerData* playerData = nullptr;
  TalentsManager* talents = nullptr;
  std::deque<TalentData> talentRecords;
};

}  // namespace wktest
