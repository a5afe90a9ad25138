#pragma once
// "GameScene": one battle. The builder lays out the battlefield from the content's BattlefieldData
// (camera, background, castle with its size levels, the three spawn sets), creates the battle's
// managers and wires them as the battle expects, and builds the battle HUD. The level comes from
// LevelManager's selection, so the run-long managers must exist first.
#include "platform/core/math.h"

struct BattlefieldData;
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
  platform::Text* waveText = nullptr;
  platform::Text* waveTimerText = nullptr;
  platform::Text* castleHealthText = nullptr;
  platform::Text* expBarText = nullptr;
  platform::Text* bossHealthText = nullptr;
};

// Builds the battle into the active scene. `field` must outlive the scene.
GameSceneObjects BuildGameScene(const BattlefieldData& field);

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

}  // namespace battle_hud

}  // namespace wardkeep
