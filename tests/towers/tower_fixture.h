#pragma once
// Towers in a quiet battle: the real "GameScene" over the small battlefield with the spawner
// switched off, tower templates and cards built in code, and towers placed through the castle as
// the draft places them (PlayerCastle::AddTower → the tower builder).
#include <deque>
#include <string>

#include "battle/battle_fixture.h"
#include "battle/enemy.h"
#include "battle/player_castle.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "towers/projectile.h"
#include "towers/shooting_tower.h"
#include "towers/tower_prefab.h"

namespace wktest {

class TowerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(1);
    PlayerCastle::towerPrefabFactory = towers::TowerPrefab;
  }
  void TearDown() override {
    PlayerCastle::towerPrefabFactory = nullptr;
    BattleTest::TearDown();
  }

  // A tower template with `levelCount` levels of plain numbers: 10 damage, speed 10, cooldown 1 s,
  // one projectile per attack. Edit the record before building the tower.
  TowerData& AddTowerData(TowerKind kind = TowerKind::Shooting, ProjectileKind projectile = ProjectileKind::Straight,
                          int levelCount = 5) {
    TowerData& t = towerRecords.emplace_back();
    t.towerName = "tower " + std::to_string(towerRecords.size());
    t.towerType = kind;
    t.projectile.kind = projectile;
    t.levels.resize(levelCount);
    for (TowerLevelData& level : t.levels) {
      level.projectileData.damage = 10;
      level.projectileData.speed = 10;
      level.attackData.attackCooldown = 1;
    }
    return t;
  }
  TowerSkillCardData& AddCard(const TowerData& tower) {
    TowerSkillCardData& card = cards.emplace_back();
    card.skillName = tower.towerName + " card";
    card.towerPrefab = &tower;
    card.levels.resize(tower.levels.size());
    return card;
  }
  // Starts the quiet battle on first use, then builds the card's tower in the castle's first free
  // slot. Its first attack comes one cooldown after the next frame (its Start).
  template <class T = ShootingTower>
  T* Build(const TowerSkillCardData& card) {
    if (!battle.playerCastle) StartQuietBattle();
    const size_t before = battle.playerCastle->towers.size();
    battle.playerCastle->AddTower(card);
    if (battle.playerCastle->towers.size() == before) return nullptr;
    return dynamic_cast<T*>(battle.playerCastle->towers.back());
  }
  template <class T = ShootingTower>
  T* Build(const TowerData& tower) {
    return Build<T>(AddCard(tower));
  }
  // A plain enemy (100 health unless the test edits content.Plain() first) at `position`, standing
  // still: it never hops towards the castle.
  Enemy* SpawnStill(platform::Vector3 position) {
    if (!battle.playerCastle) StartQuietBattle();
    Enemy* e = SpawnEnemy(content.Plain(), position);
    if (e) e->speed = 0;
    return e;
  }

  // A projectile pool of the template's projectile, as a tower holds one (starts the quiet battle
  // on first use). The pool lives as long as the test.
  com::Velmo::Tools::VelmoObjectPooler<Projectile>& ProjectilePool(const TowerData& tower) {
    if (!battle.playerCastle) StartQuietBattle();
    auto& pool = projectilePools.emplace_back();
    pool.pooledObjectPrefab = towers::ProjectilePrefab(tower);
    pool.Initialize();
    return pool;
  }
  // Takes a projectile and launches it the way a tower does (renderer reset, origin, up axis along
  // `direction`), with 10 damage, speed 10 and one hit; no expiry.
  template <class T = Projectile>
  T* Launch(com::Velmo::Tools::VelmoObjectPooler<Projectile>& pool, platform::Vector2 origin,
            platform::Vector2 direction = {0, 1}) {
    Projectile* p = pool.Get();
    if (!p) return nullptr;
    p->StartRoutine(p->_DisableAndEnableRenderer());
    p->SetOrigin(origin);
    p->transform()->SetUp({direction.x, direction.y, 0});
    p->speed = 10;
    p->damage = 10;
    p->bulletHealth = 1;
    return dynamic_cast<T*>(p);
  }

  std::deque<TowerData> towerRecords;
  std::deque<TowerSkillCardData> cards;
  std::deque<com::Velmo::Tools::VelmoObjectPooler<Projectile>> projectilePools;
};

}  // namespace wktest
