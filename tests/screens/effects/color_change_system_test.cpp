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
  EXPECT_TRUE(tints->colorChanges.empty());
}

}  // namespace
