#pragma once
// EnemyData: the authored values of one enemy kind (content/enemies.json). Waves list these
// records; the battle builds its pooled enemies from them, and the content sums (gold, experience,
// difficulty ratings) read them. The battle work adds its own fields here as it needs them.
#include <string>

#include "content/asset_ref.h"
#include "toolkit/unique_id.h"

struct EnemyData {
  com::Velmo::Tools::UniqueID enemyID;
  std::string enemyName;        // the template name: CSV export, content check ("goblin", "tentacle")
  SpriteRef sprite;             // body picture
  SpriteRef projectileSprite;   // thrown by a ranged enemy
  ClipRef boomClip, deathClip;  // boss footsteps and death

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
  float scale = 1;  // body size

  float chanceOfExperience = 1;
  int amountOfExperience = 1;
  float chanceOfGold = 0.33f;
  int amountOfGold = 1;
  float chanceOfHeal = 0.05f;
  int amountOfHeal = 1;

  // health / 8.75 × (damage / attackCooldown): the balancing weight of one enemy.
  float DifficultyRating() const;
};
