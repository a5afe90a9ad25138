#include "screens/effects/item_drop_particle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "devtools/player.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "support/test_world.h"

namespace {

using platform::Vector3;

class ItemDropParticleTest : public wktest::WorldTest {
 protected:
  ItemDropParticle* Drop(Vector3 at) {
    platform::GameObject* go = platform::GameObject::Create("Item");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({0.5f, 0.5f, 1});
    return go->AddComponent<ItemDropParticle>();
  }
};

// Pops in from nothing to its own size, comes down on the ground line, then flies into the player
// (who moved meanwhile) within the flourish's time and is gone.
TEST_F(ItemDropParticleTest, PopsInLandsThenFliesIntoThePlayerAndGoes) {
  platform::GameObject* hero = platform::GameObject::Create("Player");
  hero->transform()->SetPosition({3, -2, 0});
  hero->AddComponent<Player>();
  ItemDropParticle* item = Drop({0, 2, 0});
  EXPECT_EQ(item->targetSize, Vector3(0.5f, 0.5f, 1));
  EXPECT_EQ(item->transform()->localScale(), Vector3::zero());
  EXPECT_EQ(item->playerTransform, hero->transform());

  // The latest landing: 0.2 s wait + 0.6 s hop and fall; then it rests at least 0.3 s.
  world.Step(0.85);
  EXPECT_EQ(item->transform()->localScale(), Vector3(0.5f, 0.5f, 1));
  EXPECT_NEAR(item->transform()->position().y, item->groundPosY, 1e-4f);
  EXPECT_LE(std::fabs(item->transform()->position().x), 0.6f + 1e-4f);

  hero->transform()->SetPosition({-4, 5, 0});
  platform::Ref<ItemDropParticle> alive = item;
  Vector3 last = item->transform()->position();
  while (alive && platform::Time::time < 2) {
    last = item->transform()->position();
    world.StepFrame();
  }
  EXPECT_FALSE(alive);
  EXPECT_LT(Vector3::Distance(last, {-4, 5, 0}), 1.5f);  // one frame before it reached the player
  EXPECT_LE(platform::Time::time, 0.2f + 0.6f + 0.5f + 0.2f + 0.05f);
}

// With nobody to fly to it still clears itself away.
TEST_F(ItemDropParticleTest, WithoutAPlayerItVanishesWhereItRests) {
  platform::Ref<ItemDropParticle> item = Drop({1, 3, 0});
  EXPECT_EQ(item->playerTransform, nullptr);
  world.Step(1.5);
  EXPECT_FALSE(item);
}

}  // namespace
