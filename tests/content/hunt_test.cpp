/*
 * Checks what a hunt costs and pays as its stars grow, first with stars passed in directly, then
 * with stars read from the preferences store.
 */
#include "content/hunt.h"

#include <gtest/gtest.h>

#include "content/content_fixture.h"
#include "content/level_data_scriptable.h"
#include "platform/storage/prefs.h"
#include "progression/level_manager.h"

namespace {

TEST(HuntFees, FeesAndRewardsByStars) {
  struct Case {
    int fee;
    int gemsReward;
    int stars;
    int actualFee;
    int gems;
    int alternative;
  };
  // From three stars the fee doubles, so 2 becomes 4. Gems grow by 25 a star up to 50. The
  // alternative price is 50 per admission (3 gives 150) until three stars, then the gems reward
  // plus 50.
  const Case cases[] = {
      {1, 50, 0, 1, 50, 50},   {1, 50, 1, 1, 75, 50}, {1, 50, 2, 1, 100, 50},
      {1, 50, 3, 2, 100, 100}, {2, 0, 5, 4, 50, 50},  {3, 10, -1, 3, 10, 150},
  };
  for (const Case& c : cases) {
    Hunt hunt;
    hunt.bossAdmissionFee = c.fee;
    hunt.gemsReward = c.gemsReward;
    EXPECT_EQ(hunt.ActualBossAdmissionFee(c.stars), c.actualFee) << "stars " << c.stars;
    EXPECT_EQ(hunt.GetActualGemsReward(c.stars), c.gems) << "stars " << c.stars;
    EXPECT_EQ(hunt.AlternativeAdmissionFee(c.stars), c.alternative) << "stars " << c.stars;
  }
}

class HuntTest : public wktest::ContentTest {};

TEST_F(HuntTest, StarsComeFromTheStoreUnderTheHuntsLevelId) {
  WorldDataScriptable& world = AddWorld(1, 2);
  StartLevelManager();
  const Hunt& hunt = world.hunts[0];
  EXPECT_EQ(hunt.ActualBossAdmissionFee(), 1);
  platform::Prefs::SetInt("HuntStarsCompleted_" + hunt.huntLevelData->levelID.ToString(), 3);
  EXPECT_EQ(hunt.StarsCompleted(), 3);
  // The fee was already read once as 1, so getting 2 here shows that the stars are not kept from
  // that first call.
  EXPECT_EQ(hunt.ActualBossAdmissionFee(), 2);
  EXPECT_EQ(hunt.AlternativeAdmissionFee(), hunt.gemsReward + 50);
  EXPECT_TRUE(hunt.Unlocked());
  // No wallet in the scene: nothing can be paid, so the hunt cannot start.
  EXPECT_FALSE(hunt.CanStart());
}

}  // namespace
