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

}  // namespace wardkeep
