#pragma once
// "GameScene": one battle. The builder lays out the battlefield from the content's BattlefieldData
// (camera, background, castle with its size levels, the three spawn sets), creates the battle's
// managers and wires them as the battle expects, and builds the battle HUD. The level comes from
// LevelManager's selection, so the run-long managers must exist first.
#include <vector>

#include "platform/core/math.h"
#include "skills/power_prefabs.h"

struct BattlefieldData;
class TowerSkillCardData;
class GameManager;
class WaveManager;
class EnemyManager;
class PlayerCastle;
class PlayerExperienceHandler;
class GoldHandler;
class UIManager;
class SkillsManager;
namespace platform {
class Text;
class Image;
class Camera;
}  // namespace platform

namespace wardkeep {

inline constexpr const char* kGameSceneName = "GameScene";

// Registers "GameScene" over the shipped content's battlefield (idempotent).
void RegisterGameScene();

// What the builder made, for tests and the headless runner.
struct GameSceneObjects {
  platform::Camera* camera = nullptr;
  GameManager* gameManager = nullptr;
  WaveManager* waveManager = nullptr;
  EnemyManager* enemyManager = nullptr;
  PlayerCastle* playerCastle = nullptr;
  PlayerExperienceHandler* experienceHandler = nullptr;
  GoldHandler* goldHandler = nullptr;
  UIManager* uiManager = nullptr;
  SkillsManager* skillsManager = nullptr;
  skills::BattlePowers powers;
  platform::Text* waveText = nullptr;
  platform::Text* waveTimerText = nullptr;
  platform::Text* castleHealthText = nullptr;
  platform::Text* expBarText = nullptr;
  platform::Text* bossHealthText = nullptr;
};

// Builds the battle into the active scene. `field` must outlive the scene. Towers come from the
// tower builder (towers::TowerPrefab) unless the castle's factory is already set.
GameSceneObjects BuildGameScene(const BattlefieldData& field);

// A tower card to build on the castle at the battle's start, and how often to level it up after.
struct StartingTower {
  const TowerSkillCardData* card = nullptr;
  int levelUps = 0;
};

// Builds `towers` in order into the castle's first free slots and records each card's level in
// the battle's skills manager (0 on the build, +1 per level-up), as if drafted. The level-ups land
// on the first frame, once the towers have started (a tower starts at level 0). A tower that finds
// no free slot is logged and skipped.
void BuildStartingTowers(const GameSceneObjects& scene, const std::vector<StartingTower>& towers);

// The towers every "GameScene" of this run starts with (the developer's --towers); empty: none.
void SetStartingTowers(std::vector<StartingTower> towers);

// Every "GameScene" of this run is played by the autoplay bot (the --autoplay flag).
void SetAutoplay(bool autoplay);

namespace battle_hud {

// Places of the HUD in the 1080 x 1920 reference, from the top left with y down; the screenshot
// checker reads its pixels there. The panels span the screen's width at any aspect.
inline constexpr float topPanelBottom = 220;   // the top panel: the wave counter, countdown, boss bar
inline constexpr float bottomPanelTop = 1812;  // the bottom strip: level, experience, title
inline constexpr platform::Vector2 waveTextCentre{540, 68};
inline constexpr platform::Vector2 waveTextSize{700, 80};
inline constexpr platform::Vector2 castleBarCentre{555, 1650};
inline constexpr platform::Vector2 castleBarSize{480, 52};
inline constexpr platform::Vector2 expBarCentre{560, 1888};
inline constexpr platform::Vector2 expBarSize{520, 36};
inline constexpr platform::Vector2 pauseButtonCentre{62, 62};  // top left, on the top panel
inline constexpr float pauseButtonSize = 96;
inline constexpr platform::Vector2 goldLabelCentre{960, 62};  // top right, on the top panel

}  // namespace battle_hud

}  // namespace wardkeep
