#include "screens/effects/color_change_system.h"

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace {

using platform::Color;
using platform::Material;

class ColorChangeSystemTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    platform::GameObject* go = platform::GameObject::Create("Body");
    sprite = go->AddComponent<platform::SpriteRenderer>();
    tints = go->AddComponent<ColorChangeSystem>();
  }
  platform::SpriteRenderer* sprite = nullptr;
  ColorChangeSystem* tints = nullptr;
};

// The lowest number wins whatever the order of adding; solid entries fill, others tint; removing
// an id removes all its entries; with none left the sprite is plain white again.
TEST_F(ColorChangeSystemTest, LowestPriorityShowsUntilRemoved) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  tints->AddColorChange("Freeze", blue, 5, false);
  tints->AddColorChange("hit", red, 0, true);
  EXPECT_EQ(sprite->color, red);
  EXPECT_EQ(sprite->material, Material::SolidColor);

  tints->AddColorChange("hit", red, 0, true);
  tints->RemoveColorChange("hit");
  EXPECT_EQ(sprite->color, blue);
  EXPECT_EQ(sprite->material, Material::Default);

  tints->RemoveAllColorChanges();
  EXPECT_EQ(sprite->color, Color::white());
  EXPECT_EQ(sprite->material, Material::Default);
  EXPECT_TRUE(tints->colorChanges.empty());
}

// Entries of one priority keep their order of adding; the list stays sorted whatever the order of
// the calls; removing one id leaves the others' entries alone.
TEST_F(ColorChangeSystemTest, KeepsAscendingPriorityAndRemovesOnlyTheGivenId) {
  const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1};
  tints->AddColorChange("burn", a, 3, false);
  tints->AddColorChange("freeze", b, 1, true);
  tints->AddColorChange("poison", c, 3, false);
  tints->AddColorChange("stun", d, 2, false);
  std::vector<std::string> order;
  for (const auto& e : tints->colorChanges) order.push_back(e.id);
  EXPECT_EQ(order, (std::vector<std::string>{"freeze", "stun", "burn", "poison"}));
  EXPECT_EQ(sprite->color, b);
  EXPECT_EQ(sprite->material, Material::SolidColor);

  tints->RemoveColorChange("freeze");
  EXPECT_EQ(sprite->color, d);
  EXPECT_EQ(sprite->material, Material::Default);
  tints->RemoveColorChange("unknown");
  EXPECT_EQ(tints->colorChanges.size(), 3u);
  tints->RemoveColorChange("stun");
  EXPECT_EQ(sprite->color, a);
}

}  // namespace
