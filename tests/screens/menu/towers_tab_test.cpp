/*
 * Tests the menu page that lists towers and passives, shows one of them in a pop-up and upgrades
 * towers with cards and gold. The fixture creates the card data, the saved progress and the
 * wallet; Build then makes the manager over those cards and the page over the manager, so that
 * setup has to come first. Most tests press a card, read the pop-up's texts and compare the
 * manager and wallet before and after. Separate suites check the lock texts and the stat
 * formatting without any page, and the last test runs the page over the shipped content.
 */
#include "screens/menu/towers_tab.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "battle/battle_fixture.h"
#include "content/content_database.h"
#include "content/passive_skill_card_data.h"
#include "content/tower_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/audio.h"
#include "platform/audio/haptics.h"
#include "platform/core/assets.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/menu/bottom_bar_button.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/notification_container.h"
#include "screens/menu/selected_tower_upgrade_popup.h"
#include "screens/menu/tower_upgrade_burst.h"
#include "screens/menu/tower_upgrade_card.h"
#include "screens/menu/towers_page_prefab.h"
#include "screens/ui_build.h"

using platform::Prefs;
using DisplayStat = TowerSkillCardData::Stat;
using FieldType = TowerSkillCardData::FieldType;

namespace {

class TowersTabTest : public wktest::BattleTest {
 protected:
  // Haptics and the audio recorder are reached through static calls, so what an earlier test left
  // there is cleared before anything is counted.
  void SetUp() override {
    BattleTest::SetUp();
    platform::Haptics::SetEnabled(true);
    platform::Haptics::ClearRequests();
    platform::Audio::Recorder().Clear();
  }

  // One world, so that the progression managers have something to read.
  void CreateManagers() {
    // SetGold and Build both call this, so the check keeps a second call from adding another
    // world.
    if (content.worlds.empty()) content.AddWorld(3);
    BattleTest::CreateManagers();
  }

  // A tower whose first level deals `damage` and fires every 1.5 s, with a damage stat, a count
  // stat and a cooldown stat.
  TowerSkillCardData& AddTower(const std::string& name, UnlockType unlock = UnlockType::Start, float damage = 15) {
    // Only the first level gets numbers, so the higher stat values the tests expect come from a
    // multiplier on this level and not from per-level data.
    TowerData& data = towerData.emplace_back();
    data.towerName = name;
    data.levels.resize(5);
    data.levels[0].projectileData.damage = damage;
    data.levels[0].attackData.attackCooldown = 1.5f;
    data.levels[0].attackData.amountOfShots = 2;
    TowerSkillCardData& t = towers.emplace_back();
    t.skillName = name;
    t.unlockType = unlock;
    t.towerPrefab = &data;
    t.levels.resize(5);
    t.levels[0].description = name + " shoots things.";
    t.lore = name + " lore";
    // Each row holds a label, the path of the value inside a level, its type, a suffix and the
    // number of decimals. The pop-up shows the rows in this order, so StatValue(0) is the damage,
    // 1 the shots and 2 the cooldown.
    t.displayStats = {{"Damage", "projectileData/damage", FieldType::Int, "", 0},
                      {"Shots", "attackData/amountOfShots", FieldType::Int, "", 0},
                      {"Cooldown", "attackData/attackCooldown", FieldType::Float, "s", 2}};
    return t;
  }
  PassiveSkillCardData& AddPassive(const std::string& name, UnlockType unlock = UnlockType::Start) {
    PassiveSkillCardData& p = passives.emplace_back();
    p.skillName = name;
    p.unlockType = unlock;
    p.levels.resize(5);
    p.levels[0].description = name + " helps.";
    p.lore = name + " is an old trick.";
    return p;
  }
  // Writes the saved progress straight to the preferences; tests do this before Build. The level
  // counts from zero while the page counts from one, so level 0 reads "Lv.1".
  static void SetProgress(const TowerSkillCardData& t, int level, int exp) {
    Prefs::SetInt("TowerLevel_" + t.skillID.ToString(), level);
    Prefs::SetInt("TowerExp_" + t.skillID.ToString(), exp);
  }
  // Empties the gold before adding, so the balance is exactly the amount whatever the player
  // started with.
  void SetGold(int amount) {
    CreateManagers();
    playerData->RemoveCurrency(CurrencyType::Gold, playerData->Gold());
    playerData->AddCurrency(CurrencyType::Gold, amount);
  }
  InstaShop* AddGoldShop() {
    auto* shop = platform::GameObject::Create("GoldShop")->AddComponent<InstaShop>();
    shop->currencyType = CurrencyType::Gold;
    return shop;
  }

  // The managers over the test's cards, then the page the way the menu builds it.
  TowersTab* Build() {
    // Cards added after this point would be missing from the manager's lists, which are filled
    // once below.
    CreateManagers();
    manager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
      for (const auto& p : passives) m.allPassives.push_back(&p);
    });
    platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
    page = wardkeep::AddRect("TowersPage", canvas->transform(), {540, 950}, {1080, 1500});
    // The overlays are a sibling of the page under the canvas, not a child, so hiding the page
    // does not by itself hide what sits in them.
    overlays = wardkeep::AddStretchedRect("Overlays", canvas->transform());
    tab = wardkeep::BuildTowersPage(page, overlays);
    // Gives the new objects a few frames to start up before a test reads them.
    world.StepFrames(3);
    return tab;
  }

  // The at() calls here and in StatValue throw on a missing index, so a list that is too short
  // fails the test instead of reading past its end.
  TowerUpgradeCard* UnlockedCard(int i) { return tab->towers.unlockedCards.at(static_cast<size_t>(i)); }
  SelectedTowerUpgradePopup& Popup() { return tab->selectedTowerUpgradePopup; }
  std::string ButtonText() { return Popup().upgradeButtonText->text; }
  std::string StatValue(int row) { return Popup().stats.at(static_cast<size_t>(row)).valueText->text; }
  int GoldShopOpens(InstaShop* shop) { return shop->openCount; }

  // Presses the card and lets the pop-up finish opening.
  void Open(TowerUpgradeCard* card) {
    card->button->Press();
    world.Step(0.4);
  }

  // Deques keep their elements in place as more are added. The cards point into towerData, and the
  // manager and the page point at the cards.
  std::deque<TowerData> towerData;
  std::deque<TowerSkillCardData> towers;
  std::deque<PassiveSkillCardData> passives;
  TowersManager* manager = nullptr;
  platform::RectTransform* page = nullptr;
  platform::RectTransform* overlays = nullptr;
  TowersTab* tab = nullptr;
};

TEST_F(TowersTabTest, ALevelZeroTowerShortOfCardsShowsItsProgressAndAnInertButton) {
  TowerSkillCardData& bow = AddTower("Bow");
  SetProgress(bow, 0, 3);
  AddGoldShop();
  SetGold(500);
  Build();

  TowerUpgradeCard* card = UnlockedCard(0);
  EXPECT_EQ(card->towerData, &bow);
  // The first upgrade needs 5 cards, so 3 of them fill the bar to 3 / 5 = 0.6.
  EXPECT_EQ(card->experience->text, "3/5");
  EXPECT_FLOAT_EQ(card->experienceFill->fillAmount(), 0.6f);
  EXPECT_EQ(card->towerLevel->text, "Lv.1");
  EXPECT_FALSE(card->notification->activeNotification);
  EXPECT_FALSE(card->notification->notificationObj->activeSelf());
  EXPECT_FALSE(card->IsLocked());

  Open(card);
  ASSERT_TRUE(tab->PopupOpen());
  EXPECT_EQ(Popup().tower, &bow);
  EXPECT_EQ(Popup().towerName->text, "Bow");
  EXPECT_EQ(Popup().towerLevel->text, "Lv.1");
  EXPECT_EQ(Popup().experience->text, "3/5");
  EXPECT_EQ(Popup().description->text, "Bow shoots things.");
  EXPECT_FALSE(Popup().lore->gameObject()->activeSelf());
  EXPECT_EQ(ButtonText(), "<color=#ff0000>Need more Cards</color>");
  EXPECT_FALSE(Popup().upgradeButton->interactable());
  EXPECT_TRUE(static_cast<platform::Image*>(Popup().upgradeButton->targetGraphic.Get())->greyscale);
  // Blocked: no next-level arrow on the damage.
  EXPECT_EQ(StatValue(0), "15");

  // Pressing the inert button must leave the level, the cards and the gold as they were.
  Popup().upgradeButton->Press();
  EXPECT_EQ(manager->GetLevel(bow.skillID), 0);
  EXPECT_EQ(manager->GetExp(bow.skillID), 3);
  EXPECT_EQ(playerData->Gold(), 500);
}

// Holds exactly the 5 cards needed and no gold at all, so the upgrade can be offered only if the
// first level has no price.
TEST_F(TowersTabTest, AFreeUpgradeShowsFreeAndTheNextDamage) {
  TowerSkillCardData& bow = AddTower("Bow");
  SetProgress(bow, 0, 5);
  SetGold(0);
  Build();

  TowerUpgradeCard* card = UnlockedCard(0);
  EXPECT_TRUE(card->notification->activeNotification) << "enough cards and the upgrade is free";
  Open(card);
  EXPECT_EQ(ButtonText(), "Upgrade\n(FREE)");
  EXPECT_TRUE(Popup().upgradeButton->interactable());
  EXPECT_EQ(Popup().stats[0].labelText->text, "Damage");
  // The next level multiplies the damage by 1.1: 15 becomes 16.5, and the tie rounds to the even
  // 16.
  EXPECT_EQ(StatValue(0), "15 <color=#00FF00>=> 16</color>");
  EXPECT_EQ(StatValue(1), "2") << "not a damage stat: no multiplier, no arrow";
  EXPECT_EQ(StatValue(2), "1.50s");
  // The tower has three stats in rows 0 to 2, so row 3 is the first spare one.
  EXPECT_FALSE(Popup().stats[3].labelObject->activeSelf()) << "rows beyond the tower's stats are hidden";
}

TEST_F(TowersTabTest, UpgradingSpendsTheCardsAndGoldAndRefreshesPopupAndCard) {
  TowerSkillCardData& bow = AddTower("Bow");
  // Level 1 asks for 10 cards and 25 gold. With 12 cards and 30 gold the upgrade is possible, and
  // the leftovers of 2 and 5 show that exactly the price was taken.
  SetProgress(bow, 1, 12);
  SetGold(30);
  Build();
  TowerUpgradeCard* card = UnlockedCard(0);
  Open(card);
  EXPECT_EQ(ButtonText(), "Upgrade\n<sprite=0>25");
  // Both numbers start from the base of 15: times 1.1 is 16.5, shown as 16, and times 1.21 is
  // 18.15, shown as 18. Working from the rounded 16 instead would give 17.6 for the next level,
  // which also rounds to 18.
  EXPECT_EQ(StatValue(0), "16 <color=#00FF00>=> 18</color>");
  // Drops the requests made while opening the pop-up, so the success haptic found below belongs to
  // the upgrade.
  platform::Haptics::ClearRequests();

  Popup().upgradeButton->Press();
  EXPECT_EQ(manager->GetLevel(bow.skillID), 2);
  EXPECT_EQ(manager->GetExp(bow.skillID), 2);
  EXPECT_EQ(playerData->Gold(), 5);
  EXPECT_EQ(Popup().towerLevel->text, "Lv.3");
  // The 2 cards left over now count towards the next upgrade, which needs 25.
  EXPECT_EQ(Popup().experience->text, "2/25");
  EXPECT_EQ(StatValue(0), "18") << "now short of cards: no arrow";
  EXPECT_EQ(card->towerLevel->text, "Lv.3");
  EXPECT_EQ(card->experience->text, "2/25");
  EXPECT_FALSE(card->notification->activeNotification);

  EXPECT_EQ(tab->upgradeParticles->plays, 1);
  EXPECT_TRUE(tab->upgradeParticles->IsPlaying());
  // Looks for one matching preset among the requests, so other haptics from the same press do no
  // harm.
  bool success = false;
  for (const platform::HapticRequest& r : platform::Haptics::Requests())
    success |= r.kind == platform::HapticRequest::Kind::Preset && r.preset == platform::HapticPreset::Success;
  EXPECT_TRUE(success);
  // Counts instead of searching, because the sound must play once and not twice. The recorder was
  // last cleared in SetUp, so opening the pop-up must not play it either.
  int chimes = 0;
  for (const auto& r : platform::Audio::Recorder().requests) chimes += r.clipName == "level_up";
  EXPECT_EQ(chimes, 1);
  // The level text pulses once and comes back to its size.
  world.Step(0.8);
  EXPECT_FLOAT_EQ(Popup().towerLevel->transform()->localScale().x, 1.0f);
  EXPECT_FALSE(tab->upgradeParticles->IsPlaying());
}

TEST_F(TowersTabTest, ShortOfGoldTheButtonIsGreyAndOpensTheGoldQuickShop) {
  TowerSkillCardData& bow = AddTower("Bow");
  // Exactly the 10 cards needed, so gold is the one thing missing: 10 held against a price of 25.
  SetProgress(bow, 1, 10);
  InstaShop* shop = AddGoldShop();
  SetGold(10);
  Build();
  TowerUpgradeCard* card = UnlockedCard(0);
  EXPECT_FALSE(card->notification->activeNotification);
  Open(card);
  EXPECT_EQ(ButtonText(), "<color=grey>Upgrade</color>\n<sprite=0>25");
  // Unlike a shortage of cards, a shortage of gold leaves the button pressable, since the press is
  // what opens the shop.
  EXPECT_TRUE(Popup().upgradeButton->interactable());
  EXPECT_EQ(StatValue(0), "16") << "blocked by gold: no arrow";

  Popup().upgradeButton->Press();
  EXPECT_EQ(GoldShopOpens(shop), 1);
  EXPECT_EQ(manager->GetLevel(bow.skillID), 1);
  EXPECT_EQ(manager->GetExp(bow.skillID), 10);
  EXPECT_EQ(playerData->Gold(), 10);

  // Gold bought meanwhile: the open pop-up follows the wallet.
  playerData->AddCurrency(CurrencyType::Gold, 40);
  // The wallet now holds 50. No frame is stepped in between, so the text and the card's
  // notification must change during AddCurrency itself.
  EXPECT_EQ(ButtonText(), "Upgrade\n<sprite=0>25");
  EXPECT_TRUE(card->notification->activeNotification);
}

TEST_F(TowersTabTest, ShortOfCardsWithAPriceTheButtonShowsBothAndTakesNothing) {
  TowerSkillCardData& bow = AddTower("Bow");
  // 3 of the 10 cards needed, while the 100 gold would cover the price of 25. The missing cards
  // alone block the upgrade.
  SetProgress(bow, 1, 3);
  AddGoldShop();
  SetGold(100);
  Build();
  Open(UnlockedCard(0));
  EXPECT_EQ(ButtonText(),
            "<nobr><size=80%><color=#ff0000>Need more Cards</color></size></nobr>\n<nobr><sprite=0>25</nobr>");
  EXPECT_FALSE(Popup().upgradeButton->interactable());
  // Even called directly, an upgrade that cannot happen takes no gold.
  wktest::LogCapture log;
  // Goes past the disabled button to the method behind it, with the blocked tower still selected
  // in the pop-up.
  tab->UpgradeTower();
  EXPECT_EQ(playerData->Gold(), 100);
  EXPECT_EQ(manager->GetLevel(bow.skillID), 1);
  // The refusal must not log this message as an error.
  EXPECT_FALSE(log.ContainsError("Not enough experience or gold to upgrade tower"));
}

TEST_F(TowersTabTest, LockedCardsShowHowTheyUnlockAndDoNotOpen) {
  AddTower("Bow");
  TowerSkillCardData& cannon = AddTower("Cannon", UnlockType::Progression);
  // World and battle count from zero and are shown from one, so 0 and 9 read "Battle 1-10".
  cannon.unlockOnWorld = 0;
  cannon.unlockOnBattle = 9;
  TowerSkillCardData& obelisk = AddTower("Obelisk", UnlockType::Currency);
  obelisk.unlockCost = 300;
  obelisk.unlockCurrencyType = CurrencyType::Gems;
  AddPassive("Sharp");
  AddPassive("Walls", UnlockType::Progression);
  Build();

  // Locked cards keep the order in which they were added: the cannon first, then the obelisk.
  TowerUpgradeCard* locked = tab->towers.lockedCards[0];
  EXPECT_EQ(locked->towerData, &cannon);
  EXPECT_TRUE(locked->IsLocked());
  EXPECT_EQ(locked->lockedText->text, "Battle 1-10");
  EXPECT_FALSE(locked->expBar->activeSelf());
  EXPECT_FALSE(locked->levelBadge->activeSelf());
  EXPECT_TRUE(locked->towerImageEffect->greyscale);
  EXPECT_EQ(locked->frame->color(), TowerUpgradeCard::kLockedFrameColor);
  EXPECT_FALSE(locked->notification->activeNotification);
  EXPECT_EQ(tab->towers.lockedCards[1]->lockedText->text, "In the Shop");
  // The unlocked bow is the counter-check: its frame keeps its plain colour and its image is not
  // grey.
  EXPECT_EQ(UnlockedCard(0)->frame->color(), platform::Color::white());
  EXPECT_FALSE(UnlockedCard(0)->towerImageEffect->greyscale);

  // A locked card gets the same press and the same wait as Open gives, so a pop-up that was merely
  // slow to appear would be noticed.
  locked->button->Press();
  world.Step(0.4);
  EXPECT_FALSE(tab->PopupOpen());

  TowerUpgradeCard* lockedPassive = tab->passives.lockedCards[0];
  // Index 1 is "Walls", since "Sharp" at index 0 is already unlocked and belongs to the other
  // group.
  EXPECT_EQ(lockedPassive->skillData, &passives[1]);
  EXPECT_TRUE(lockedPassive->IsLocked());
  EXPECT_EQ(lockedPassive->lockedText->text, "Keep playing!");
  EXPECT_FALSE(lockedPassive->levelBadge->activeSelf());
}

// LockText needs nothing but the card data, so this runs without the fixture. The tower keeps its
// world and battle while its unlock type changes, which shows that the type alone decides whether
// they appear in the text.
TEST(TowerUpgradeCardLockText, SaysHowEachCardIsUnlocked) {
  TowerSkillCardData tower;
  tower.unlockType = UnlockType::Progression;
  tower.unlockOnWorld = 1;
  tower.unlockOnBattle = 0;
  EXPECT_EQ(TowerUpgradeCard::LockText(tower), "Battle 2-1");
  tower.unlockType = UnlockType::IAP;
  EXPECT_EQ(TowerUpgradeCard::LockText(tower), "In the Shop");
  tower.unlockType = UnlockType::Hunt;
  EXPECT_EQ(TowerUpgradeCard::LockText(tower), "Keep playing!");
  PassiveSkillCardData passive;
  EXPECT_EQ(TowerUpgradeCard::LockText(passive), "Keep playing!");
  passive.unlockType = UnlockType::Currency;
  EXPECT_EQ(TowerUpgradeCard::LockText(passive), "In the Shop");
}

TEST_F(TowersTabTest, EachGroupShowsItsCardsInOrderAndHidesWhenEmpty) {
  TowerSkillCardData& bow = AddTower("Bow");
  TowerSkillCardData& bolt = AddTower("Bolt");
  AddPassive("Sharp", UnlockType::Progression);
  Build();

  Collection& t = tab->towers;
  ASSERT_EQ(t.unlockedCards.size(), 2u);
  EXPECT_EQ(t.unlockedCards[0]->towerData, &bow);
  EXPECT_EQ(t.unlockedCards[1]->towerData, &bolt);
  EXPECT_TRUE(t.unlockedHeader->activeSelf());
  EXPECT_FALSE(t.lockedHeader->activeSelf()) << "nothing locked";
  EXPECT_FALSE(t.lockedParent->gameObject()->activeSelf());
  // A group may keep card objects it has no use for at the moment; those must be inactive.
  for (TowerUpgradeCard* c : t.lockedCards) EXPECT_FALSE(c->gameObject()->activeSelf());

  Collection& p = tab->passives;
  EXPECT_FALSE(p.unlockedHeader->activeSelf());
  EXPECT_FALSE(p.unlockedParent->gameObject()->activeSelf());
  EXPECT_TRUE(p.lockedHeader->activeSelf());
  EXPECT_TRUE(p.lockedCards[0]->gameObject()->activeSelf());

  // Unlocking moves the passive across at once (PassivesModified).
  manager->UnlockPassive(passives[0].skillID);
  // Read straight after the unlock, with no frame in between, so the groups must be rebuilt within
  // the call. The locked group is now empty and loses its header.
  EXPECT_TRUE(p.unlockedHeader->activeSelf());
  EXPECT_EQ(p.unlockedCards[0]->skillData, &passives[0]);
  EXPECT_FALSE(p.lockedHeader->activeSelf());
}

TEST_F(TowersTabTest, TowerExperienceGainedRefreshesTheCards) {
  TowerSkillCardData& bow = AddTower("Bow");
  SetGold(0);
  Build();
  EXPECT_EQ(UnlockedCard(0)->experience->text, "0/5");
  EXPECT_FALSE(UnlockedCard(0)->notification->activeNotification);
  // Experience may go past what the next level needs: 7 of 5 is shown as it is, and the level does
  // not rise by itself. The notification lights even without gold because this first upgrade is
  // free.
  manager->AddExp(bow.skillID, 7);
  EXPECT_EQ(UnlockedCard(0)->experience->text, "7/5");
  EXPECT_TRUE(UnlockedCard(0)->notification->activeNotification);
}

TEST_F(TowersTabTest, APassiveOpensWithItsLoreAndNoUpgradeParts) {
  AddTower("Bow");
  AddPassive("Sharp");
  Build();
  TowerUpgradeCard* card = tab->passives.unlockedCards[0];
  EXPECT_FALSE(card->expBar->activeSelf());
  // The page starts on the towers, so the passives have to be brought up before one of their cards
  // is pressed.
  tab->passives.tabButton->Press();
  Open(card);
  // The pop-up keeps towers and passives in separate fields; for a passive the tower field must be
  // null, so that nothing treats it as upgradable.
  EXPECT_EQ(Popup().skill, &passives[0]);
  EXPECT_EQ(Popup().tower, nullptr);
  EXPECT_EQ(Popup().towerName->text, "Sharp");
  EXPECT_EQ(Popup().description->text, "Sharp helps.");
  EXPECT_TRUE(Popup().lore->gameObject()->activeSelf());
  EXPECT_EQ(Popup().lore->text, "Sharp is an old trick.");
  EXPECT_FALSE(Popup().levelDisplay->activeSelf());
  EXPECT_FALSE(Popup().expBar->activeSelf());
  EXPECT_FALSE(Popup().upgradeButton->gameObject()->activeSelf());
  for (const StatLabel& row : Popup().stats) EXPECT_FALSE(row.labelObject->activeSelf());

  // Waits as long as Open does, which gives the closing time to finish before the check.
  Popup().closeButton->Press();
  world.Step(0.4);
  EXPECT_FALSE(tab->PopupOpen());
}

TEST_F(TowersTabTest, SubTabButtonsSwitchPagesAndABarSelectionComesBackToTowers) {
  AddTower("Bow");
  AddPassive("Sharp");
  Build();
  // Towers are selected on a fresh page. The selection and the active objects are checked together
  // because the two have to agree.
  EXPECT_EQ(tab->SelectedTab(), &tab->towers);
  EXPECT_TRUE(tab->towers.tab->activeSelf());
  EXPECT_FALSE(tab->passives.tab->activeSelf());

  tab->passives.tabButton->Press();
  EXPECT_EQ(tab->SelectedTab(), &tab->passives);
  EXPECT_FALSE(tab->towers.tab->activeSelf());
  EXPECT_TRUE(tab->passives.tab->activeSelf());

  // The menu sets the bar button after the tab is already enabled.
  auto* button = platform::GameObject::Create("TowersButton")->AddComponent<BottomBarButton>();
  button->isUnlockedFromStart = true;
  tab->bottomBarButton = button;
  // Gives the tab a frame to notice the button it was handed late; the selection is fired only
  // after that.
  world.StepFrame();
  button->OnSelected.Invoke();
  EXPECT_EQ(tab->SelectedTab(), &tab->towers);

  // Hidden, the tab does not listen; shown again, it refreshes to the towers sub-tab itself.
  tab->passives.tabButton->Press();
  tab->gameObject()->SetActive(false);
  button->OnSelected.Invoke();
  EXPECT_EQ(tab->SelectedTab(), &tab->passives);
  tab->gameObject()->SetActive(true);
  EXPECT_EQ(tab->SelectedTab(), &tab->towers);
}

TEST_F(TowersTabTest, HidingThePageClosesItsPopup) {
  AddTower("Bow");
  Build();
  Open(UnlockedCard(0));
  ASSERT_TRUE(tab->PopupOpen());
  // The state is read at once, without a frame, so the pop-up must close as part of the page being
  // switched off.
  page->gameObject()->SetActive(false);
  EXPECT_FALSE(tab->PopupOpen());
}

// A locked tower gives null although it has a card on the page, and a null argument gives null
// too, so callers have to check the result.
TEST_F(TowersTabTest, GetTowerCardFindsOnlyUnlockedCards) {
  TowerSkillCardData& bow = AddTower("Bow");
  TowerSkillCardData& cannon = AddTower("Cannon", UnlockType::Progression);
  Build();
  EXPECT_EQ(tab->GetTowerCard(&bow), UnlockedCard(0));
  EXPECT_EQ(tab->GetTowerCard(&cannon), nullptr);
  EXPECT_EQ(tab->GetTowerCard(nullptr), nullptr);
}

// ---- Stat texts ----

struct StatCase {
  const char* name;
  DisplayStat stat;
  float value;
  float multiplier;
  std::optional<float> next;
  const char* expected;
};

class StatValueTextTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(StatValueTextTest, ReadsAsShown) {
  const StatCase& c = GetParam();
  EXPECT_EQ(SelectedTowerUpgradePopup::StatValueText(c.stat, c.value, c.multiplier, c.next), c.expected);
}

// Each level multiplies by 1.1, so the second step is 1.1 squared, about 1.21.
const float kLevel1 = 1.1f;
const float kLevel2 = 1.1f * 1.1f;

// The multiplier applies when the label contains "damage" in any case: 3 shots times 1.21 would
// round to 4 but stay 3, and the cooldown stays 1.50. The arrow compares the rounded texts, so 2
// against 2.2 shows a single "2". With one decimal, 3 gives 3.3 and then 3.63, shown as 3.6. The
// suffix comes once, after the arrow part.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatValueTextTest,
    ::testing::Values(
        StatCase{"IntDamageAtLevel1RoundsTheTieToEven", {"Damage", "", FieldType::Int, "", 0}, 15, kLevel1, {}, "16"},
        StatCase{"IntDamageAtLevel2", {"Damage", "", FieldType::Int, "", 0}, 15, kLevel2, {}, "18"},
        StatCase{"NextLevelInGreen",
                 {"Damage", "", FieldType::Int, "", 0},
                 15,
                 1,
                 kLevel1,
                 "15 <color=#00FF00>=> 16</color>"},
        StatCase{"NoArrowWhenTheNextReadsTheSame", {"Damage", "", FieldType::Int, "", 0}, 2, 1, kLevel1, "2"},
        StatCase{"AnyCaseOfDamage",
                 {"Shard DAMAGE", "", FieldType::Int, "", 0},
                 15,
                 kLevel1,
                 kLevel2,
                 "16 <color=#00FF00>=> 18</color>"},
        StatCase{"SuffixAfterTheArrow",
                 {"Damage per tick", "", FieldType::Int, "/s", 0},
                 15,
                 1,
                 kLevel1,
                 "15 <color=#00FF00>=> 16</color>/s"},
        StatCase{"FloatDamageWithDecimals",
                 {"Damage", "", FieldType::Float, "", 1},
                 3,
                 kLevel1,
                 kLevel2,
                 "3.3 <color=#00FF00>=> 3.6</color>"},
        StatCase{
            "FloatWithDecimalsAndSuffix", {"Cooldown", "", FieldType::Float, "s", 2}, 1.5f, kLevel2, kLevel2, "1.50s"},
        StatCase{"FloatWithoutDecimals", {"Radius", "", FieldType::Float, "", 0}, 2.4f, 1, {}, "2"},
        StatCase{"OtherIntIgnoresTheMultiplier", {"Shots", "", FieldType::Int, "", 0}, 3, kLevel2, kLevel2, "3"}),
    [](const ::testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });

// Adds a fourth stat whose path does not resolve. It must give an error naming both the path and
// the tower, and a dash in row 3, without stopping the other rows.
TEST_F(TowersTabTest, AnUnknownStatAddressIsLoggedAndShownAsADash) {
  TowerSkillCardData& bow = AddTower("Bow");
  bow.displayStats.push_back({"Range", "attackData/range", FieldType::Float, "", 1});
  Build();
  // Starts after Build, so the error has to come from opening the pop-up.
  wktest::LogCapture log;
  Open(UnlockedCard(0));
  EXPECT_TRUE(log.AnyErrorContains("attackData/range", "Bow"));
  EXPECT_EQ(StatValue(3), "-");
  EXPECT_EQ(StatValue(0), "15") << "the other rows still read";
}

// Every stat the shipped towers show resolves on their first level, and the page over the
// shipped cards opens each tower without an error.
TEST_F(TowersTabTest, EveryShippedStatAddressResolves) {
  // The cards belong to this result, and the manager and the page below only point at them, so it
  // has to stay in scope while they are used.
  ContentDatabase::LoadResult loaded = ContentDatabase::Load(platform::Assets::Path("content"));
  ASSERT_TRUE(loaded.ok()) << loaded.ErrorMessages().front();
  const ContentDatabase& shipped = *loaded.content;
  ASSERT_FALSE(shipped.towerCards.empty());
  // Repeats the steps of Build by hand because the manager's lists come from the shipped content
  // here and not from the fixture's deques.
  CreateManagers();
  manager = wktest::MakeManager<TowersManager>("TowersManager", [&](TowersManager& m) {
    m.allTowers = shipped.towerCards;
    m.allPassives = shipped.passiveCards;
  });
  // GetTowerCard finds only unlocked cards, so without this the loop below would stop at the first
  // tower that starts locked.
  manager->UnlockAll();
  platform::Canvas* canvas = platform::Canvas::Create("Menu", 0);
  page = wardkeep::AddRect("TowersPage", canvas->transform(), {540, 950}, {1080, 1500});
  overlays = wardkeep::AddStretchedRect("Overlays", canvas->transform());
  tab = wardkeep::BuildTowersPage(page, overlays);
  world.StepFrames(3);

  wktest::LogCapture log;
  for (const TowerSkillCardData* card : shipped.towerCards) {
    ASSERT_FALSE(card->displayStats.empty()) << card->skillName;
    for (const DisplayStat& stat : card->displayStats)
      EXPECT_TRUE(SelectedTowerUpgradePopup::ReadStat(*card, stat)) << card->skillName << " " << stat.address;
    // Each stat is checked twice: read directly from the data above, then through the pop-up
    // below, where a dash marks a value that could not be read.
    TowerUpgradeCard* shown = tab->GetTowerCard(card);
    ASSERT_NE(shown, nullptr) << card->skillName;
    // Selects the card without pressing it or waiting for the opening, since the texts are read
    // straight away.
    tab->SelectTowerUpgradeCard(shown);
    for (size_t i = 0; i < card->displayStats.size(); ++i)
      EXPECT_NE(Popup().stats[i].valueText->text, "-") << card->skillName << " " << card->displayStats[i].label;
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << log.Errors().front();
}

}  // namespace
