// The "GameScene" builder over the shipped content's battlefield: the HUD the battle fills in, the
// spawn set the screen's shape picks, and a layout that holds at every window shape.
#include "app/game_scene.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/persistent_managers.h"
#include "battle/enemy_manager.h"
#include "battle/game_manager.h"
#include "battle/player_castle.h"
#include "battle/wave_manager.h"
#include "content/battlefield_data.h"
#include "content/content_database.h"
#include "content/tower_skill_card_data.h"
#include "content/world_data_scriptable.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/level_manager.h"
#include "progression/player_data.h"
#include "screens/end_game_canvas.h"
#include "screens/menu/battle_tab.h"
#include "screens/menu/world_ui_updater.h"
#include "screens/menu_scene.h"
#include "skills/revive_canvas.h"
#include "skills/skills_manager.h"
#include "support/test_world.h"
#include "toolkit/time_manager.h"
#include "towers/tower.h"

namespace {

using platform::Rect;
using platform::Screen;

// Wraps one battle scene per test. The body calls Build itself, so a test can first choose the
// screen size, game mode or hunt that the battle should start with. Until then the scene member is
// empty and its pointers must not be used.
class GameSceneTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    // The managers have to exist before LevelManager::Instance is read on the next line. If the
    // assert fails, GoogleTest skips the test body, so tests can use levels without checking it.
    wardkeep::CreatePersistentManagers();
    levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
  }
  // The screen size is global and outlives a test, so a size left behind here would change the
  // layout in whichever test runs next.
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // Expected values come from the same battlefield data that Build passes to the builder, so
  // retuning the content does not break the tests.
  const BattlefieldData& Field() { return ContentDatabase::Instance().battlefield; }
  // Overwrites the previous scene's pointers. Tests that load the scene more than once call this
  // from the registered builder, so scene then refers to the newest battle.
  void Build() { scene = wardkeep::BuildGameScene(Field()); }

  // Returns null when no object has this name. The cast is unchecked, so pass only names of UI
  // objects, whose transform is a RectTransform.
  platform::RectTransform* RectOf(const char* name) {
    platform::GameObject* go = platform::SceneManager::Find(name);
    return go ? static_cast<platform::RectTransform*>(go->transform()) : nullptr;
  }
  // A missing object or a missing Text gives a marker instead of a crash: TextOf("LevelText")
  // would return "<no LevelText>", and the failed comparison then says what was absent.
  std::string TextOf(const char* name) {
    platform::GameObject* go = platform::SceneManager::Find(name);
    auto* text = go ? go->GetComponent<platform::Text>() : nullptr;
    return text ? text->text : "<no " + std::string(name) + ">";
  }

  LevelManager* levels = nullptr;
  wardkeep::GameSceneObjects scene;
};

TEST_F(GameSceneTest, AfterAFewFramesTheHudShowsTheWaveTheCountdownTheCastleAndTheExperience) {
  Build();
  world.StepFrames(5);
  ASSERT_NE(scene.waveText, nullptr);
  const int waves = scene.waveManager->AmountOfWaves();
  ASSERT_GE(waves, 2);
  EXPECT_EQ(scene.waveText->text, "Wave 1/" + std::to_string(waves));
  // regex_match must match the whole text, so "1:05" or "01:05 left" would fail. Only the form is
  // checked, because the time left depends on the frames already run.
  EXPECT_TRUE(std::regex_match(scene.waveTimerText->text, std::regex(R"(\d\d:\d\d)"))) << scene.waveTimerText->text;
  // The cast drops any fraction, so a health of 250.5 is expected as "250/250". Both halves are
  // equal because nothing has hurt the castle yet.
  const int health = static_cast<int>(Field().castle.health);
  EXPECT_EQ(scene.castleHealthText->text, std::to_string(health) + "/" + std::to_string(health));
  EXPECT_EQ(scene.expBarText->text, "XP: 0/5");
  EXPECT_EQ(TextOf("LevelText"), "Lv. 1");
  EXPECT_EQ(TextOf("NextLevelText"), "2");
  EXPECT_EQ(TextOf("BattleText"), "Battle 1-1");
  // A world battle shows the wave texts, not the boss bar.
  EXPECT_TRUE(scene.waveText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(platform::SceneManager::Find("BossHealthBar"));
}

TEST_F(GameSceneTest, AHuntShowsTheBossBarWithTheBossNameInsteadOfTheWaveTexts) {
  const WorldDataScriptable* first = levels->worlds.at(0);
  ASSERT_FALSE(first->hunts.empty());
  // Mode and hunt are set before Build. The builder receives only the battlefield, so the choice
  // of hunt reaches the battle through LevelManager.
  levels->SetGameMode(LevelManager::GameMode::Hunt);
  levels->SetSelectedHunt(first->hunts[0]);
  Build();
  world.StepFrames(5);
  EXPECT_FALSE(scene.waveText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(scene.waveTimerText->gameObject()->activeInHierarchy());
  ASSERT_NE(platform::SceneManager::Find("BossHealthBar"), nullptr);
  EXPECT_EQ(TextOf("BossName"), first->hunts[0].bossName);
  EXPECT_FALSE(platform::SceneManager::Find("BattleText")) << "the title is shown outside hunts only";
}

TEST_F(GameSceneTest, ATallScreenSpawnsFromTheFirstSpawnSet) {
  // The size must be in place before Build, since the screen's shape decides which spawn set is
  // used.
  Screen::SetSize(1080, 2400);  // aspect 0.45
  Build();
  world.StepFrame();
  platform::Transform* set = scene.enemyManager->spawnsParent;
  ASSERT_NE(set, nullptr);
  const auto& points = Field().spawnSets[0].points;
  // This has to be an assert: the loop below indexes points by child number and would run past the
  // end if there were more children than points.
  ASSERT_EQ(set->childCount(), static_cast<int>(points.size()));
  for (int i = 0; i < set->childCount(); ++i) {
    // Children are compared index by index, so they must also keep the order of the data. The
    // tolerance absorbs float rounding.
    EXPECT_NEAR(set->GetChild(i)->position().x, points[i].x, 1e-4) << i;
    EXPECT_NEAR(set->GetChild(i)->position().y, points[i].y, 1e-4) << i;
  }
}

// Screen rectangles overlap (edges touching do not count).
bool Overlap(const Rect& a, const Rect& b) {
  // The spans must cross on both axes. With x spans 0..10 and 10..20 the test 10 < 10 is false, so
  // neighbours that share an edge pass.
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_F(GameSceneTest, AtEveryScreenShapeTheHudStaysOnScreenWithoutOverlapsAndTheCastleBarSitsOnTheCastle) {
  // Built once and then resized, so the layout has to follow a size change while the scene is
  // running, not just fit the size it was built at.
  Build();
  struct Shape {
    int w, h;
  };
  // Width over height is 0.45, 0.45, 0.5625 and 0.75. The first two share a shape but not a
  // resolution, which catches sizes that fail to scale.
  const Shape shapes[] = {{450, 1000}, {1080, 2400}, {1080, 1920}, {1536, 2048}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    Screen::SetSize(shape.w, shape.h);
    // The layout gets a frame to follow the new size before any rectangle is read.
    world.StepFrame();
    const Rect screen(0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h));
    // Neighbours on one line must not cover each other.
    const char* bottomRow[] = {"LevelText", "XpIcon", "ExpBar", "NextLevelText"};
    for (const char* name : bottomRow) {
      // Stops the test at a missing name, so the later lookups of this row can be dereferenced.
      ASSERT_NE(RectOf(name), nullptr) << name;
      Rect r = RectOf(name)->WorldRect();
      EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= screen.width && r.yMin() >= 0 && r.yMax() <= screen.height) << name;
    }
    // Compares the pairs 0-1, 1-2 and 2-3. The 4 is the length of bottomRow and must change with
    // it.
    for (int i = 0; i + 1 < 4; ++i) {
      if (i == 1) continue;  // the icon sits on the bar's end by design
      EXPECT_FALSE(Overlap(RectOf(bottomRow[i])->WorldRect(), RectOf(bottomRow[i + 1])->WorldRect()))
          << bottomRow[i] << " / " << bottomRow[i + 1];
    }
    EXPECT_FALSE(Overlap(RectOf("LevelText")->WorldRect(), RectOf("XpIcon")->WorldRect()));
    // The panels span the screen's width.
    for (const char* panel : {"TopPanel", "BottomPanel"}) {
      Rect r = RectOf(panel)->WorldRect();
      // A panel may stick out past the screen's sides but may not fall short of them, hence the
      // inequalities.
      EXPECT_LE(r.xMin(), 0) << panel;
      EXPECT_GE(r.xMax(), screen.width) << panel;
    }
    // The castle's bar lies on the castle's picture (the size level the castle builds: index 1).
    const CastleSizeLevelData& size = Field().castle.sizeLevels.at(1);
    // The castle's corners are worked out in world units, as centre plus or minus half the sprite
    // size, then turned into screen pixels, the unit of the HUD rectangles.
    const platform::Vector2 centre = Field().castle.position + size.spriteOffset;
    const platform::Vector3 lo =
        scene.camera->WorldToScreenPoint({centre.x - size.spriteSize.x / 2, centre.y - size.spriteSize.y / 2, 0});
    const platform::Vector3 hi =
        scene.camera->WorldToScreenPoint({centre.x + size.spriteSize.x / 2, centre.y + size.spriteSize.y / 2, 0});
    Rect bar = RectOf("CastleHealthBar")->WorldRect();
    Rect heart = RectOf("Heart")->WorldRect();
    // The heart is tested against the left edge and the bar against the right, so the two together
    // must fit within the castle's width.
    EXPECT_GE(heart.xMin(), lo.x);
    EXPECT_LE(bar.xMax(), hi.x);
    EXPECT_GE(bar.yMin(), lo.y);
    EXPECT_LE(bar.yMax(), hi.y);
    // ... and between the top panel and the bottom strip.
    EXPECT_LT(bar.yMax(), RectOf("TopPanel")->WorldRect().yMin());
    EXPECT_GT(bar.yMin(), RectOf("BottomPanel")->WorldRect().yMax());
  }
}

TEST_F(GameSceneTest, TheBackgroundPictureCoversTheCameraViewAtEveryScreenShape) {
  Build();
  auto* background = platform::SceneManager::Find("Background")->GetComponent<platform::SpriteRenderer>();
  background->sprite = platform::Sprite::White();  // a 1 x 1 unit picture: the fit must scale it up
  for (auto [w, h] : {std::pair{450, 1000}, {1536, 2048}, {1080, 1920}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::SetSize(w, h);
    world.StepFrame();
    const Rect drawn = background->bounds();
    // orthographicSize is half the view's height. At 450x1000 the aspect is 0.45, so a size of 10
    // would give a half width of 4.5.
    const float halfHeight = scene.camera->orthographicSize, halfWidth = halfHeight * scene.camera->aspect();
    const platform::Vector3 c = scene.camera->transform()->position();
    EXPECT_LE(drawn.xMin(), c.x - halfWidth);
    EXPECT_GE(drawn.xMax(), c.x + halfWidth);
    EXPECT_LE(drawn.yMin(), c.y - halfHeight);
    EXPECT_GE(drawn.yMax(), c.y + halfHeight);
  }
}

}  // namespace

namespace {

// A fall ends on the end screen: its defeat header names the battle, and Continue starts the
// next battle in a fresh scene.
// The loop a player goes round: a battle, its end screen, the menu, the next battle.
TEST_F(GameSceneTest, TheEndScreenLeadsToTheMenuFromWhichTheNextBattleStarts) {
  int builds = 0;
  // Scene builders outlive the test: put the game's own back however the test ends.
  struct Restore {
    // Runs even when an assert leaves the test early. The builder registered below captures this
    // and builds, which are gone after the test, so it must not stay registered.
    ~Restore() { wardkeep::RegisterGameScene(); }
  } restore;
  platform::SceneManager::RegisterScene(wardkeep::kGameSceneName, [this, &builds](platform::Scene&) {
    ++builds;
    Build();
  });
  wardkeep::RegisterMenuScene();
  platform::SceneManager::LoadScene(wardkeep::kGameSceneName);
  world.StepFrames(2);
  const int lives = PlayerData::Instance()->Lives();
  scene.playerCastle->TakeDamage(1e9f);
  world.Step(0.3);  // the revive screen's intro, then the player declines twice
  auto* revive = platform::SceneManager::FindObjectOfType<ReviveCanvas>();
  ASSERT_NE(revive, nullptr);
  revive->OnCancelButtonClick();
  revive->OnCancelButtonClick();
  world.StepFrames(3);
  auto* end = platform::SceneManager::FindObjectOfType<EndGameCanvas>();
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->shown);
  EXPECT_TRUE(end->topDefeat->activeSelf());
  EXPECT_FALSE(end->topVictory->activeSelf());
  EXPECT_EQ(end->infoTextDefeat->text, "Battle 1-1");
  EXPECT_EQ(PlayerData::Instance()->Lives(), lives - 1);

  world.Step(5);  // the show routine, on real time
  ASSERT_TRUE(end->menuBtn->gameObject()->activeInHierarchy());
  end->menuBtn->Press();
  // The scene change is delayed: the battle is still active 0.1 s after the press, and the menu
  // has replaced it by 0.3 s.
  world.Step(0.1);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), wardkeep::kGameSceneName);
  world.Step(0.2);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), wardkeep::kMenuSceneName);
  // The end screen went away with its scene, so end must not be used from here on.
  EXPECT_EQ(platform::SceneManager::FindObjectOfType<EndGameCanvas>(), nullptr);
  world.StepFrame();  // the battle page starts
  auto* tab = platform::SceneManager::FindObjectOfType<BattleTab>();
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(tab->selectedLevelUI->level, nullptr);
  // rfind with position 0 tries only the start of the text, so it returns 0 exactly when the text
  // begins with the prefix.
  EXPECT_EQ(tab->selectedLevelUI->level->text.rfind("Battle: (1/", 0), 0u)
      << tab->selectedLevelUI->level->text << ": lost, so the same battle is next";

  tab->battleButton->Press();
  world.Step(0.4);
  // The first build came from LoadScene and the second from the battle button, which shows that
  // the battle was built anew. The scene checks below read that second battle.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), wardkeep::kGameSceneName);
  EXPECT_FALSE(scene.playerCastle->dead);
  EXPECT_FALSE(scene.gameManager->gameOver);
  EXPECT_EQ(PlayerData::Instance()->Lives(), lives - 1);  // starting takes no life
}

TEST_F(GameSceneTest, TheBotDeclinesTheReviveEvenWhenAHealLiftedTheFallenCastleAboveNothing) {
  struct Restore {
    // Autoplay is global, so leaving it on would let the bot play in later tests.
    ~Restore() {
      wardkeep::SetAutoplay(false);
      wardkeep::RegisterGameScene();
    }
  } restore;
  wardkeep::SetAutoplay(true);
  platform::SceneManager::RegisterScene(wardkeep::kGameSceneName, [this](platform::Scene&) { Build(); });
  platform::SceneManager::LoadScene(wardkeep::kGameSceneName);
  world.StepFrames(2);
  scene.playerCastle->TakeDamage(1e9f);
  // A regeneration tick due in the frame of the fall heals the castle under the revive screen.
  scene.playerCastle->Heal(7.5f, false);
  // Confirms the case under test: the castle has fallen yet its health is above zero, so health
  // alone does not tell that it is down.
  ASSERT_GT(scene.playerCastle->health, 0);
  world.Step(3);
  EXPECT_TRUE(scene.playerCastle->dead) << "the revive screen was left waiting";
  EXPECT_FALSE(com::Velmo::Tools::TimeManager::HasReasonForPause("Revive"));
}

TEST_F(GameSceneTest, ShotsMeetOnlyEnemiesTowersMeetNothingAndTheTowersTouchAreaStillTakesThePointer) {
  Build();
  using platform::LayerMask;
  using platform::Physics2D;
  const int enemy = LayerMask::NameToLayer("Enemy"), tower = LayerMask::NameToLayer("Tower"),
            projectile = LayerMask::NameToLayer("Projectile"), castle = LayerMask::NameToLayer("Castle");
  // Goes through the whole row of both layers. Projectiles must ignore even each other, with the
  // enemy layer as the one exception; towers have none.
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(projectile, layer), layer != enemy);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(tower, layer));
  }
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(enemy, enemy));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(enemy, castle)) << "enemies attack the walls";

  // The builder makes real towers; its touch area answers the pointer despite the matrix.
  const auto& cards = ContentDatabase::Instance().towerCards;
  ASSERT_FALSE(cards.empty());
  wardkeep::BuildStartingTowers(scene, {{cards[0], 0}});
  world.StepFrame();
  ASSERT_EQ(scene.playerCastle->towers.size(), 1u);
  Tower* built = scene.playerCastle->towers[0];
  EXPECT_EQ(built->gameObject()->layer, tower);
  auto* touch = built->GetComponent<platform::Collider2D>();
  ASSERT_NE(touch, nullptr);
  // Takes the pointer's route: the touch area's centre becomes a screen point, and the raycast
  // there must return the tower's own object.
  const platform::Vector3 screen = platform::Camera::main()->WorldToScreenPoint(touch->bounds().center);
  EXPECT_EQ(platform::EventSystem::RaycastWorld({screen.x, screen.y}), built->gameObject());
}

TEST_F(GameSceneTest, StartingTowersTakeTheFirstSlotsInOrderLevelUpOnTheFirstFrameAndCountAsDrafted) {
  Build();
  const auto& cards = ContentDatabase::Instance().towerCards;
  ASSERT_GE(cards.size(), 2u);
  ASSERT_GE(scene.playerCastle->MaxTowers(), 2);
  // The cards are given in the reverse of their content order, so slots filled by database order
  // instead of list order would fail the checks below.
  wardkeep::BuildStartingTowers(scene, {{cards[1], 2}, {cards[0], 0}});
  // A reference, not a copy, so the size check at the end sees towers added later.
  const std::vector<Tower*>& towers = scene.playerCastle->towers;
  ASSERT_EQ(towers.size(), 2u);
  EXPECT_EQ(towers[0]->skillData, cards[1]);
  EXPECT_EQ(towers[1]->skillData, cards[0]);
  EXPECT_EQ(towers[0]->transform()->parent(), scene.playerCastle->towerPositions[0]);
  EXPECT_EQ(towers[1]->transform()->parent(), scene.playerCastle->towerPositions[1]);
  // The skill levels count at once, before any frame has run, whereas the tower's own currentLevel
  // is checked only after frames have passed.
  EXPECT_EQ(scene.skillsManager->GetCurrentSkillLevel(*cards[1]), 2);
  EXPECT_EQ(scene.skillsManager->GetCurrentSkillLevel(*cards[0]), 0);
  world.StepFrames(2);
  EXPECT_EQ(towers[0]->currentLevel, 2);
  EXPECT_EQ(towers[1]->currentLevel, 0);

  // More towers than slots: the extra ones are logged and skipped, nothing else changes.
  wktest::LogCapture log;
  std::vector<wardkeep::StartingTower> many;
  // Two slots are already taken, so asking for MaxTowers more always overflows by two: with 5
  // slots, 3 are filled and 2 requests are left over. The modulo reuses cards when there are fewer
  // cards than slots.
  for (int i = 0; i < scene.playerCastle->MaxTowers(); ++i) many.push_back({cards[i % cards.size()], 0});
  wardkeep::BuildStartingTowers(scene, many);
  EXPECT_EQ(static_cast<int>(towers.size()), scene.playerCastle->MaxTowers());
  EXPECT_TRUE(log.AnyErrorContains("No free tower slot"));
}

}  // namespace
