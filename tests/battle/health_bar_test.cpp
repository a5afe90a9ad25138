/*
 * Steps a HealthBar through simulated frames and checks the amount and colour of its fill image as
 * health changes. Build puts the bar under an object with Stats, the first frame lets it take up
 * that health, and later steps advance the tween that a new health value starts. Two tests leave
 * out that parent, to hand the Stats over through ForceInitialize or to have none. The fill is
 * created as an object of its own, so it can still be read after the bar is destroyed.
 */
#include "battle/health_bar.h"

#include <gtest/gtest.h>

#include "devtools/stats.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::Color;
using platform::GameObject;

class HealthBarTest : public WorldTest {
 protected:
  // A character carrying Stats with its bar (and the bar's fill) below it.
  void Build(int health, int maxHealth) {
    GameObject* character = GameObject::Create("Character");
    stats = character->AddComponent<Stats>();
    stats->Health = health;
    stats->MaxHealth = maxHealth;
    GameObject* barObject = GameObject::Create("HealthBar", character->transform());
    fill = GameObject::CreateWith<platform::RectTransform>("Fill")->AddComponent<platform::Image>();
    bar = barObject->AddComponent<HealthBar>();
    bar->fill = fill;
  }

  Stats* stats = nullptr;
  HealthBar* bar = nullptr;
  platform::Image* fill = nullptr;
};

TEST_F(HealthBarTest, StartShowsTheStatsOfTheParentWithoutAnimating) {
  Build(50, 200);
  world.StepFrame();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  world.Step(0.5);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  EXPECT_EQ(fill->color(), Color(1, 1, 1, 1));
}

TEST_F(HealthBarTest, AHealthChangeTweensTheFillAndFlashesToRed) {
  Build(100, 100);
  world.StepFrame();
  stats->Health = 40;
  // 0.15 s lies inside the tween, so the fill must be strictly between 0.4 and 1. Another 0.2 s,
  // 0.35 s in all, is past its end.
  world.Step(0.15);
  EXPECT_GT(fill->fillAmount(), 0.4f);
  EXPECT_LT(fill->fillAmount(), 1.0f);
  EXPECT_GT(fill->color().g, 0.0f);  // on its way to red
  world.Step(0.2);
  EXPECT_NEAR(fill->fillAmount(), 0.4f, 1e-5);
  EXPECT_EQ(fill->color(), Color(1, 0, 0, 1));
}

TEST_F(HealthBarTest, AChangeMidwayStartsFromTheLastHealthSeen) {
  Build(100, 100);
  world.StepFrame();
  stats->Health = 40;
  world.Step(0.1);
  ASSERT_GT(fill->fillAmount(), 0.5f);
  // The bar last saw 40 of 100, so the new tween starts from 0.4 although the fill is still drawn
  // above 0.5. One frame later it must therefore be below 0.45.
  stats->Health = 80;
  world.StepFrame();
  EXPECT_LT(fill->fillAmount(), 0.45f);  // 0.4 → 0.8, not from where the fill stood
  world.Step(0.4);
  EXPECT_NEAR(fill->fillAmount(), 0.8f, 1e-5);
}

TEST_F(HealthBarTest, ForceInitializeTakesStatsFromAnywhere) {
  GameObject* loose = GameObject::Create("Loose");
  fill = GameObject::CreateWith<platform::RectTransform>("Fill")->AddComponent<platform::Image>();
  bar = loose->AddComponent<HealthBar>();
  bar->fill = fill;
  Stats* elsewhere = GameObject::Create("Other")->AddComponent<Stats>();
  elsewhere->Health = 30;
  elsewhere->MaxHealth = 60;
  bar->ForceInitialize(elsewhere);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  LogCapture log;
  world.StepFrame();  // Start keeps the forced Stats
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
  elsewhere->Health = 60;
  world.Step(0.4);
  EXPECT_NEAR(fill->fillAmount(), 1.0f, 1e-5);
}

TEST_F(HealthBarTest, WithoutStatsItLogsAndStaysStill) {
  GameObject* loose = GameObject::Create("Loose");
  bar = loose->AddComponent<HealthBar>();
  LogCapture log;
  world.StepFrames(3);
  EXPECT_TRUE(log.AnyErrorContains("Loose", "Stats"));
}

TEST_F(HealthBarTest, DestroyingTheBarCancelsItsAnimation) {
  Build(100, 100);
  world.StepFrame();
  // Health 0 would take the fill down to 0, so a fill that keeps its midway value for another 0.5
  // s shows that the tween ended with the bar.
  stats->Health = 0;
  world.Step(0.1);
  platform::Destroy(bar->gameObject());
  world.StepFrame();  // freed at the end of this frame
  const float midway = fill->fillAmount();
  ASSERT_GT(midway, 0.0f);
  world.Step(0.5);
  EXPECT_FLOAT_EQ(fill->fillAmount(), midway);
}

}  // namespace
}  // namespace wktest
