#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "screens/menu/offer_popup.h"
#include "support/test_world.h"

namespace {

class ShopOfferPopupTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    parent = platform::GameObject::Create("PopupParent");
    panel = platform::GameObject::Create("Panel");
    panel->transform()->SetParent(parent->transform(), false);
    parent->SetActive(false);
    popup.popupParent = parent;
    popup.popup = panel;
  }
  void TearDown() override { NukeOfferPopup::startNextTutorial = nullptr; }
  platform::GameObject* parent = nullptr;
  platform::GameObject* panel = nullptr;
  NukeOfferPopup popup;
};

TEST_F(ShopOfferPopupTest, OpeningScalesThePanelUpAndClosingHidesTheParent) {
  popup.Open();
  EXPECT_TRUE(parent->activeSelf());
  world.Step(OfferPopup::kTweenDuration + 0.05);
  EXPECT_NEAR(panel->transform()->localScale().x, 1, 1e-3);
  popup.firstShow = false;
  popup.Close();
  world.Step(OfferPopup::kTweenDuration + 0.05);
  EXPECT_FALSE(parent->activeSelf());
}

TEST_F(ShopOfferPopupTest, TheFirstClosingOfTheNukeOfferStartsTheNextTutorialHalfASecondLater) {
  int started = 0;
  NukeOfferPopup::startNextTutorial = [&started] { ++started; };
  wktest::LogCapture log;
  popup.Open();
  popup.Close();
  world.Step(0.3);
  EXPECT_EQ(started, 0);
  world.Step(0.3);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(log.Contains("Nuke Offer Popup Closed, starting next tutorial", platform::LogType::Log));
  popup.Open();
  popup.Close();
  world.Step(1);
  EXPECT_EQ(started, 1) << "only the first closing";
}

}  // namespace
