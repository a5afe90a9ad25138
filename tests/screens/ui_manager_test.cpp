#include "screens/ui_manager.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "skills/card_selection_ui.h"

namespace wktest {
namespace {

TEST(UIManagerTest, CreationHidesTheCardScreen) {
  TestWorld world;
  // A shown screen whose own behaviour stays off (it would close itself with nothing to deal).
  platform::GameObject* screenObject = platform::GameObject::Create("CardSelectionUI");
  screenObject->SetActive(false);
  auto* cards = screenObject->AddComponent<CardSelectionUI>();
  cards->SetEnabled(false);
  screenObject->SetActive(true);
  ASSERT_TRUE(screenObject->activeSelf());
  platform::GameObject* holder = platform::GameObject::Create("GameManager");
  holder->SetActive(false);
  auto* ui = holder->AddComponent<UIManager>();
  ui->cardSelectionUI = cards;
  EXPECT_TRUE(screenObject->activeSelf());
  holder->SetActive(true);
  EXPECT_FALSE(screenObject->activeSelf());
}

}  // namespace
}  // namespace wktest
