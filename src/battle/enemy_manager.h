#pragma once
// EnemyManager: puts the running wave's enemies on the field. One pool per distinct enemy kind of
// the level, the list of live enemies (which every targeting query walks, in the order they were
// taken from their pools), and the current boss. A group spawns every GroupSpawnTime seconds of
// scaled time: its first enemy on a spawn point, the others within 0.3 s on a small ring around it,
// all heading the same way (from the spawn point straight at the castle).
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "toolkit/velmo_object_pooler.h"

class Enemy;
struct EnemyData;

class EnemyManager : public com::Velmo::Tools::CachedReferences {
 public:
  using EnemyPool = com::Velmo::Tools::VelmoObjectPooler<Enemy>;

  // One pool per distinct enemy of the level, in order of first appearance; enemyTemplates[i] is
  // the record pool i was made from.
  std::vector<std::unique_ptr<EnemyPool>> enemyPools;
  std::vector<const EnemyData*> enemyTemplates;
  std::vector<Enemy*> enemies;  // live enemies; each adds itself when taken and removes itself when released
  // Set in the scene to the parent of the three spawn sets; replaced in Awake by the chosen set.
  platform::Transform* spawnsParent = nullptr;
  Enemy* boss = nullptr;  // the last boss taken from a pool; never cleared

  static int AmountOfExtraEnemiesSpawned();
  float EnemySpawnCooldown() const;
  // A child of spawnsParent chosen uniformly; null when there is none.
  platform::Transform* GetRandomSpawnPoint() const;
  // 0, 1 or 2 for the screen's aspect width / height: ≤ 0.5, ≤ 0.563, wider.
  static int SpawnSetIndex(float aspect);

  void Awake() override;
  void Start() override;

  platform::Routine _SpawnEnemies();

 private:
  // A group's state for its extra enemies, kept in a small recycled table: a row is free again
  // once all of its extras have arrived (or been dropped because the battle ended).
  struct Group {
    EnemyPool* pool = nullptr;
    platform::Vector3 spawnPoint;
    int health = 0;
    float damage = 0;
    platform::Vector3 direction;
    int angle = 0;
    int angleStep = 0;
    int pending = 0;  // extras not yet arrived
  };
  void SpawnExtra(int group);
  // Gives `enemy` the group's final health and damage one frame later, unless it is back in its
  // pool by then.
  void ReassignNextFrame(Enemy* enemy, int health, float damage);
  std::vector<Group> _groups;
  std::vector<int> _candidates;  // scratch: pool indices of the running wave
};
