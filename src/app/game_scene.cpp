#include "app/game_scene.h"

#include <string>

#include "battle/battle_prefabs.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/gold_handler.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/wave_manager.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/effects/camera_shaker.h"
#include "screens/end_game_canvas.h"
#include "screens/hud/damage_numbers_manager.h"
#include "screens/hud/wave_announcement.h"
#include "screens/ui_manager.h"
#include "skills/revive_animation.h"
#include "skills/revive_canvas.h"
#include "skills/shockwave_power.h"
#include "skills/skills_manager.h"
#include "skills/soldiers_power.h"

namespace wardkeep {
namespace {

using namespace platform;

Vector3 At(Vector2 v) { return {v.x, v.y, 0}; }

// A new object, inactive until the builder has wired everything (Awake and OnEnable then run over
// complete references, in the order the objects are activated).
GameObject* Inactive(const char* name, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->SetActive(false);
  return go;
}

// A rect placed by its centre in the 1080 × 1920 reference (from the top left, y down).
RectTransform* AddRect(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rt = static_cast<RectTransform*>(go->transform());
  const Vector2 anchor{centre.x / 1080.0f, 1.0f - centre.y / 1920.0f};
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta(size);
  return rt;
}

Text* AddText(RectTransform* rt, const std::string& value, float size) {
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = value;
  text->fontSize = size;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return text;
}

Image* AddFill(RectTransform* rt, Color color) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

// The end screen and the revive offer are made from templates when they are needed.
Prefab ScreenPrefab(const char* name, bool endScreen) {
  return Prefab(name, [name, endScreen](Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    if (endScreen)
      go->AddComponent<EndGameCanvas>();
    else
      go->AddComponent<ReviveCanvas>();
    return go;
  });
}

}  // namespace

GameSceneObjects BuildGameScene(const BattlefieldData& field) {
  GameSceneObjects s;
  const CastleData& castleData = field.castle;

  // Camera and background.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({field.cameraPosition.x, field.cameraPosition.y, -10});
  s.camera = cameraObject->AddComponent<Camera>();
  s.camera->orthographicSize = field.cameraSize;
  cameraObject->AddComponent<CameraShaker>();
  GameObject* backgroundObject = GameObject::Create("Background");
  backgroundObject->transform()->SetPosition(At(field.cameraPosition));
  auto* background = backgroundObject->AddComponent<SpriteRenderer>();
  background->sortingOrder = -100;
  if (field.defaultBackground) background->sprite = field.defaultBackground.Load();

  // The HUD canvas.
  Canvas* canvas = Canvas::Create("BattleHUD", 10);
  Transform* hud = canvas->transform();
  s.waveText = AddText(AddRect("WaveText", hud, {540, 90}, {600, 80}), "", 56);
  s.waveTimerText = AddText(AddRect("WaveTimer", hud, {540, 165}, {400, 70}), "", 48);
  RectTransform* bossBar = AddRect("BossHealthBar", hud, {540, 130}, {900, 70});
  Image* bossFill = AddFill(AddRect("Fill", bossBar, {540, 130}, {900, 70}), {0.85f, 0.15f, 0.2f, 1});
  s.bossHealthText = AddText(AddRect("BossHealth", bossBar, {540, 130}, {900, 70}), "", 40);
  Text* bossName = AddText(AddRect("BossName", bossBar, {540, 70}, {900, 60}), "", 44);
  RectTransform* castleBar = AddRect("CastleHealthBar", hud, {540, 1700}, {700, 50});
  Image* castleFill = AddFill(AddRect("Fill", castleBar, {540, 1700}, {700, 50}), {0.3f, 0.85f, 0.35f, 1});
  s.castleHealthText = AddText(AddRect("CastleHealth", castleBar, {540, 1700}, {700, 50}), "", 38);
  RectTransform* expBar = AddRect("ExpBar", hud, {540, 1830}, {1000, 44});
  Image* expFill = AddFill(AddRect("Fill", expBar, {540, 1830}, {1000, 44}), {0.2f, 0.8f, 1, 1});
  s.expBarText = AddText(AddRect("ExpText", expBar, {540, 1830}, {1000, 44}), "", 32);
  Text* levelText = AddText(AddRect("LevelText", hud, {120, 1770}, {220, 60}), "", 40);
  Text* nextLevelText = AddText(AddRect("NextLevelText", hud, {960, 1770}, {220, 60}), "", 40);
  Text* battleText = AddText(AddRect("BattleText", hud, {540, 1770}, {500, 60}), "", 40);
  GameObject* reviveAnimation = GameObject::Create("ReviveAnimation", hud);
  reviveAnimation->AddComponent<ReviveAnimation>();
  reviveAnimation->SetActive(false);

  // Presentation helpers other managers call.
  auto* damageNumbers = GameObject::Create("DamageNumbers")->AddComponent<DamageNumbersManager>();
  auto* waveAnnouncement = GameObject::Create("WaveAnnouncement", hud)->AddComponent<WaveAnnouncement>();

  // Managers, created inactive and wired before any of them wakes.
  GameObject* gmObject = Inactive("GameManager");
  s.gameManager = gmObject->AddComponent<GameManager>();
  s.uiManager = gmObject->AddComponent<UIManager>();
  s.uiManager->gameOverScreen = ScreenPrefab("EndGameCanvas", true);
  s.uiManager->reviveScreen = ScreenPrefab("ReviveCanvas", false);

  GameObject* skillsObject = Inactive("SkillsManager");
  s.skillsManager = skillsObject->AddComponent<SkillsManager>();
  GameObject* powersObject = Inactive("Powers");
  powersObject->AddComponent<ShockwavePower>();
  auto* soldiers = powersObject->AddComponent<SoldiersPower>();
  soldiers->soldiersParent = GameObject::Create("Soldiers", powersObject->transform())->transform();

  // The castle: its walls on the Castle layer, the size levels, the smoke of its damage stages.
  GameObject* castleObject = Inactive("PlayerCastle");
  castleObject->layer = LayerMask::NameToLayer("Castle");
  castleObject->transform()->SetPosition(At(castleData.position));
  auto* walls = castleObject->AddComponent<BoxCollider2D>();
  walls->SetOffset(castleData.colliderOffset);
  walls->SetSize(castleData.colliderSize);
  walls->SetIsTrigger(true);
  s.playerCastle = castleObject->AddComponent<PlayerCastle>();
  PlayerCastle& castle = *s.playerCastle;
  castle.health = castleData.health;
  castle.attackRange = castleData.attackRange;
  castle.castleSizeParent = GameObject::Create("Size", castleObject->transform())->transform();
  for (const CastleSizeLevelData& size : castleData.sizeLevels)
    castle.sizesPrefabs.push_back(battle::CastleSizeLevelPrefab(size));
  for (Vector2 p : castleData.sideSpawns) {
    GameObject* side = GameObject::Create("SideSpawn", castleObject->transform());
    side->transform()->SetLocalPosition(At(p));
    castle.sideSpawns.push_back(side->transform());
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* smoke = GameObject::Create("DamageSmoke", castleObject->transform());
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    castle.damageParticles[i] = ps;
  }
  castle.healthPickupPool.pooledObjectPrefab = battle::PickupPrefab(ExpPickup::Type::Health);
  castle.healthBar = castleBar->gameObject();
  castle.healthBarFill = castleFill;
  castle.healthText = s.castleHealthText;
  castle.skillsManager = s.skillsManager;

  GameObject* handlers = Inactive("BattleRewards");
  s.experienceHandler = handlers->AddComponent<PlayerExperienceHandler>();
  s.experienceHandler->expPickupPool.pooledObjectPrefab = battle::PickupPrefab(ExpPickup::Type::Experience);
  s.experienceHandler->expBar = expBar->gameObject();
  s.experienceHandler->expBarFill = expFill;
  s.experienceHandler->expBarText = s.expBarText;
  s.experienceHandler->levelText = levelText;
  s.experienceHandler->nextLevelText = nextLevelText;
  s.experienceHandler->battleText = battleText;
  s.goldHandler = handlers->AddComponent<GoldHandler>();
  s.goldHandler->goldPickupPool.pooledObjectPrefab = battle::PickupPrefab(ExpPickup::Type::Gold);
  castle.experienceHandler = s.experienceHandler;
  castle.goldHandler = s.goldHandler;

  // The spawner with the three spawn sets (it keeps the one the screen's aspect picks).
  GameObject* spawnerObject = Inactive("EnemyManager");
  s.enemyManager = spawnerObject->AddComponent<EnemyManager>();
  GameObject* spawns = GameObject::Create("Spawns", spawnerObject->transform());
  for (size_t i = 0; i < field.spawnSets.size(); ++i) {
    GameObject* set = GameObject::Create("SpawnSet" + std::to_string(i), spawns->transform());
    for (Vector2 p : field.spawnSets[i].points)
      GameObject::Create("SpawnPoint", set->transform())->transform()->SetPosition(At(p));
  }
  s.enemyManager->spawnsParent = spawns->transform();

  GameObject* wavesObject = Inactive("WaveManager");
  s.waveManager = wavesObject->AddComponent<WaveManager>();
  WaveManager& waves = *s.waveManager;
  waves.waveText = s.waveText;
  waves.waveTimerText = s.waveTimerText;
  waves.bossHealthBar = bossBar->gameObject();
  waves.bossHealthFill = bossFill;
  waves.bossHealthText = s.bossHealthText;
  waves.bossNameText = bossName;
  waves.background = background;
  waves.waveAnnouncement = waveAnnouncement;

  GameManager& gm = *s.gameManager;
  gm.playerCastle = s.playerCastle;
  gm.enemyManager = s.enemyManager;
  gm.damageNumbersManager = damageNumbers;
  gm.uiManager = s.uiManager;
  gm.waveManager = s.waveManager;

  // Wake order: the controller first (it names the battle and sends "Started"), then the castle
  // and its handlers, the spawner (pools and spawn set), and last the scheduler, whose start begins
  // wave 0.
  for (GameObject* go : {gmObject, skillsObject, powersObject, castleObject, handlers, spawnerObject, wavesObject})
    go->SetActive(true);
  return s;
}

void RegisterGameScene() {
  SceneManager::RegisterScene(kGameSceneName, [](Scene&) { BuildGameScene(ContentDatabase::Instance().battlefield); });
}

}  // namespace wardkeep
