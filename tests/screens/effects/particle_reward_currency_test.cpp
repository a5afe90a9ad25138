/*
 * Checks how a reward amount becomes flying currency icons and how those icons travel, land and
 * sound. The fixture builds the reward display on a canvas; a test calls InitializeReward, then
 * steps frames while the icons, which are children of the display, move to their target and
 * destroy themselves. Arrival sounds are read from the shared audio recorder, so the tests that
 * count them clear it before the flight.
 */
#include "screens/effects/particle_reward_currency.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/effects/currency_particle.h"
#include "support/test_world.h"

namespace {

using platform::Vector3;

// The cases pin integer division by size of amount: from 1000 by 10 (2345 gives 234), from 100 by
// 5 (999 gives 199), from 10 by 2 (99 gives 49), and below that one icon per unit. So the count
// drops at a border: 999 flies 199 icons, 1000 only 100. Zero and negative amounts give none.
TEST(ParticleRewardCurrencyCount, IconsPerAmount) {
  struct Case {
    int amount, icons;
  };
  for (const Case& c : {Case{1000, 100}, Case{2345, 234}, Case{999, 199}, Case{100, 20}, Case{99, 49}, Case{10, 5},
                        Case{9, 9}, Case{1, 1}, Case{0, 0}, Case{-50, 0}}) {
    EXPECT_EQ(ParticleRewardCurrency::IconCount(c.amount), c.icons) << c.amount;
  }
}

class ParticleRewardCurrencyTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    canvas = platform::Canvas::Create("Rewards", 50);
    reward = wardkeep::BuildParticleRewardCurrency(canvas->transform());
  }
  // Searches the children afresh at each call, so icons that have landed drop out and an empty
  // result means the burst is over.
  std::vector<CurrencyParticle*> Icons() const { return reward->GetComponentsInChildren<CurrencyParticle>(); }
  platform::Canvas* canvas = nullptr;
  ParticleRewardCurrency* reward = nullptr;
};

TEST_F(ParticleRewardCurrencyTest, FliesTheIconCountOfItsCurrencyAndNothingForOthers) {
  struct Case {
    int amount;
    CurrencyType currency;
    size_t icons;
  };
  for (const Case& c :
       {Case{1000, CurrencyType::Gold, 100}, Case{99, CurrencyType::Gems, 49}, Case{3, CurrencyType::BossModeTicket, 3},
        Case{0, CurrencyType::Gold, 0}, Case{500, CurrencyType::Experience, 0}, Case{50, CurrencyType::Lives, 0}}) {
    reward->InitializeReward(c.amount, c.currency, {0, 0, 0});
    EXPECT_EQ(Icons().size(), c.icons) << c.amount << " of currency " << static_cast<int>(c.currency);
    // Clears this case's icons and steps a frame, else they would be counted again in the next
    // case.
    for (CurrencyParticle* p : Icons()) platform::Destroy(p->gameObject());
    world.StepFrame();
  }
}

// A lone icon swells on its way out and is back to 1 at the target; one of many never grows. Both
// land on their target, play the arrival sound and are gone.
TEST_F(ParticleRewardCurrencyTest, ALoneIconGrowsAndEveryIconLandsOnItsTargetAndGoes) {
  const Vector3 start{100, -300, 0};
  reward->InitializeReward(1, CurrencyType::Gold, start);
  std::vector<CurrencyParticle*> icons = Icons();
  ASSERT_EQ(icons.size(), 1u);
  CurrencyParticle* icon = icons[0];
  EXPECT_EQ(icon->transform()->localPosition(), start);
  // The two ranges bound a whole flight: at least 0.15 + 0.35 = 0.5 s and at most 0.35 + 0.65 = 1
  // s.
  EXPECT_GE(icon->outTime(), 0.15f);
  EXPECT_LE(icon->outTime(), 0.35f);
  EXPECT_GE(icon->inTime(), 0.35f);
  EXPECT_LE(icon->inTime(), 0.65f);

  platform::AudioClip arrival{"coin_fly"};
  // The icon holds just a pointer, so the clip has to outlive the flight.
  icon->arrivalSound = &arrival;
  platform::Audio::Recorder().Clear();
  float largest = 0;
  platform::Ref<CurrencyParticle> alive = icon;
  Vector3 last;
  while (alive) {
    // Read before the step, because after the landing frame there is no icon left to ask.
    last = icon->transform()->localPosition();
    largest = std::max(largest, icon->transform()->localScale().x);
    world.StepFrame();
    ASSERT_LT(platform::Time::unscaledTime, 5.0f) << "the icon never arrived";
  }
  EXPECT_GT(largest, 2.5f);
  // Seen last one frame before it landed: within the final few percent of the way in.
  const Vector3 target = reward->goldTargetPosition;
  EXPECT_LT((last - target).magnitude(), 0.1f * (start - target).magnitude());
  const auto& played = platform::Audio::Recorder().requests;
  EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& r) { return r.clipName == "coin_fly"; }), 1);

  // 20 gems are in the band divided by 2, hence 10 icons.
  reward->InitializeReward(20, CurrencyType::Gems, start);
  icons = Icons();
  ASSERT_EQ(icons.size(), 10u);
  // The loop reads raw pointers, so its 20 frames must end before the first icon lands.
  for (int i = 0; i < 20; ++i) {
    for (CurrencyParticle* p : icons) EXPECT_FLOAT_EQ(p->transform()->localScale().x, 1);
    world.StepFrame();
  }
}

// 100 icons land within half a second: their arrival sound keeps its gap of real time, so a few
// play (one first of all), never the hundred that would take every mixer voice.
TEST_F(ParticleRewardCurrencyTest, ABurstOfArrivalsSharesOneSoundPerGap) {
  world.StepFrame();
  platform::Audio::Recorder().Clear();
  reward->InitializeReward(1000, CurrencyType::Gold, {0, -300, 0});
  ASSERT_EQ(Icons().size(), 100u);
  std::vector<double> playedAt;
  // Index of the first request not yet looked at; each new one is stamped with the time of the
  // frame just stepped.
  size_t seen = 0;
  double firstLanding = -1, lastLanding = -1;
  while (!Icons().empty()) {
    const size_t before = Icons().size();
    world.StepFrame();
    ASSERT_LT(platform::Time::unscaledTime, 5.0f) << "the icons never arrived";
    if (Icons().size() < before) {
      if (firstLanding < 0) firstLanding = platform::Time::unscaledTimeAsDouble;
      lastLanding = platform::Time::unscaledTimeAsDouble;
    }
    const auto& requests = platform::Audio::Recorder().requests;
    for (; seen < requests.size(); ++seen)
      if (requests[seen].clipName == "coin_fly") playedAt.push_back(platform::Time::unscaledTimeAsDouble);
  }
  ASSERT_FALSE(playedAt.empty());
  // Exact equality holds because both times are read from the same clock after the same frame.
  EXPECT_EQ(playedAt.front(), firstLanding);
  for (size_t i = 1; i < playedAt.size(); ++i)
    EXPECT_GE(playedAt[i] - playedAt[i - 1], CurrencyParticle::kArrivalSoundGap - 1e-9) << "sound " << i;
  EXPECT_GT(playedAt.size(), 1u);  // a long burst sounds more than once
  // Sounds a full gap apart number at most the span divided by the gap, plus one for the first.
  EXPECT_LE(static_cast<double>(playedAt.size()),
            (lastLanding - firstLanding) / CurrencyParticle::kArrivalSoundGap + 1);
}

}  // namespace
