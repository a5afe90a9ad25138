// The autoplay bot's card preference, over offers laid out by hand on a card screen that never
// opens (its object stays inactive, so nothing but the slots is read).
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <deque>

#include "content/passive_skill_card_data.h"
#include "platform/core/game_object.h"
#include "skills/card_selection_ui.h"
#include "skills/skills_manager.h"
#include "towers/tower_fixture.h"

namespace wktest {
namespace {

class AutoplayTest : public TowerTest {
 protected:
  // The battle is started before a test builds its offers, since Tower and Passive write held
  // levels into its skillsManager.
  void SetUp() override {
    TowerTest::SetUp();
    StartQuietBattle();
    screenObject = platform::GameObject::Create("Offer");
    screenObject->SetActive(false);
    screen = screenObject->AddComponent<CardSelectionUI>();
    for (SkillCard& slot : screen->cards)
      slot.cardObject = platform::GameObject::Create("Card", screenObject->transform());
  }
  // A negative level leaves the card out of currentSkills, which makes it new. Level 0 is already
  // a held card, at the lowest level.
  const SkillCardData* Tower(int level) {
    const SkillCardData* card = &AddCard(AddTowerData());
    if (level >= 0) battle.skillsManager->currentSkills[card] = level;
    return card;
  }
  const SkillCardData* Passive(int level) {
    PassiveSkillCardData& card = passives.emplace_back();
    card.skillName = "passive " + std::to_string(passives.size());
    card.levels.resize(5);
    if (level >= 0) battle.skillsManager->currentSkills[&card] = level;
    return &card;
  }
  platform::GameObject* screenObject = nullptr;
  CardSelectionUI* screen = nullptr;
  // A deque, because growing it at the end leaves earlier elements in place: offers and
  // currentSkills hold pointers to them.
  std::deque<PassiveSkillCardData> passives;
};

// `expected` is a slot index, or -1 for no choice. In the second case towers at levels 2 and 0
// stand around a held passive: the passive loses to both towers and level 0 beats level 2, so slot
// 2 is taken. The whole table is built before the first check, so currentSkills already holds the
// cards of later cases too.
TEST_F(AutoplayTest, TakesANewTowerThenTheLowestTowerThenAHeldPassiveThenANewOne) {
  struct Case {
    const char* what;
    std::vector<const SkillCardData*> offer;
    int expected;
  };
  const Case cases[] = {
      {"a new tower over a level-up and a passive", {Passive(-1), Tower(1), Tower(-1)}, 2},
      {"the lowest taken tower", {Tower(2), Passive(0), Tower(0)}, 2},
      {"a held passive over a new one", {Passive(-1), Passive(3), nullptr}, 1},
      {"the leftmost among equals", {Passive(-1), Passive(-1), Passive(-1)}, 0},
      {"a hidden slot is never taken", {nullptr, nullptr, Passive(-1)}, 2},
      {"nothing dealt", {nullptr, nullptr, nullptr}, -1},
  };
  for (const Case& c : cases) {
    int i = 0;
    for (const SkillCardData* card : c.offer) {
      screen->cards[i].skillData = card;
      // An empty slot is both hidden and without data.
      screen->cards[i].cardObject->SetActive(card != nullptr);
      ++i;
    }
    EXPECT_EQ(AutoplayBot::ChooseCard(*screen), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace wktest
