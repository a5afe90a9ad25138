/*
 * Plays the merge animation for three parts and one result, moving world time around
 * kCompleteAfter by hand. Show activates the object and fills its texts at once, while the attack
 * object starts at scale 0 and has grown to 1 by completion. A tap closes the screen only once
 * animationCompleted is set. The replay test reuses one object, since a finished run leaves its
 * tiles moved and hidden.
 */
#include "screens/chest/gear_merge_anim.h"

#include <gtest/gtest.h>

#include "content/item_data.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/chest/gear_item_element.h"
#include "support/test_world.h"

namespace {

class GearMergeAnimTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    platform::Screen::SetSize(1080, 1920);
    anim = wardkeep::CreateGearMergeAnim();
    for (int i = 0; i < 3; ++i) {
      parts[i].itemName = "Sword " + std::to_string(i);
      parts[i].rarity = 0;
    }
    result.itemName = "Great Sword";
    // Differs from the parts' rarity 0, so the tile's background colour shows that the result's
    // own rarity was used.
    result.rarity = 2;
    result.damage = 12;
    result.health = 30;
  }
  // The middle of the 1080 x 1920 screen set in SetUp; change both together.
  void Tap() { world.Tap({540, 960}); }
  static platform::Vector2 Place(GearItemElement* tile) {
    return static_cast<platform::RectTransform*>(tile->transform())->anchoredPosition();
  }

  GearMergeAnim* anim = nullptr;
  ItemData parts[3];
  ItemData result;
};

TEST_F(GearMergeAnimTest, ShowFillsTheTilesAndCompletesAfterItsLength) {
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->gameObject()->activeSelf());
  anim->Show(parts[0], parts[1], parts[2], result);
  EXPECT_TRUE(anim->gameObject()->activeSelf());
  EXPECT_EQ(anim->newItemTitleTXT->text, "Great Sword");
  EXPECT_EQ(anim->attackTXT->text, "12");
  EXPECT_EQ(anim->healthTXT->text, "30");
  EXPECT_FLOAT_EQ(anim->resultItem->background->color().r, GearItemElement::DefaultRarities()[2].r);
  EXPECT_FLOAT_EQ(anim->attackObj->transform()->localScale().x, 0);

  // Taps before the end do nothing.
  Tap();
  world.Step(GearMergeAnim::kCompleteAfter - 0.2);
  EXPECT_FALSE(anim->animationCompleted);
  Tap();
  EXPECT_TRUE(anim->gameObject()->activeSelf());
  // Both steps add up to kCompleteAfter - 0.2 + 0.3, which is 0.1 s past the end.
  world.Step(0.3);
  ASSERT_TRUE(anim->animationCompleted);
  EXPECT_TRUE(anim->tapToContinueTXT->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(anim->attackObj->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(anim->resultItem->transform()->localScale().x, 1);
  Tap();
  EXPECT_FALSE(anim->gameObject()->activeSelf());
}

TEST_F(GearMergeAnimTest, AReplayPutsTheThreeTilesBackHome) {
  // Read before the first Show, because the run itself moves the tiles.
  const platform::Vector2 home[3] = {Place(anim->item1), Place(anim->item2), Place(anim->item3)};
  anim->Show(parts[0], parts[1], parts[2], result);
  world.Step(GearMergeAnim::kCompleteAfter + 0.1);
  // Merged into the middle and gone.
  EXPECT_FALSE(anim->item1->gameObject()->activeSelf());
  EXPECT_NEAR(Place(anim->item3).x, 0, 1e-3);
  Tap();
  anim->Show(parts[0], parts[1], parts[2], result);
  GearItemElement* tiles[3] = {anim->item1, anim->item2, anim->item3};
  // Checked without stepping time, so Show itself must restore the tiles.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(tiles[i]->gameObject()->activeSelf());
    EXPECT_NEAR(Place(tiles[i]).x, home[i].x, 1e-3);
    EXPECT_NEAR(Place(tiles[i]).y, home[i].y, 1e-3);
  }
  // A flag left over from the first run would let an early tap close the replay.
  EXPECT_FALSE(anim->animationCompleted);
}

}  // namespace
