/*
 * Builds one enemy pool per record the level uses, then runs a routine that spawns a group from
 * the current wave on each pass. Awake must come first, since it fills the pools and narrows the
 * spawn parent to the set for this screen, and the routine started in Start reads both. Each pass
 * places the group's first enemy itself and leaves the rest to delayed calls, which read what they
 * need from a shared table of group rows. Outside Hunt mode, scaled health and damage reach every
 * enemy one frame after it is taken.
 */
#include "battle/enemy_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_prefabs.h"
#include "battle/enemy.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/level_data_scriptable.h"
#include "content/wave.h"
#include "platform/app/screen.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "progression/level_manager.h"

namespace {

WaveManager* Waves() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->waveManager : nullptr;
}

// The integer part of a health value that may exceed the int range on extreme multipliers.
int TruncateHealth(float value) {
  // NaN would pass through the clamp unchanged, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  // 2147483520 is the largest float below 2^31, so the cast cannot overflow.
  return static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

}  // namespace

// The group size counts the first enemy, so a size of 4 gives 3 extras. Without a wave manager the
// result is -1, which the spawn loop treats like 0.
int EnemyManager::AmountOfExtraEnemiesSpawned() {
  WaveManager* waves = Waves();
  return (waves ? waves->GroupSize() : 0) - 1;
}

float EnemyManager::EnemySpawnCooldown() const {
  WaveManager* waves = Waves();
  // Infinity means there is no next group to time; the spawn loop tests for it and waits for a
  // change of wave instead.
  return waves ? waves->GroupSpawnTime() : std::numeric_limits<float>::infinity();
}

platform::Transform* EnemyManager::GetRandomSpawnPoint() const {
  if (!spawnsParent || spawnsParent->childCount() == 0) return nullptr;
  return spawnsParent->GetChild(platform::Random::Range(0, spawnsParent->childCount()));
}

// A 1080x2400 portrait screen (0.45) gives 0, 1080x1920 (0.5625) gives 1 and 3:4 (0.75) gives 2.
int EnemyManager::SpawnSetIndex(float aspect) { return aspect <= 0.5f ? 0 : aspect <= 0.563f ? 1 : 2; }

void EnemyManager::Awake() {
  WaveManager* waves = Waves();
  const LevelDataScriptable* level = waves ? waves->CurrentLevel() : nullptr;
  if (!level) platform::Debug::LogError("EnemyManager: no level to spawn for; no pools are made");
  enemyPools.clear();
  enemyTemplates.clear();
  if (level) {
    for (const EnemyData* data : level->GetEnemiesUsed()) {
      if (!data) continue;
      auto pool = std::make_unique<EnemyPool>();
      pool->pooledObjectPrefab = battle::EnemyPrefab(*data);
      if (data->isBoss) {
        pool->defaultPoolSize = 1;
        pool->maxPoolSize = 2;
      } else if (data->isElite) {
        pool->defaultPoolSize = 10;
        pool->maxPoolSize = 50;
      } else {
        pool->defaultPoolSize = 30;
        pool->maxPoolSize = 500;
      }
      // Enemies are made at the scene root: their world placement never depends on this object.
      pool->parent = nullptr;
      enemyPools.push_back(std::move(pool));
      // Pushed in step with the pool, because the spawn loop uses one index for both vectors.
      enemyTemplates.push_back(data);
    }
  }
  enemies.clear();
  for (auto& pool : enemyPools) pool->Initialize();
  // A pass adds at most one candidate per pool, so the scratch list never has to grow while
  // spawning.
  _candidates.reserve(enemyPools.size());

  if (spawnsParent) {
    const int wanted = SpawnSetIndex(platform::Screen::aspect());
    const int sets = spawnsParent->childCount();
    if (sets == 0) {
      platform::Debug::LogError("EnemyManager: '" + spawnsParent->gameObject()->name + "' holds no spawn sets");
    } else {
      if (wanted >= sets)
        platform::Debug::LogError("EnemyManager: spawn set " + std::to_string(wanted) + " is missing under '" +
                                  spawnsParent->gameObject()->name + "'; the last one is used");
      // With two sets and a wanted index of 2, set 1 is used. From here on the children of
      // spawnsParent are spawn points, no longer sets.
      spawnsParent = spawnsParent->GetChild(std::min(wanted, sets - 1));
    }
  }
}

void EnemyManager::Start() { StartRoutine(_SpawnEnemies()); }

void EnemyManager::ReassignNextFrame(Enemy* enemy, int health, float damage) {
  // Held as a Ref, since the enemy may be gone by the time the action runs.
  platform::Ref<Enemy> target = enemy;
  DelayedAction(1, [target, health, damage] {
    Enemy* e = target.Get();
    if (!e || e->inPool) return;  // died (or the battle ended) before its values arrived
    e->ReassignHealth(health);
    e->damage = damage;
  });
}

platform::Routine EnemyManager::_SpawnEnemies() {
  while (true) {
    GameManager* gm = GameManager::Instance();
    WaveManager* waves = gm ? gm->waveManager : nullptr;
    const Wave* wave = waves ? waves->CurrentWave() : nullptr;
    // A null game manager also leaves the wave null, so gameOver is read only on a real one.
    // Ending here is final: nothing in the loop restarts it.
    if (!wave || gm->gameOver) co_return;
    waves->SpawnedEnemies();

    _candidates.clear();
    for (size_t i = 0; i < enemyPools.size(); ++i) {
      // Matched by record address, so a wave must list the same EnemyData objects the level
      // returned in Awake.
      if (std::find(wave->enemies.begin(), wave->enemies.end(), enemyTemplates[i]) != wave->enemies.end())
        _candidates.push_back(static_cast<int>(i));
    }
    if (_candidates.empty()) {
      const EnemyData* first = wave->enemies.empty() ? nullptr : wave->enemies.front();
      platform::Debug::LogError("No pool found for enemy prefab: " +
                                (first ? first->enemyName : std::string("(none)")));
      co_return;
    }
    // Each distinct template once: a template listed twice in the wave is no likelier.
    const int chosen = _candidates[platform::Random::Range(0, static_cast<int>(_candidates.size()))];
    EnemyPool* pool = enemyPools[chosen].get();
    const EnemyData& data = *enemyTemplates[chosen];

    Enemy* enemy = pool->Get();
    if (!enemy) {
      platform::Debug::LogError("EnemyManager: the pool of '" + data.enemyName + "' made no enemy");
      co_return;
    }
    platform::Transform* spawnPoint = GetRandomSpawnPoint();
    if (!spawnPoint) {
      platform::Debug::LogError("EnemyManager: no spawn point; spawning stops");
      // The enemy has already left its pool, so it is handed back before the routine ends.
      pool->Release(enemy);
      co_return;
    }
    const platform::Vector3 spawnPosition = spawnPoint->position();
    enemy->transform()->SetPosition(spawnPosition);

    const bool hunt = GameManager::GameMode() == LevelManager::GameMode::Hunt;
    const LevelDataScriptable* level = waves->CurrentLevel();
    int health = data.health;
    float damage = data.damage;
    if (!hunt) {
      const float levelHealth = level ? level->HealthMultiplier() : 1.0f;
      const float levelDamage = level ? level->DamageMultiplier() : 1.0f;
      // The fraction is dropped only after all factors are multiplied: 1.5 * 25 * 1.5 = 56.25
      // gives 56.
      health = TruncateHealth(wave->HealthMultiplier() * static_cast<float>(data.health) * levelHealth);
      damage = data.damage * wave->DamageMultiplier() * levelDamage;
      ReassignNextFrame(enemy, health, damage);
      if (wave->setExpMultiplier) enemy->SetExpMultiplier(wave->ExpMultiplier());
    } else if (data.isBoss) {
      LevelManager* lm = LevelManager::Instance();
      const Hunt* selected = lm ? lm->GetSelectedHunt() : nullptr;
      const int stars = selected ? selected->StarsCompleted() : 0;
      // A boss with 100 health and two completed stars gets 300. Other Hunt enemies keep their
      // record's health, and no damage is scaled in this mode.
      health = data.health * (stars + 1);
      enemy->ReassignHealth(health);
    }

    PlayerCastle* castle = gm->playerCastle;
    if (castle) enemy->UpdatePrevDistance(castle);
    const platform::Vector3 toCastle =
        castle ? castle->transform()->position() - enemy->transform()->position() : platform::Vector3{};
    const platform::Vector3 direction = toCastle.normalized();
    enemy->direction = direction;

    const int extras = AmountOfExtraEnemiesSpawned();
    if (extras > 0) {
      int row = -1;
      // Reuses the first row with no extras outstanding, so the table grows only when groups
      // overlap.
      for (size_t i = 0; i < _groups.size() && row < 0; ++i)
        if (_groups[i].pending == 0) row = static_cast<int>(i);
      if (row < 0) {
        row = static_cast<int>(_groups.size());
        _groups.emplace_back();
      }
      // Taken after any emplace_back, which can move the rows. The delayed calls carry the row
      // index for the same reason.
      Group& group = _groups[row];
      group.pool = pool;
      group.spawnPoint = spawnPosition;
      group.health = health;
      group.damage = damage;
      group.direction = direction;
      group.angle = platform::Random::Range(0, 360);
      // Whole degrees: 3 extras from a start of 50 stand at 50, 170 and 290; 7 extras step by 51.
      group.angleStep = 360 / extras;
      group.pending = extras;
      for (int i = 0; i < extras; ++i)
        DelayedAction(platform::Random::Range(0.0f, 0.3f), [this, row] { SpawnExtra(row); });
    }

    const float cooldown = EnemySpawnCooldown();
    if (std::isfinite(cooldown)) {
      co_await platform::Seconds{cooldown};
    } else {
      // A wave of no groups: wait for the next wave rather than for ever.
      platform::Ref<WaveManager> watched = waves;
      // Named: a temporary awaiter's captures are destroyed twice by GCC 12 (see routine.h).
      auto nextWave = platform::Until{[watched, wave] {
        WaveManager* w = watched.Get();
        return !w || w->CurrentWave() != wave;
      }};
      co_await nextWave;
    }
  }
}

void EnemyManager::SpawnExtra(int row) {
  if (row < 0 || row >= static_cast<int>(_groups.size())) return;
  Group& group = _groups[row];
  if (group.pending <= 0) return;
  // Counted down before the exits below, so an extra that cannot be made still frees its place in
  // the row.
  --group.pending;

  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameOver || !group.pool) return;  // the battle ended meanwhile: nothing more arrives
  Enemy* enemy = group.pool->Get();
  if (!enemy) return;
  const float d = platform::Random::Range(0.45f, 0.75f);
  const float radians = static_cast<float>(group.angle) * platform::Mathf::Deg2Rad;
  enemy->transform()->SetPosition(group.spawnPoint + platform::Vector3{std::cos(radians), std::sin(radians), 0} * d);
  if (gm->playerCastle) enemy->UpdatePrevDistance(gm->playerCastle);
  // Takes the group's shared heading, not one from its own position, so the group moves in
  // parallel.
  enemy->direction = group.direction;

  WaveManager* waves = gm->waveManager;
  if (GameManager::GameMode() != LevelManager::GameMode::Hunt) ReassignNextFrame(enemy, group.health, group.damage);
  const Wave* wave = waves ? waves->CurrentWave() : nullptr;
  if (wave && wave->setExpMultiplier) enemy->SetExpMultiplier(wave->ExpMultiplier());
  // Advanced only after an enemy was placed, so a failed one leaves no gap between its neighbours.
  // Angles past 360 are harmless to cos and sin.
  group.angle += group.angleStep;
}
