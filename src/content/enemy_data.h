#pragma once
// EnemyData: the authored values of one enemy kind (content/enemies.json). Waves list these
// records; the battle builds its pooled enemies from them, and the content sums (gold, experience,
// difficulty ratings) read them. The battle work adds its own fields here as it needs them.
#include <string>
#include <vector>

#include "content/asset_ref.h"
#include "content/status_effect_type.h"
#include "platform/core/math.h"
#include "toolkit/unique_id.h"

// The look of one status effect on an enemy: a tint on the body (its id is the type's name) and
// an optional effect picture shown while the status is on.
struct EnemyStatusVisualData {
  StatusEffectType type = StatusEffectType::None;
  platform::Color color;           // the tint; "#RRGGBB" or "#RRGGBBAA" in the file
  bool solidColor = false;         // replace the body's colour instead of multiplying it
  int colorPriority = 0;           // the lowest number among the active tints shows (the hit flash is 0)
  SpriteRef effectSprite;          // drawn over the body while the status is on; empty = none
  bool changesColor = true;        // authored; the battle does not read it
  float effectScale = 1;           // the effect's size as a fraction of the body's
  platform::Vector2 effectOffset;  // from the body's centre, in world units at scale 1
};

struct EnemyData {
  com::Velmo::Tools::UniqueID enemyID;
  std::string enemyName;        // the template name: CSV export, content check ("goblin", "tentacle")
  SpriteRef sprite;             // body picture, drawn facing right with its feet at the bottom centre
  SpriteRef projectileSprite;   // thrown by a ranged enemy
  ClipRef boomClip, deathClip;  // boss footsteps and death
  SpriteRef deathEffectSprite;  // boss death explosion; empty = none

  bool immobile = false;
  bool ranged = false;
  bool flying = false;
  bool isElite = false;
  bool isBoss = false;

  int health = 100;
  float damage = 1;
  float attackCooldown = 1;  // seconds
  float speed = 1;           // units per second
  float range = 0;           // reach of a ranged enemy
  float minDistanceToCastle = 0.1f;
  float decisionCooldown = 0.15f;
  bool customizeMoveTime = false;
  float timeToMove = 0.15f;
  float intervalBetweeenSteps = 0.3f;
  float scale = 1;  // body size; multiplies every length below

  // The body's geometry at scale 1, in world units, measured from the feet (the enemy's position).
  platform::Vector2 bodySize{0.9f, 0.9f};       // the picture's drawn size
  platform::Vector2 midPointOffset{0, 0.4f};    // feet to the body's centre (distance tests, damage numbers)
  float colliderRadius = 0.35f;                 // around the mid point: what projectiles hit
  platform::Vector2 healthBarOffset{0, 0.95f};  // feet to the health bar's centre

  float chanceOfExperience = 1;
  int amountOfExperience = 1;
  float chanceOfGold = 0.33f;
  int amountOfGold = 1;
  float chanceOfHeal = 0.05f;
  int amountOfHeal = 1;

  // One entry per status type this enemy shows (at most one per type); a type without an entry
  // has no look.
  std::vector<EnemyStatusVisualData> statusVisuals;

  // health / 8.75 × (damage / attackCooldown): the balancing weight of one enemy.
  float DifficultyRating() const;
  // The entry for `type`, or null.
  const EnemyStatusVisualData* FindStatusVisual(StatusEffectType type) const;
};
