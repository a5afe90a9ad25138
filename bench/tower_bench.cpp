// A heavy tower battle frame headless: the real "GameScene" builder, 300 live enemies that never die
// crowding the field, and six towers at their top level built through the castle from the shipped
// tower templates (a kind the content lacks is made here). The straight and bouncing shooters are
// loaded up (slow, piercing, wide volleys in random directions) so that about a thousand shots are
// in flight at once. Measures the whole frame: towers, projectiles, overlap events and queries,
// enemies, managers.
// Counters: enemies, projectiles (in flight when measuring: pooled shots out of their pool, flame
// segments and fragments included), allocs/frame (heap allocations per frame once pools are warm).
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/game_scene.h"
#include "battle/enemy.h"
#include "battle/enemy_manager.h"
#include "battle/player_castle.h"
#include "bench_battle.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/level_data_scriptable.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "progression/talents_manager.h"
#include "skills/skills_manager.h"
#include "toolkit/time_manager.h"
#include "towers/fragment_projectile.h"
#include "towers/projectile.h"
#include "towers/tower.h"

namespace {

using namespace platform;

constexpr double kStep = 1.0 / 90;
constexpr int kEnemies = 300;

// The weapons of the battle, one tower each.
struct Weapon {
  TowerKind tower;
  ProjectileKind projectile;
};

// Set 0: straight volleys, bouncing, seeking, frag grenades, flame, ray. Set 1 swaps the bouncing
// shooter for a plain grenade thrower (area hits by circle query).
const std::vector<Weapon>& WeaponSet(int set) {
  static const std::vector<Weapon> sets[2] = {
      {{TowerKind::Shooting, ProjectileKind::Straight},
       {TowerKind::Shooting, ProjectileKind::Bouncing},
       {TowerKind::Shooting, ProjectileKind::Seeking},
       {TowerKind::FragGrenade, ProjectileKind::FragGrenade},
       {TowerKind::Shooting, ProjectileKind::Firebreath},
       {TowerKind::MagicRay, ProjectileKind::Straight}},
      {{TowerKind::Shooting, ProjectileKind::Straight},
       {TowerKind::Shooting, ProjectileKind::Seeking},
       {TowerKind::Grenade, ProjectileKind::Grenade},
       {TowerKind::FragGrenade, ProjectileKind::FragGrenade},
       {TowerKind::Shooting, ProjectileKind::Firebreath},
       {TowerKind::MagicRay, ProjectileKind::Straight}},
  };
  return sets[set];
}

bool Fits(const TowerData& t, const Weapon& w) {
  return t.towerType == w.tower && (w.tower == TowerKind::MagicRay || t.projectile.kind == w.projectile);
}

// A five-level record of `w` made here, for a kind the shipped content lacks.
TowerData MadeTower(const Weapon& w) {
  TowerData t;
  t.towerName =
      "bench " + std::to_string(static_cast<int>(w.tower)) + "/" + std::to_string(static_cast<int>(w.projectile));
  t.towerType = w.tower;
  t.projectile.kind = w.projectile;
  t.targetType = w.tower == TowerKind::Grenade || w.tower == TowerKind::FragGrenade ? ProjectileTargetType::Semirandom
                                                                                    : ProjectileTargetType::Closest;
  if (w.projectile == ProjectileKind::Firebreath) {
    t.projectile.colliderRadius = 0;
    t.overrideTimeToLive = true;
    t.addDurationToCooldown = true;
  }
  if (w.tower == TowerKind::FragGrenade) {
    t.projectile.fragmentCount = 8;
    t.amountOfFragmentsPerLevel = {4, 5, 6, 7, 8};
  }
  t.levels.resize(5);
  for (TowerLevelData& level : t.levels) {
    level.projectileData = {8, 5, 1.0f, 1, 0, 1};
    if (w.projectile == ProjectileKind::Firebreath) level.projectileData.bulletHealth = 6;
    level.attackData.attackCooldown = 0.8f;
    level.attackData.areaRadius = w.tower == TowerKind::MagicRay ? 0.4f : 1.2f;
  }
  return t;
}

struct Battle {
  explicit Battle(int set) : run("wardkeep-tower-bench") {
    const ContentDatabase& shipped = ContentDatabase::Instance();
    // Walkers that never die, spread over the field: they hop down slowly and crowd the walls (the
    // scheduler drops a few groups at the end of a packed wave, hence the extra ones).
    crowd.Make(kEnemies / 5 + 6, 100000000, 0.5f, 0.3f, 6);

    field = shipped.battlefield;
    field.castle.health = 1e9f;
    CastleSizeLevelData size = field.castle.sizeLevels.empty() ? CastleSizeLevelData{} : field.castle.sizeLevels.back();
    size.towerPositions = {{-0.6f, 1.1f}, {0.6f, 1.1f}, {-1.6f, 1.0f}, {1.6f, 1.0f}, {-2.5f, 0.8f}, {2.5f, 0.8f}};
    field.castle.sizeLevels = {size, size};
    for (SpawnSet& s : field.spawnSets) s.points = {{-3, 6}, {-1.5f, 8}, {0, 10}, {1.5f, 8}, {3, 6}};

    for (const Weapon& w : WeaponSet(set)) {
      const TowerData* found = nullptr;
      for (const TowerData* t : shipped.towers)
        if (t && Fits(*t, w) && !t->levels.empty()) {
          found = t;
          break;
        }
      TowerData& t = records.emplace_back(found ? *found : MadeTower(w));
      fromContent.push_back(found != nullptr);
      // Enough pooled shots for the peak in flight: the steady state makes none and destroys none.
      t.projectile.poolSize = 8;
      t.projectile.maxPoolSize = 2000;
      TowerLevelData& top = t.levels.back();
      if (t.towerType == TowerKind::Shooting &&
          (t.projectile.kind == ProjectileKind::Straight || t.projectile.kind == ProjectileKind::Bouncing)) {
        // The load: slow volleys in every direction, each shot living for its whole range. Straight
        // shots pierce everything; bouncing ones keep a realistic few hits (each hit searches the
        // field for the next enemy).
        const bool straight = t.projectile.kind == ProjectileKind::Straight;
        t.targetType = ProjectileTargetType::Random;
        t.overrideTimeToLive = false;
        top.projectileData.speed = straight ? 1.4f : 1.6f;
        top.projectileData.bulletHealth = straight ? 1000000 : 6;
        top.attackData.attackCooldown = straight ? 0.22f : 0.25f;
        top.attackData.amountOfShots = 2;
        top.attackData.amountOfParallelProjectiles = straight ? 9 : 5;
        top.attackData.amountOfConeProjectiles = straight ? 6 : 4;
        top.attackData.angleBetweenProjectiles = 9;
      }
      TowerSkillCardData& card = cards.emplace_back();
      card.skillName = t.towerName;
      card.towerPrefab = &t;
      card.levels.resize(t.levels.size());
    }

    bench::StartRunManagers(crowd.world);
    scene = wardkeep::BuildGameScene(field);
    std::vector<wardkeep::StartingTower> towers;
    for (const TowerSkillCardData& card : cards)
      towers.push_back({&card, static_cast<int>(card.towerPrefab->levels.size()) - 1});
    wardkeep::BuildStartingTowers(scene, towers);
    // The draft stays out: its card screen would pause the battle at the first level-up.
    scene.skillsManager->gameObject()->SetActive(false);
    // Fill the field and let the volleys reach their steady state.
    Application::StepSeconds(crowd.fillTime + 45, kStep);
  }
  ~Battle() { Application::Shutdown(); }  // before the records the scene points to go

  // Shots in flight now (walks the scene: call outside the measured frames).
  int ProjectilesInFlight() const {
    int n = 0;
    for (const Projectile* p : SceneManager::FindObjectsOfType<Projectile>()) n += p->inPool ? 0 : 1;
    n += static_cast<int>(SceneManager::FindObjectsOfType<FragmentProjectile>().size());
    return n;
  }

  bench::HeadlessRun run;
  bench::Crowd crowd;
  BattlefieldData field;
  std::deque<TowerData> records;
  std::vector<bool> fromContent;
  std::deque<TowerSkillCardData> cards;
  wardkeep::GameSceneObjects scene;
};

void TowerBattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (int i = 0; i < 90; ++i) Application::Step(kStep);
  int towersAtTop = 0, shipped = 0;
  for (size_t i = 0; i < battle.scene.playerCastle->towers.size(); ++i) {
    const Tower* t = battle.scene.playerCastle->towers[i];
    towersAtTop += t && t->currentLevel + 1 == t->LevelCount() ? 1 : 0;
  }
  for (bool b : battle.fromContent) shipped += b ? 1 : 0;
  double projectiles = 0;
  int samples = 0;
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) Application::Step(kStep);
  const uint64_t allocations = bench::AllocationCount() - before;
  for (int i = 0; i < 10; ++i, ++samples) {
    projectiles += battle.ProjectilesInFlight();
    Application::Step(kStep);
  }
  state.counters["enemies"] = static_cast<double>(battle.scene.enemyManager->enemies.size());
  state.counters["projectiles"] = projectiles / samples;
  state.counters["towers@top"] = towersAtTop;
  state.counters["fromContent"] = shipped;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(TowerBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
