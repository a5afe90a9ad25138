/*
 * Checks a single talent socket apart from its page: the price label, the badge that says it can
 * be bought, the unlock animation, and how it appears and disappears with its connector. The
 * fixture assembles the socket by hand from bare images and makes a wallet beside it. Tests hand
 * the socket its state through SetTalentData or call it directly, then read its pictures, colours
 * and objects.
 */
#include "screens/menu/talent_ui.h"

#include <gtest/gtest.h>

#include "content/talent_data.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "progression/player_data.h"
#include "progression/progression_fixture.h"
#include "screens/menu/action_lines.h"
#include "screens/menu/notification_container.h"
#include "screens/ui_build.h"

namespace wktest {
namespace {

using platform::GameObject;
using platform::Image;

// One socket with its pictures, badge and particles, after a connector under a line object.
class TalentUITest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    wallet = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    line = wardkeep::AddStretchedRect("Line", canvas->transform());
    firstSocket = wardkeep::AddChildRect("First", line, {0, -200}, {150, 150})->gameObject();
    // Order matters here: a socket's connector is the sibling just before it. With First,
    // Connector, Socket, the last one has a connector and First has none.
    connector = wardkeep::AddChildRect("Connector", line, {0, -100}, {0, 0})->gameObject();
    platform::RectTransform* rt = wardkeep::AddChildRect("Socket", line, {0, 0}, {150, 150});
    socket = rt->gameObject()->AddComponent<TalentUI>();
    socket->border = wardkeep::AddImage(wardkeep::AddStretchedRect("Border", rt), nullptr);
    socket->imageLocked = wardkeep::AddImage(wardkeep::AddStretchedRect("Locked", rt), nullptr);
    // One image serves as both the fill and the unlocked picture, so the animation fills in the
    // very picture that a bought socket shows.
    socket->fill = socket->imageUnlocked = wardkeep::AddImage(wardkeep::AddStretchedRect("Fill", rt), nullptr);
    socket->fill->type = Image::Type::Filled;
    socket->hiddenImg = wardkeep::AddStretchedRect("Hidden", rt)->gameObject();
    socket->unlockedCheckmark = wardkeep::AddStretchedRect("Check", rt)->gameObject();
    GameObject* badge = wardkeep::AddStretchedRect("Badge", rt)->gameObject();
    socket->notification = rt->gameObject()->AddComponent<NotificationContainer>();
    socket->notification->notificationObj = badge;
    socket->unlockParticles = wardkeep::AddStretchedRect("Particles", rt)->gameObject()->AddComponent<ActionLines>();
    talent.talentName = "Walls";
  }
  void SetGold(int amount) {
    // Emptying the wallet first makes the result exactly the given amount, whatever was held
    // before.
    wallet->RemoveCurrency(CurrencyType::Gold, wallet->GetCurrencyAmount(CurrencyType::Gold));
    wallet->AddCurrency(CurrencyType::Gold, amount);
  }

  PlayerData* wallet = nullptr;
  platform::RectTransform* line = nullptr;
  GameObject* firstSocket = nullptr;
  GameObject* connector = nullptr;
  TalentUI* socket = nullptr;
  TalentData talent;
};

TEST_F(TalentUITest, CostLabelIsFreeOrTheGoldGlyphAndPrice) {
  // A price of 0 gives the word alone, without the glyph. Larger prices are written without a
  // thousands separator.
  EXPECT_EQ(TalentUI::CostLabel(0), "Free");
  EXPECT_EQ(TalentUI::CostLabel(50), "<sprite=0>50");
  EXPECT_EQ(TalentUI::CostLabel(1230), "<sprite=0>1230");
}

TEST_F(TalentUITest, TheBadgeShowsExactlyWhenTheGoldPaysAVisibleSocket) {
  struct Case {
    bool unlocked, hidden;
    int gold, cost;
    bool badge;
  };
  const Case cases[] = {
      {false, false, 50, 50, true},    // exactly enough
      {false, false, 49, 50, false},   // one short
      {false, false, 0, 0, true},      // free
      {false, true, 1000, 50, false},  // hidden
      {true, false, 1000, 50, false},  // bought
  };
  for (const Case& c : cases) {
    // The gold is set before SetTalentData, which settles the badge from what the wallet holds at
    // that moment.
    SetGold(c.gold);
    socket->SetTalentData(&talent, nullptr, c.unlocked, c.hidden, c.cost);
    EXPECT_EQ(socket->notification->activeNotification, c.badge)
        << "unlocked=" << c.unlocked << " hidden=" << c.hidden << " gold=" << c.gold << " cost=" << c.cost;
    // The flag and the visible object are checked apart, because one could change without the
    // other.
    EXPECT_EQ(socket->notification->notificationObj->activeSelf(), c.badge);
  }
}

TEST_F(TalentUITest, UnlockAnimationFillsThePictureThenSetsTheBoughtBorder) {
  socket->SetTalentData(&talent, nullptr, false, false, 50);
  // Cleared so that the single request expected below is the animation's own.
  platform::Haptics::ClearRequests();
  socket->UnlockAnimation();
  EXPECT_TRUE(socket->unlockParticles->IsPlaying());
  ASSERT_EQ(platform::Haptics::Requests().size(), 1u);
  EXPECT_EQ(platform::Haptics::Requests()[0].kind, platform::HapticRequest::Kind::Constant);
  EXPECT_FLOAT_EQ(platform::Haptics::Requests()[0].duration, TalentUI::kUnlockDuration);
  EXPECT_FALSE(socket->notification->activeNotification);

  // After 0.4 s half of the 0.8 s fill has run, hence 0.5 with a margin for the frame steps. The
  // next 0.45 s bring the total to 0.85 s, just past the end, and that is when the border changes.
  world.Step(0.4);
  EXPECT_NEAR(socket->fill->fillAmount(), 0.5f, 0.03f);
  EXPECT_EQ(socket->border->color(), TalentUI::kLockedBorder);
  world.Step(0.45);
  EXPECT_FLOAT_EQ(socket->fill->fillAmount(), 1.0f);
  EXPECT_EQ(socket->border->color(), TalentUI::kBoughtBorder);
}

TEST_F(TalentUITest, EnableAndDisableCarryTheConnectorBeforeTheSocket) {
  socket->Disable();
  EXPECT_FALSE(socket->gameObject()->activeSelf());
  EXPECT_FALSE(connector->activeSelf());
  // Disabling reaches back as far as the connector and no further, so the socket before it stays.
  EXPECT_TRUE(firstSocket->activeSelf());
  socket->Enable();
  EXPECT_TRUE(socket->gameObject()->activeSelf());
  EXPECT_TRUE(connector->activeSelf());

  // The first child of its line has no connector: only the socket goes.
  auto* first = firstSocket->AddComponent<TalentUI>();
  EXPECT_EQ(first->Connector(), nullptr);
  first->Disable();
  EXPECT_FALSE(firstSocket->activeSelf());
  // The connector that follows the first socket belongs to the next one, so it must stay.
  EXPECT_TRUE(connector->activeSelf());
}

}  // namespace
}  // namespace wktest
