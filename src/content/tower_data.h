#pragma once
// TowerData: a tower template (content/towers.json). The weapon kind with its targeting and firing
// rules, the look of its projectile (or ray), and one record per in-battle level with that level's
// picture, muzzle and numbers. A tower card points to it as its template; the battle builds the
// tower's objects from it (towers/tower_prefab.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/asset_ref.h"
#include "content/status_effect_type.h"
#include "platform/core/math.h"
#include "platform/tween/animation_curve.h"
#include "toolkit/unique_id.h"

// The numbers each projectile of a level gets. Field order is part of the record.
struct ProjectileData {
  float speed = 10;      // units per second, before the speed bonus
  float damage = 0;      // per hit
  float timeToLive = 0;  // life with overrideTimeToLive; duration of over-time weapons
  int bulletHealth = 1;  // hits a projectile may deal (a flame: further segments)
  float knockbackForce = 0;
  float statusTime = 0;  // duration of the status effect it applies
};

// The numbers of a level's attack pattern. Field order is part of the record.
struct AttackData {
  float attackCooldown = 1;
  int amountOfParallelProjectiles = 1;
  int amountOfRandomProjectiles = 0;
  int amountOfConeProjectiles = 0;
  int amountOfReverseProjectiles = 0;
  int amountOfShots = 1;
  float angleBetweenProjectiles = 0;  // degrees, fan step of the cone
  float areaRadius = 0;               // grenades: scatter and explosion radius; rays: beam width
};

enum class SpawnType : int { TowerSpawn = 0, SideSpawns = 1 };

enum class ProjectileTargetType : int {
  Closest = 0,
  Farthest = 1,
  Strongest = 2,
  Weakest = 3,
  MostHealth = 4,
  LeastHealth = 5,
  Random = 6,
  Semirandom = 7,
};

struct TowerLevelData {
  SpriteRef sprite;                                              // the tower's picture at this level
  platform::Vector2 spriteSize{0.9f, 0.9f};                      // drawn size in world units
  platform::Vector2 spriteOffset{0, 0.35f};                      // picture centre from the slot
  platform::Vector2 projectileSpawnPoint{0, 0.6f};               // muzzle from the slot, not flipped
  std::optional<platform::Vector2> flippedProjectileSpawnPoint;  // none: mirrored from the above
  ProjectileData projectileData;
  AttackData attackData;

  // A named number of this level, by the "/"-separated path of its fields ("projectileData/damage",
  // "attackData/attackCooldown"): how the upgrade window's display stats read a level. Int fields
  // come back as floats. nullopt for a path that names no number.
  std::optional<float> GetValue(std::string_view address) const;
  float GetValue(std::string_view address, float fallback) const;
  // Every path GetValue answers, in record order (for error messages and tools).
  static const std::vector<std::string_view>& ValueAddresses();
};

// The weapon of a tower: which tower behaviour fires it.
enum class TowerKind : int {
  Shooting = 0,     // ShootingTower: straight, bouncing, seeking, dark energy shots or a flame
  Grenade = 1,      // GrenadeShootingTower: lobs grenades
  FragGrenade = 2,  // FragGrenadeShootingTower: lobs fragmenting grenades
  MagicRay = 3,     // MagicRayShootingTower: sweeps a ray
};

// The projectile behaviour of a tower's pool template.
enum class ProjectileKind : int {
  Straight = 0,  // Projectile
  Bouncing = 1,
  Seeking = 2,
  DarkEnergy = 3,
  Thrown = 4,
  Grenade = 5,
  FragGrenade = 6,
  Firebreath = 7,
};

// The authored projectile template of a tower: its behaviour, flags and look.
struct ProjectileTemplateData {
  ProjectileKind kind = ProjectileKind::Straight;
  SpriteRef sprite;
  platform::Vector2 spriteSize{0.3f, 0.3f};
  platform::Color color = platform::Color::white();
  float colliderRadius = 0.12f;  // 0: no collision shape (it never hits in flight)
  bool canCrit = true;
  bool isOverTimeEffect = false;
  bool addStatusEffect = false;
  StatusEffectType statusEffectType = StatusEffectType::Slow;
  ClipRef hitSound;
  // Trail behind a flying projectile; trailTime 0 = none.
  float trailTime = 0;
  float trailWidth = 0.1f;
  platform::Color trailColor = platform::Color::white();
  // Dark energy.
  float rotateSpeed = 360;
  ClipRef shootSFX;
  // Thrown kinds: the ground shadow and the arc (height and growth over the flight, 0…1).
  SpriteRef shadowSprite;
  platform::AnimationCurve quadCurve;
  // Grenades.
  bool explodeOnImpact = true;
  bool damageOverTime = false;
  bool applyDamage = true;
  bool disableSpriteOnDestinationReached = true;
  bool growExplosion = false;
  SpriteRef explosionSprite;  // drawn at radius 1, scaled to the explosion
  platform::Color explosionColor = platform::Color::white();
  ClipRef explosionSound;
  ClipRef loopSound;
  // Frag grenades: the fragments each grenade carries.
  int fragmentCount = 0;
  SpriteRef fragmentSprite;
  platform::Vector2 fragmentSize{0.2f, 0.2f};
  float fragmentColliderRadius = 0.08f;
  // Flame segments.
  platform::AnimationCurve growCurve;
  ClipRef breathSFX;
  // Pool sizing: made up front / kept at most.
  int poolSize = 10;
  int maxPoolSize = 60;
};

// The ray of a ray tower: a beam picture 1 unit wide and 12 long, stretched to the beam width.
struct MagicRayData {
  SpriteRef sprite;
  platform::Color color = platform::Color::white();
};

struct TowerData {
  com::Velmo::Tools::UniqueID towerID;
  std::string towerName;
  TowerKind towerType = TowerKind::Shooting;
  ProjectileTargetType targetType = ProjectileTargetType::Closest;
  float bulletIdleTime = 0;
  ClipRef shootSound;
  bool predictiveAiming = false;
  bool overrideTimeToLive = false;
  SpawnType spawnType = SpawnType::TowerSpawn;
  float distanceBetweenParallelProjectiles = 0.075f;
  float distanceBetweenRandomProjectiles = 0.1f;
  bool changeTargetEveryShot = false;
  float dispersion = 0;  // degrees
  bool limitGunRotation = false;
  float maxGunRotationPerSecond = 10;
  bool addDurationToCooldown = false;
  std::vector<int> amountOfFragmentsPerLevel;  // frag grenade towers, indexed by level
  ProjectileTemplateData projectile;
  MagicRayData ray;
  platform::Vector2 touchSize{0.9f, 1.1f};  // the drag touch area around the picture
  platform::AnimationCurve swapCurve;       // sideways arc of a swap, 0…1
  std::vector<TowerLevelData> levels;
};
