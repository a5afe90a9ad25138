#include "app/game_scene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "battle/battle_prefabs.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/gold_handler.h"
#include "battle/player_castle.h"
#include "battle/player_experience_handler.h"
#include "battle/wave_manager.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "content/tower_skill_card_data.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/canvas_close_effect.h"
#include "screens/effects/button_clicks.h"
#include "screens/effects/camera_shaker.h"
#include "screens/end_game_prefab.h"
#include "screens/hud/battle_hud_prefab.h"
#include "screens/hud/damage_numbers_manager.h"
#include "screens/hud/wave_announcement.h"
#include "screens/menu_scene.h"
#include "screens/options_panel.h"
#include "screens/palette.h"
#include "screens/ui_build.h"
#include "screens/ui_manager.h"
#include "skills/card_selection_prefab.h"
#include "skills/card_selection_ui.h"
#include "skills/power_prefabs.h"
#include "skills/revive_prefabs.h"
#include "skills/skills_manager.h"
#include "towers/tower.h"
#include "towers/tower_prefab.h"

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

// The look of the HUD. Bars and panels are HUD art tinted here; a picture that cannot be loaded
// (and every picture of a headless run, which draws nothing and must not need the art) is a plain
// white square tinted with the fallback colour, so the HUD stays readable either way.
constexpr Color kPanelColor{0.05f, 0.06f, 0.10f, 0.80f};
constexpr Color kFrameColor{0.08f, 0.07f, 0.10f, 0.95f};
constexpr Color kBossFillColor{0.85f, 0.15f, 0.20f, 1};
constexpr Color kCastleFillColor{0.30f, 0.85f, 0.35f, 1};
constexpr Color kExpFillColor{0.20f, 0.80f, 1.00f, 1};
constexpr Color kTimerColor{1.00f, 0.86f, 0.42f, 1};
constexpr Color kTitleColor = wardkeep::palette::gold;
constexpr Color kFieldColor{0.24f, 0.36f, 0.22f, 1};  // behind the background picture, if it has none

// A HUD picture on `rt`: the art with `artTint`, else the white square in `fallback`.
Image* AddHudImage(RectTransform* rt, const char* art, Color fallback, Color artTint = Color::white()) {
  return AddArtImage(rt, std::string("hud/") + art, fallback, artTint);
}

// A horizontal bar: a frame, a fill inset in it (left to right) and a centred text over both.
struct Bar {
  RectTransform* root = nullptr;
  Image* fill = nullptr;
  Text* text = nullptr;
};

Bar AddBar(RectTransform* root, Color fillColor, float fontSize) {
  Bar bar;
  bar.root = root;
  const Vector2 size = root->sizeDelta();
  AddHudImage(bar.root, "bar_frame", kFrameColor);
  RectTransform* fillRect = AddStretchedRect("Fill", bar.root);
  const float inset = std::max(3.0f, size.y * 0.12f);
  fillRect->SetOffsetMin({inset, inset});
  fillRect->SetOffsetMax({-inset, -inset});
  bar.fill = AddHudImage(fillRect, "bar_fill", fillColor, fillColor);
  bar.fill->type = Image::Type::Filled;
  bar.fill->fillMethod = Image::FillMethod::Horizontal;
  bar.fill->fillOrigin = 0;
  bar.text = AddText(AddStretchedRect("Text", bar.root), "", fontSize, Color::white(), true);
  return bar;
}

// An icon over the bar's left end, mostly outside it so that it hides little of a nearly empty fill.
void AddBarIcon(const Bar& bar, const char* name, const char* art, float size, Color fallback) {
  const float x = -bar.root->sizeDelta().x / 2 - size * 0.2f;
  AddHudImage(AddChildRect(name, bar.root, {x, 0}, {size, size}), art, fallback);
}

// A strip across the whole width (any window shape) at a reference height, y down; its ends reach a
// little past the screen's sides so that a framed picture shows no side frame.
RectTransform* AddBand(const char* name, Transform* parent, float centreY, float height) {
  RectTransform* rt = AddRect(name, parent, {540, centreY}, {60, height});
  const float y = ReferenceAnchor({0, centreY}).y;
  rt->SetAnchors({0, y}, {1, y});
  return rt;
}

// Keeps the battlefield's picture covering the camera's whole view at any window shape, centred
// on the field. The wave scheduler sets the level's picture; without one the field's default
// picture is drawn (loaded only in a window: a headless battle never needs the art).
class BattleBackground : public Behaviour {
 public:
  SpriteRenderer* renderer = nullptr;
  const Camera* camera = nullptr;
  SpriteRef defaultBackground;

  void LateUpdate() override {
    if (!renderer || !camera) return;
    if (!renderer->sprite && !triedDefault_) {
      triedDefault_ = true;
      renderer->sprite = defaultBackground.LoadForDrawing();
    }
    if (!renderer->sprite) return;
    const Vector2 size = renderer->sprite->worldSize();
    if (size.x <= 0 || size.y <= 0) return;
    const float viewHeight = 2 * camera->orthographicSize;
    const float viewWidth = viewHeight * camera->aspect();
    // A little margin so that the camera's shake never shows the edge.
    const float scale = 1.06f * std::max(viewWidth / size.x, viewHeight / size.y);
    transform()->SetLocalScale({scale, scale, 1});
  }

 private:
  bool triedDefault_ = false;
};

// The layer collision matrix of a battle. Enemies never react to one another (else a crowd at the
// walls is n² contacts); shots meet enemies only (a thousand of them in flight would otherwise pair
// with each other and with every trigger of the field); towers take part in no overlap at all:
// their touch area is only for pointer picking, which queries colliders and ignores the matrix.
void SetBattleLayerCollisions() {
  const int enemy = LayerMask::NameToLayer("Enemy");
  const int tower = LayerMask::NameToLayer("Tower");
  const int projectile = LayerMask::NameToLayer("Projectile");
  if (enemy >= 0) Physics2D::IgnoreLayerCollision(enemy, enemy);
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
    if (projectile >= 0 && layer != enemy) Physics2D::IgnoreLayerCollision(projectile, layer);
    if (tower >= 0) Physics2D::IgnoreLayerCollision(tower, layer);
  }
}

// Levels the starting towers up on the battle's first frame: a tower starts at level 0 in its
// Start, which comes before this first Update. Then it switches itself off.
class StartingTowerLevels : public Behaviour {
 public:
  PlayerCastle* castle = nullptr;
  std::vector<StartingTower> towers;

  void Update() override {
    SetEnabled(false);
    if (!castle) return;
    for (const StartingTower& t : towers)
      for (int i = 0; i < t.levelUps; ++i) castle->LevelUpTower(*t.card);
  }
};

bool& AutoplayOfRun() {
  static bool autoplay = false;
  return autoplay;
}

std::vector<StartingTower>& StartingTowersOfRun() {
  static std::vector<StartingTower> towers;
  return towers;
}

}  // namespace

GameSceneObjects BuildGameScene(const BattlefieldData& field) {
  SetBattleLayerCollisions();
  towers::InstallTowerFactory();
  GameSceneObjects s;
  const CastleData& castleData = field.castle;

  // Camera and background.
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({field.cameraPosition.x, field.cameraPosition.y, -10});
  s.camera = cameraObject->AddComponent<Camera>();
  s.camera->orthographicSize = field.cameraSize;
  s.camera->backgroundColor = kFieldColor;
  cameraObject->AddComponent<CameraShaker>();
  GameObject* backgroundObject = GameObject::Create("Background");
  backgroundObject->transform()->SetPosition(At(field.cameraPosition));
  auto* background = backgroundObject->AddComponent<SpriteRenderer>();
  background->sortingOrder = -100;
  auto* fitter = backgroundObject->AddComponent<BattleBackground>();
  fitter->renderer = background;
  fitter->camera = s.camera;
  fitter->defaultBackground = field.defaultBackground;

  // The HUD canvas (places in the 1080 × 1920 reference, y down). The camera shows a fixed
  // height, so the castle's band on the screen is the same at every window shape: the castle's
  // bar sits on its walls and the experience strip below its foundations.
  Canvas* canvas = Canvas::Create("BattleHUD", 10);
  Transform* hud = canvas->transform();

  // Top: the wave counter and countdown (world battles) or the boss bar (hunts) on a dark panel;
  // the wave scheduler shows the ones its mode uses.
  AddHudImage(AddBand("TopPanel", hud, battle_hud::topPanelBottom - 135, 270), "panel", kPanelColor);
  s.waveText = AddText(AddRect("WaveText", hud, battle_hud::waveTextCentre, battle_hud::waveTextSize), "", 60,
                       Color::white(), true);
  s.waveTimerText = AddText(AddRect("WaveTimer", hud, {540, 150}, {400, 70}), "", 52, kTimerColor, true);
  RectTransform* bossBar = AddRect("BossHealthBar", hud, {540, 112}, {860, 160});
  Text* bossName = AddText(AddChildRect("BossName", bossBar, {0, 42}, {860, 60}), "", 46, kTitleColor, true);
  Bar bossHealth = AddBar(AddChildRect("Bar", bossBar, {20, -32}, {780, 58}), kBossFillColor, 36);
  AddBarIcon(bossHealth, "Skull", "skull", 76, {0.92f, 0.90f, 0.86f, 1});
  Image* bossFill = bossHealth.fill;
  s.bossHealthText = bossHealth.text;
  bossHealth.text->gameObject()->name = "BossHealth";

  // The castle's health on its walls.
  Bar castleHealth = AddBar(AddRect("CastleHealthBar", hud, battle_hud::castleBarCentre, battle_hud::castleBarSize),
                            kCastleFillColor, 38);
  AddBarIcon(castleHealth, "Heart", "heart", 72, {0.90f, 0.20f, 0.25f, 1});
  RectTransform* castleBar = castleHealth.root;
  Image* castleFill = castleHealth.fill;
  s.castleHealthText = castleHealth.text;
  castleHealth.text->gameObject()->name = "CastleHealth";

  // Bottom: the battle's level, its experience and the battle's title, below the castle.
  AddHudImage(AddBand("BottomPanel", hud, battle_hud::bottomPanelTop + 64, 128), "panel", kPanelColor);
  Bar exp = AddBar(AddRect("ExpBar", hud, battle_hud::expBarCentre, battle_hud::expBarSize), kExpFillColor, 32);
  AddBarIcon(exp, "XpIcon", "xp", 52, kExpFillColor);
  RectTransform* expBar = exp.root;
  Image* expFill = exp.fill;
  s.expBarText = exp.text;
  exp.text->gameObject()->name = "ExpText";
  Text* levelText = AddText(AddRect("LevelText", hud, {100, 1866}, {160, 70}), "", 42, Color::white(), true);
  Text* nextLevelText = AddText(AddRect("NextLevelText", hud, {985, 1866}, {130, 70}), "", 42, kExpFillColor, true);
  Text* battleText = AddText(AddRect("BattleText", hud, {560, 1846}, {560, 44}), "", 30, kTitleColor, true);
  skills::BuildReviveAnimation(hud);
  skills::BuildOpportunityRV(hud);

  // Presentation helpers other managers call: the wave banner, floating numbers, gold label.
  const BattleHudWidgets widgets = BuildBattleHudWidgets(hud, s.camera);
  DamageNumbersManager* damageNumbers = widgets.damageNumbers;
  WaveAnnouncement* waveAnnouncement = widgets.waveAnnouncement;
  AddOptionsButton(hud, battle_hud::pauseButtonCentre, battle_hud::pauseButtonSize);
  BuildOptionsPanel(true);

  // Managers, created inactive and wired before any of them wakes.
  GameObject* gmObject = Inactive("GameManager");
  s.gameManager = gmObject->AddComponent<GameManager>();
  s.uiManager = gmObject->AddComponent<UIManager>();
  s.uiManager->gameOverScreen = EndGameCanvasPrefab();
  s.uiManager->reviveScreen = skills::RevivePrefab();
  s.uiManager->cardSelectionUI = skills::BuildCardSelectionScreen();

  GameObject* skillsObject = Inactive("SkillsManager");
  s.skillsManager = skillsObject->AddComponent<SkillsManager>();
  skills::BuildHudSkillIcons(hud, *s.skillsManager);
  GameObject* powersObject = Inactive("Powers");
  s.powers = skills::BuildPowers(hud, powersObject, ContentDatabase::Instance());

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
  // Damage smoke rising from the walls: light at half health, thicker below 30 %, dark and
  // glowing below 15 % (the stages add up: all three play at the lowest).
  struct SmokeStage {
    Vector2 at;
    float rate;
    Color color;
  };
  const SmokeStage smokeStages[3] = {{{-1.6f, 0.9f}, 6, {0.75f, 0.75f, 0.78f, 0.7f}},
                                     {{1.4f, 1.0f}, 10, {0.45f, 0.45f, 0.48f, 0.75f}},
                                     {{0.0f, 1.1f}, 14, {0.22f, 0.20f, 0.22f, 0.8f}}};
  for (int i = 0; i < 3; ++i) {
    GameObject* smoke = GameObject::Create("DamageSmoke", castleObject->transform());
    smoke->transform()->SetLocalPosition(At(smokeStages[i].at));
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->sortingOrder = -5;  // over the walls, under the enemies at them
    ps->shape = ParticleSystem::Shape::Cone;
    ps->angle = 12;
    ps->radius = 0.5f;
    ps->startSpeed = {0.6f, 1.1f};
    ps->startLifetime = {1.0f, 1.6f};
    ps->startSize = {0.25f, 0.45f};
    ps->startColor = smokeStages[i].color;
    ps->endColor = {1, 1, 1, 0};
    ps->rateOverTime = smokeStages[i].rate;
    ps->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 2.2f);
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
  if (AutoplayOfRun()) GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>();
  // The circle opens onto the battle.
  Instantiate(CloseEffectPrefab(true));
  // Last: the click sound goes on every button built above.
  GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
  return s;
}

void BuildStartingTowers(const GameSceneObjects& scene, const std::vector<StartingTower>& towers) {
  PlayerCastle* castle = scene.playerCastle;
  if (!castle || towers.empty()) return;
  std::vector<StartingTower> levelUps;
  for (const StartingTower& t : towers) {
    if (!t.card) continue;
    const size_t before = castle->towers.size();
    castle->AddTower(*t.card);  // logs when no slot is free or nothing was built
    if (castle->towers.size() == before) continue;
    if (scene.skillsManager) scene.skillsManager->currentSkills[t.card] = t.levelUps;
    if (t.levelUps > 0) levelUps.push_back(t);
  }
  if (levelUps.empty()) return;
  auto* leveller = GameObject::Create("StartingTowerLevels")->AddComponent<StartingTowerLevels>();
  leveller->castle = castle;
  leveller->towers = std::move(levelUps);
}

void SetStartingTowers(std::vector<StartingTower> towers) { StartingTowersOfRun() = std::move(towers); }

void SetAutoplay(bool autoplay) {
  AutoplayOfRun() = autoplay;
  // The bot also presses the menu's battle button, so that a run goes from battle to battle.
  static EventToken menuHook = 0;
  if (autoplay && menuHook == 0)
    menuHook = SceneManager::sceneLoaded.Subscribe([](Scene& scene, LoadSceneMode) {
      if (AutoplayOfRun() && scene.name() == kMenuSceneName)
        GameObject::Create("AutoplayMenu")->AddComponent<AutoplayMenu>();
    });
}

void RegisterGameScene() {
  SceneManager::RegisterScene(kGameSceneName, [](Scene&) {
    const GameSceneObjects scene = BuildGameScene(ContentDatabase::Instance().battlefield);
    BuildStartingTowers(scene, StartingTowersOfRun());
  });
}

}  // namespace wardkeep
