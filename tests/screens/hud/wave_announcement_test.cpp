/*
 * Follows the wave banner through its two forms, a shield with the wave number for a normal wave
 * and a sliding warning band for an elite one. Each announcement activates the banner, plays its
 * own sound, runs its entry, holds, and deactivates the banner after its exit. The tests step game
 * time to points inside these phases, and the later ones check that a second announcement or a
 * pause does not let an old schedule close the banner.
 */
#include "screens/hud/wave_announcement.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/hud/hud_fixture.h"

namespace wktest {
namespace {

class WaveAnnouncementTest : public HudTest {
 protected:
  WaveAnnouncement& banner() { return *widgets.waveAnnouncement; }
  bool Shown() { return banner().gameObject()->activeSelf(); }
  float ShieldScale() { return banner().newWaveShield->transform()->localScale().x; }
};

TEST_F(WaveAnnouncementTest, HiddenUntilTheFirstWave) {
  world.StepFrames(2);
  EXPECT_FALSE(Shown());
}

TEST_F(WaveAnnouncementTest, ANormalWavePopsTheShieldWithItsNumberThenLeaves) {
  banner().ShowWaveAnnouncement(3, false);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(banner().newWaveText->text, "WAVE\n<size=200%>3");
  EXPECT_TRUE(banner().newWaveShield->activeSelf());
  // Checked through the hierarchy, because the text may be hidden by an inactive parent instead of
  // by its own flag.
  EXPECT_FALSE(banner().waveText->gameObject()->activeInHierarchy());
  EXPECT_FALSE(banner().topEliteWarning->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ShieldScale(), 0);
  EXPECT_EQ(Played("wave_start"), 1);
  EXPECT_EQ(Played("elite_alarm"), 0);

  world.Step(0.35);
  EXPECT_NEAR(ShieldScale(), 1, 1e-4);
  EXPECT_NEAR(banner().newWaveGlow->color().a, 0.5f, 1e-4);
  world.Step(1.5);  // 1.85 s: leaving
  EXPECT_TRUE(Shown());
  world.Step(0.35);  // 2.2 s: gone
  EXPECT_FALSE(Shown());
  EXPECT_NEAR(ShieldScale(), 0, 0.05f);
}

TEST_F(WaveAnnouncementTest, AnEliteWaveSlidesInTheBannerWithoutANumber) {
  banner().ShowWaveAnnouncement(4, true);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(banner().waveText->text, "ELITE INCOMING");
  EXPECT_FALSE(banner().newWaveShield->activeSelf());
  EXPECT_EQ(banner().newWaveText->text.find('4'), std::string::npos);
  EXPECT_EQ(Played("elite_alarm"), 1);
  EXPECT_EQ(Played("wave_start"), 0);
  auto* text = static_cast<platform::RectTransform*>(banner().waveText->transform());
  // The text enters from 800, rests at 0 and leaves to -800, so it crosses the screen in one
  // direction.
  EXPECT_FLOAT_EQ(text->anchoredPosition().x, 800);
  EXPECT_FLOAT_EQ(banner().waveTextShadow->alpha, 0);
  EXPECT_FLOAT_EQ(banner().topEliteWarning->localScale().y, 0);

  world.Step(0.25);
  EXPECT_FLOAT_EQ(text->anchoredPosition().x, 800);  // the text waits for the band
  EXPECT_NEAR(banner().topEliteWarning->localScale().y, 1, 1e-4);
  world.Step(0.65);  // 0.9 s
  EXPECT_NEAR(text->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(banner().waveTextShadow->alpha, 1, 1e-4);
  // The two bands drift apart sideways while they are up, the top one to the left and the bottom
  // one to the right.
  EXPECT_LT(banner().topEliteWarning->anchoredPosition().x, 0);
  EXPECT_GT(banner().bottomEliteWarning->anchoredPosition().x, 0);

  world.Step(2.0);  // 2.9 s: the text has left, the band is fading
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(text->anchoredPosition().x, -800, 1e-3);
  world.Step(0.5);  // 3.4 s
  EXPECT_FALSE(Shown());
  EXPECT_NEAR(banner().topEliteWarning->localScale().y, 0, 1e-4);
  EXPECT_NEAR(banner().bottomEliteWarning->localScale().y, 0, 1e-4);
}

// A second announcement during the first one's show or exit keeps the banner up for the whole of
// its own time, whatever the two kinds; it then leaves with its own exit.
TEST_F(WaveAnnouncementTest, ANewAnnouncementCancelsThePendingHide) {
  struct Case {
    bool firstElite, secondElite;
    double gap;  // seconds from the first to the second
  };
  // A gap of 1.0 s lands while the first banner is still being held. The gaps of 2.7 s after an
  // elite wave and 1.9 s after a normal one land in its exit, where the second call also has to
  // undo a closing already under way.
  const Case cases[] = {{false, false, 1.0}, {true, true, 1.0}, {true, false, 2.7}, {false, true, 1.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.firstElite ? "elite" : "normal") << " then "
                                    << (c.secondElite ? "elite" : "normal") << " after " << c.gap << " s");
    banner().ShowWaveAnnouncement(1, c.firstElite);
    world.Step(c.gap);
    banner().ShowWaveAnnouncement(2, c.secondElite);
    const double up = c.secondElite ? WaveAnnouncement::kEliteShowTime : WaveAnnouncement::kNormalShowTime;
    const double exit = c.secondElite ? 0.8 : 0.3;
    // Stops 0.05 s before the second banner's own hold ends. A hide left over from the first would
    // have come due by now, and the shield or text shadow must also be back at full size or
    // opacity.
    world.Step(up - 0.05);
    EXPECT_TRUE(Shown());
    if (c.secondElite) {
      EXPECT_NEAR(banner().waveTextShadow->alpha, 1, 1e-4);
    } else {
      EXPECT_NEAR(ShieldScale(), 1, 1e-4);
    }
    // Ends 0.05 s after the exit is over: the 0.05 s of hold that was left, the exit, and a small
    // margin.
    world.Step(exit + 0.1);
    EXPECT_FALSE(Shown());
    world.Step(0.5);
  }
}

TEST_F(WaveAnnouncementTest, APausedBattleFreezesTheBanner) {
  banner().ShowWaveAnnouncement(2, false);
  world.Step(0.1);
  const float scale = ShieldScale();
  platform::Time::timeScale = 0;
  world.Step(5);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(ShieldScale(), scale);
  platform::Time::timeScale = 1;
  // Together with the 0.1 s before the pause this makes 2.2 s of game time, the point at which an
  // unpaused normal banner is gone too.
  world.Step(2.1);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace wktest
