#pragma once
// BattlefieldData: the fixed layout of the battle scene (content/battlefield.json): the camera's
// view, the castle with its size levels, and the three spawn sets of which one is chosen by the
// screen's aspect ratio. World units; X to the right, Y up; the castle stands low, enemies come
// from above.
#include <array>
#include <vector>

#include "content/asset_ref.h"
#include "platform/core/math.h"

// One castle size: the tower slots it offers (local to the castle), and the rectangle it is drawn
// over. colliderOffset / colliderSize are authored for tools and never read by the battle.
struct CastleSizeLevelData {
  std::vector<platform::Vector2> towerPositions;
  platform::Vector2 colliderOffset;
  platform::Vector2 colliderSize{1, 1};
  SpriteRef sprite;
  platform::Vector2 spriteSize{4, 3};  // world units the picture is drawn at
  platform::Vector2 spriteOffset;      // the picture's centre, local to the castle
};

struct CastleData {
  platform::Vector2 position{0, 0.6f};
  float health = 1000;     // base health before talents
  float attackRange = 10;  // the towers' reach around the castle
  // The walls: the rectangle enemies attack and are pushed out of (local to the castle).
  platform::Vector2 colliderOffset;
  platform::Vector2 colliderSize{6, 1.6f};
  // Index k + 1 is used for a castle-size talent of k; index 0 is the smallest, unused by default.
  std::vector<CastleSizeLevelData> sizeLevels;
  std::vector<platform::Vector2> sideSpawns;  // side muzzles of some towers (local to the castle)
};

struct SpawnSet {
  std::vector<platform::Vector2> points;  // never empty once loaded
};

struct BattlefieldData {
  // The camera looks at `cameraPosition` with this orthographic size (half the visible height).
  platform::Vector2 cameraPosition{0, 6.5f};
  float cameraSize = 8;
  SpriteRef defaultBackground;  // when the level has none
  CastleData castle;
  // 0: aspect ≤ 0.5 (tall phones); 1: ≤ 0.563 (16:9); 2: wider.
  std::array<SpawnSet, 3> spawnSets;
};
