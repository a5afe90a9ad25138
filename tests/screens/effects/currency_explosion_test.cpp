#include "screens/effects/currency_explosion.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace {

class CurrencyExplosionTest : public wktest::WorldTest {
 protected:
  // A fountain object holding `n` coins, each a coin object with its picture as first child.
  CurrencyExplosion* Fountain(int n, bool active = true) {
    platform::GameObject* root = platform::GameObject::Create("Fountain");
    root->SetActive(active);
    for (int i = 0; i < n; ++i) {
      platform::GameObject* coin = platform::GameObject::Create("Coin", root->transform());
      platform::GameObject* picture = platform::GameObject::Create("Sprite", coin->transform());
      picture->AddComponent<platform::SpriteRenderer>();
    }
    auto* f = root->AddComponent<CurrencyExplosion>();
    return f;
  }
};

// Every coin gets its own numbers in range and a direction of unit length in the plane.
TEST_F(CurrencyExplosionTest, EachCoinDrawsItsFlightOnTheFirstEnable) {
  CurrencyExplosion* f = Fountain(0, false);
  for (int i = 0; i < 12; ++i) {
    platform::GameObject* coin = platform::GameObject::Create("Coin", f->transform());
    platform::GameObject::Create("Sprite", coin->transform())->AddComponent<platform::SpriteRenderer>();
  }
  EXPECT_TRUE(f->coins.empty());
  f->gameObject()->SetActive(true);
  ASSERT_EQ(f->coins.size(), 12u);
  for (const CurrencyExplosion::Coin& c : f->coins) {
    EXPECT_GE(c.animationLengthSeconds, 1);
    EXPECT_LE(c.animationLengthSeconds, 2);
    EXPECT_GE(c.distanceToFly, 1);
    EXPECT_LE(c.distanceToFly, 2);
    EXPECT_GE(c.height, 2);
    EXPECT_LE(c.height, 3);
    EXPECT_NEAR(c.direction.magnitude(), 1, 1e-4f);
    EXPECT_EQ(c.spriteTf, c.coinTf->GetChild(0));
  }
}

// The picture is in front only while it is up in the air; with an arc that comes back down it ends
// behind, at the coin's full distance.
TEST_F(CurrencyExplosionTest, PicturesDrawInFrontOnlyWhileHigherThanTheThreshold) {
  CurrencyExplosion* f = Fountain(0, false);
  platform::GameObject* coin = platform::GameObject::Create("Coin", f->transform());
  platform::GameObject::Create("Sprite", coin->transform())->AddComponent<platform::SpriteRenderer>();
  f->upwardsLaunchCurve = platform::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
  f->gameObject()->SetActive(true);
  const CurrencyExplosion::Coin c = f->coins.at(0);
  EXPECT_EQ(c.spriteRend->sortingOrder, 0);  // on the ground at the start

  bool sawFront = false;
  for (int frame = 0; frame < 250; ++frame) {
    world.StepFrame();
    const float h = c.spriteTf->localPosition().y;
    EXPECT_EQ(c.spriteRend->sortingOrder, h > CurrencyExplosion::kFrontHeight ? 1 : 0) << "height " << h;
    sawFront |= c.spriteRend->sortingOrder == 1;
  }
  EXPECT_TRUE(sawFront);
  EXPECT_EQ(c.spriteRend->sortingOrder, 0);
  EXPECT_NEAR(c.coinTf->localPosition().magnitude(), c.distanceToFly, 1e-4f);
  EXPECT_EQ(f->RoutineCount(), 0);  // done once the longest flight is over
}

// Explode throws the coins again from the centre.
TEST_F(CurrencyExplosionTest, ExplodeStartsOver) {
  CurrencyExplosion* f = Fountain(3);
  world.Step(0.5);
  ASSERT_GT(f->coins[0].coinTf->localPosition().magnitude(), 0.1f);
  f->Explode();
  for (const auto& c : f->coins) EXPECT_EQ(c.coinTf->localPosition().magnitude(), 0);
  EXPECT_EQ(f->RoutineCount(), 1);
}

// An Explode() while inactive is kept for the next enable, before the first enable as after it; a
// plain re-enable does not throw again.
TEST_F(CurrencyExplosionTest, ExplodeWhileInactiveThrowsWhenTheFountainIsEnabled) {
  CurrencyExplosion* f = Fountain(3, false);
  platform::GameObject* go = f->gameObject();
  const auto flownAfterHalfASecond = [&] {
    world.Step(0.5);
    for (const auto& c : f->coins)
      if (c.coinTf->localPosition().magnitude() < 0.1f) return false;
    return true;
  };

  f->Explode();
  EXPECT_EQ(f->RoutineCount(), 0);
  go->SetActive(true);
  EXPECT_EQ(f->RoutineCount(), 1);
  EXPECT_TRUE(flownAfterHalfASecond());
  world.Step(2);
  EXPECT_EQ(f->RoutineCount(), 0);

  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(f->RoutineCount(), 0);

  go->SetActive(false);
  f->Explode();
  for (const auto& c : f->coins) EXPECT_EQ(c.coinTf->localPosition().magnitude(), 0);
  go->SetActive(true);
  EXPECT_EQ(f->RoutineCount(), 1);
  EXPECT_TRUE(flownAfterHalfASecond());
}

}  // namespace
