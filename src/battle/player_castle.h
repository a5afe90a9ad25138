#pragma once
// PlayerCastle: the player's side of the battle. A health pool with regeneration, damage reduction
// and staged damage smoke; the tower slots of the castle's size level and the towers built in them;
// the passive bonuses picked in the draft (one value per Stat, a later pick replacing the value);
// the pool of health pickups; the enemy queries of towers; the pushing back of enemies that reach
// the walls; and the start of the revive offer when health runs out. The fall itself is decided by
// the revive screen, which calls Die() when the player declines.
#include <array>
#include <functional>
#include <vector>

#include "battle/exp_pickup.h"
#include "content/stat.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"
#include "toolkit/velmo_object_pooler.h"

namespace platform {
class Text;
class Image;
class ParticleSystem;
class BoxCollider2D;
}  // namespace platform
class PlayerExperienceHandler;
class GoldHandler;
class Tower;
class PassiveSkillCardData;
class TowerSkillCardData;
class SkillsManager;
class CastleSizeLevel;
class Enemy;

class PlayerCastle : public com::Velmo::Tools::CachedReferences {
 public:
  // The live castle: the GameManager's when there is one, else the one that last woke, else the
  // first found in the loaded scenes; null when there is none (menus, tools).
  static PlayerCastle* Instance();

  float health = 1000;  // the authored value is the base health
  int maxHealth = 1000;
  int initialMaxHealth = 1000;
  float attackRange = 10;
  platform::GameObject* healthBar = nullptr;
  platform::Image* healthBarFill = nullptr;
  platform::Text* healthText = nullptr;
  PlayerExperienceHandler* experienceHandler = nullptr;
  GoldHandler* goldHandler = nullptr;
  std::vector<platform::Transform*> towerPositions;  // replaced by the size level's slots at start
  std::vector<Tower*> towers;                        // tower i stands in slot i
  std::vector<const PassiveSkillCardData*> passives;
  SkillsManager* skillsManager = nullptr;
  bool dead = false;
  platform::Event<const TowerSkillCardData*> OnTowerUpgrade;
  platform::Transform* castleSizeParent = nullptr;
  std::vector<platform::Prefab> sizesPrefabs;  // each builds an object carrying a CastleSizeLevel
  CastleSizeLevel* castleSizeLevel = nullptr;
  com::Velmo::Tools::VelmoObjectPooler<ExpPickup> healthPickupPool;
  platform::BoxCollider2D* myCollider2D = nullptr;  // taken from the castle's own object at start
  std::array<platform::ParticleSystem*, 3> damageParticles{};
  std::vector<platform::Transform*> sideSpawns;
  int rvRevivesLeft = 1;
  bool reviveImmunity = false;
  int currentReviveCost = 50;
  bool hasAlreadyRevivedByTicket = false;

  // Builds a tower's object for a tower card; set by the towers code. Null: AddTower logs and
  // builds nothing.
  static inline std::function<platform::Prefab(const TowerSkillCardData&)> towerPrefabFactory;

  int MaxTowers() const { return static_cast<int>(towerPositions.size()); }
  // The bonus a passive card holds for `stat`; 0 when none set it.
  float GetPassiveStatMultiplier(Stat stat) const;
  // The live castle's bonus for `stat`; 0 when there is no castle (towers and shots built alone).
  static float CurrentPassive(Stat stat);
  // Replaces the value for `stat` (passive levels do not add up).
  void SetPassiveStatMultiplier(Stat stat, float value);
  void ClearPassiveStatMultipliers() { statMultipliers.fill(0.0f); }

  void TakeDamage(float damage);
  void Heal(float heal, bool fromPickup);
  void HealAll();
  void Die();
  void CheckForDamageParticles();
  void AddTower(const TowerSkillCardData& skillData);
  void LevelUpTower(const TowerSkillCardData& skillData);
  void AddOrUpdatePassive(const PassiveSkillCardData& card);
  void ReleaseEnemyTarget(Enemy* enemy);
  // A live enemy (on screen when `skipOutOfCamera`) within `maxRange` of the castle, chosen
  // uniformly; null when none.
  Enemy* GetRandomEnemy(bool skipOutOfCamera, float maxRange) const;
  // Creates sizesPrefabs[index] under castleSizeParent, moves the built towers into its slots and
  // (when it replaces a previous size) pops it.
  void SetSizeLevel(int index);

  platform::Routine _HealthRegen();
  platform::Routine _ExpelEnemies();

  // Watched and editable: health and attack range; callable: LoseBattle (the castle falls).
  void DescribeDebugMembers(::Velmo::DebugMembers& members) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void UpdateHealthDisplay();
  void StartReviveOffer();
  // Opens the revive screen; false (logged) when the scene has no revive template.
  bool OpenReviveScreen();
  void FinishTicketRevive();
  SkillsManager* Skills() const;
  std::array<float, kStatCount> statMultipliers{};
  bool enabledOnce_ = false;
  platform::RoutineHandle healthRegenRoutine_;
  platform::RoutineHandle expelRoutine_;
  static inline platform::Ref<PlayerCastle> instance;
};
