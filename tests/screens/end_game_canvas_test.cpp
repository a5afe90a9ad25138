/*
 * Ends battles on demand and checks the screen that follows: the rewards it lists and pays, its
 * timed opening, the video offer and the way back to the menu. A test first fills `content` and,
 * for a hunt, sets the mode, then calls Start to build the towers, and Win or Lose to end the
 * battle and get the screen. Rewards are listed and paid by then, but tiles and buttons appear as
 * the show runs, so tests of those call FinishShow first. Balances are read from the player data
 * and the tower collection, apart from what the screen claims.
 */
#include "screens/end_game_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/gold_handler.h"
#include "content/tower_skill_card_data.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/towers_manager.h"
#include "screens/canvas_close_effect.h"
#include "screens/effects/sound_manager.h"
#include "screens/end_game_reward.h"
#include "skills/skills_manager.h"
#include "support/fake_video_service.h"
#include "towers/tower.h"

namespace wktest {
namespace {

using com::Velmo::Tools::TimeManager;

// A tower that needs no level objects.
class PlainTower : public Tower {
 public:
  // Empty, so that building a tower runs no augmentation or upgrade code.
  void CheckForMetalevelAugmentations() override {}
  void Upgrade() override {}
};

// Battles that end on demand, with tower cards known to the tower collection and plain towers
// built on the castle. "MenuScene" is an empty scene here, so the tests see when it loads.
class EndScreenTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    platform::SceneManager::RegisterScene("MenuScene", [](platform::Scene&) {});
  }
  void TearDown() override {
    // The factory is static and the fake video service is installed globally, so both are undone
    // after each test, or the next one would inherit them.
    PlayerCastle::towerPrefabFactory = nullptr;
    FakeVideoService::Uninstall();
    BattleTest::TearDown();
  }

  // A castle of `slots` tower places (the size level the castle picks without talents).
  void CastleSlots(int slots) {
    // To be called before Start, so that the towers added there find their places. They stand 1
    // apart: six slots run from x = -2.5 to 2.5.
    std::vector<platform::Vector2> places;
    for (int i = 0; i < slots; ++i) places.push_back({-2.5f + i, 0.8f});
    field.castle.sizeLevels[1].towerPositions = places;
  }

  // The battle of the selection with `towers` towers built, the draft and spawner switched off.
  void Start(int towers) {
    for (int i = 0; i < towers; ++i) {
      TowerSkillCardData& card = cards.emplace_back();
      card.skillName = "Tower " + std::to_string(i);
    }
    // The cards are all made before this point, because the collection receives pointers to them
    // while it is being set up.
    towersManager = MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const TowerSkillCardData& card : cards) m.allTowers.push_back(&card);
    });
    StartQuietBattle();
    battle.skillsManager->gameObject()->SetActive(false);
    // Has to be set before the AddTower calls below, which build their towers through it.
    PlayerCastle::towerPrefabFactory = [](const TowerSkillCardData& card) {
      return platform::Prefab(card.skillName, [](platform::Transform* parent) {
        platform::GameObject* go = platform::GameObject::Create("Tower", parent);
        go->AddComponent<PlainTower>();
        return go;
      });
    };
    for (const TowerSkillCardData& card : cards) battle.playerCastle->AddTower(card);
    world.StepFrame();
  }

  // Picks up `gold` as a pickup does: the battle's count and the wallet.
  void PickUpGold(int gold) {
    // Two separate stores: the battle's count feeds the gold listed on the screen, the wallet is
    // the player's balance. Writing just one would make the list and the wallet disagree.
    battle.goldHandler->AddGold(gold);
    playerData->AddCurrency(CurrencyType::Gold, gold);
  }

  // Two frames give the screen time to open. The result is null if none did, so callers assert it
  // before use.
  EndGameCanvas* Win() {
    battle.waveManager->LevelCompleted();
    world.StepFrames(2);
    return EndGameCanvas::Current();
  }
  // A loss starts from the castle's death and is given three frames, one more than a win.
  EndGameCanvas* Lose() {
    battle.playerCastle->Die();
    world.StepFrames(3);
    return EndGameCanvas::Current();
  }
  // Real time through the whole show routine (a paused game included).
  void FinishShow(EndGameCanvas* screen) {
    // Stops after 20 * 0.5 = 10 s at the latest, so a show that never ends fails the test instead
    // of hanging it.
    for (int i = 0; i < 20 && !screen->showFinished; ++i) world.Step(0.5);
    ASSERT_TRUE(screen->showFinished);
  }

  // Keeps the list's order, so a comparison checks which reward comes first and last as well as
  // which are there.
  static std::vector<GameRewardType> Types(const std::vector<GameReward>& rewards) {
    std::vector<GameRewardType> types;
    for (const GameReward& r : rewards) types.push_back(r.rewardType);
    return types;
  }
  static int Sum(const std::vector<GameReward>& rewards, GameRewardType type) {
    int sum = 0;
    for (const GameReward& r : rewards) sum += r.rewardType == type ? r.amount : 0;
    return sum;
  }
  // Asks the collection rather than the screen, so it shows what was really paid.
  int TowerExp() const {
    int sum = 0;
    for (const TowerSkillCardData& card : cards) sum += towersManager->GetExp(card.skillID);
    return sum;
  }
  bool MenuLoaded() const { return platform::SceneManager::GetActiveScene().name() == "MenuScene"; }

  // A deque, because adding at its end does not move the cards already in it and the collection
  // points at them.
  std::deque<TowerSkillCardData> cards;
  TowersManager* towersManager = nullptr;
};

// ---- what a win lists and pays ----

struct XPCase {
  const char* name;
  bool replay;
  // Total over the castle's towers, not the amount for one of them.
  int expectedXP;
};

class EndScreenXPTest : public EndScreenTest, public ::testing::WithParamInterface<XPCase> {};

TEST_P(EndScreenXPTest, AWinListsGoldThenTowerExperienceAndPaysIt) {
  const XPCase c = GetParam();
  content.AddWorld(1);
  // Completing the level before the battle starts is what makes this win a replay.
  if (c.replay) content.worlds[0]->levels[0]->SetCompleted(true);
  Start(3);
  PickUpGold(7);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  const std::vector<GameReward>& list = screen->rewardList;
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0].rewardType, GameRewardType::Coins);
  // 7 picked up + 25 for the win = 32.
  EXPECT_EQ(list[0].amount, 32) << "the picked-up gold and the 25 of the win";
  std::set<const com::Velmo::Tools::UniqueID*> towers;
  // Starts at 1 because entry 0 is the gold.
  for (size_t i = 1; i < list.size(); ++i) {
    EXPECT_EQ(list[i].rewardType, GameRewardType::TowerXP) << i;
    EXPECT_GT(list[i].amount, 0) << i;
    towers.insert(list[i].towerID);
  }
  // The set drops repeated IDs, so equal sizes mean that no tower is listed twice.
  EXPECT_EQ(towers.size(), list.size() - 1) << "one tile per tower";
  EXPECT_LE(list.size() - 1, 3u);
  EXPECT_EQ(Sum(list, GameRewardType::TowerXP), c.expectedXP);
  EXPECT_EQ(TowerExp(), c.expectedXP) << "paid into the collection at once";

  // The tiles follow the list, each filled from its reward.
  FinishShow(screen);
  // The tiles are compared after the show, which creates them; the list itself was complete
  // before.
  ASSERT_EQ(screen->rewardTiles.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    ASSERT_NE(screen->rewardTiles[i], nullptr);
    EXPECT_EQ(screen->rewardTiles[i]->reward.rewardType, list[i].rewardType) << i;
    EXPECT_EQ(screen->rewardTiles[i]->amountTxt->text, std::to_string(list[i].amount)) << i;
    EXPECT_EQ(screen->rewardTiles[i]->towerID, list[i].towerID) << i;
    EXPECT_FALSE(screen->rewardTiles[i]->doubleRewardIndicator->activeSelf()) << i;
    EXPECT_FLOAT_EQ(screen->rewardTiles[i]->transform()->localScale().x, 1) << i;
  }
}

// A replay pays half the experience of a first completion, 5 instead of 10.
INSTANTIATE_TEST_SUITE_P(Completion, EndScreenXPTest,
                         ::testing::Values(XPCase{"FirstCompletion", false, 10}, XPCase{"Replay", true, 5}),
                         [](const ::testing::TestParamInfo<XPCase>& info) { return std::string(info.param.name); });

TEST_F(EndScreenTest, NoMoreThanFourOfSixTowersGetExperience) {
  // Six places for six towers; the check after Start makes sure they were all built, since with
  // four or fewer the cap could not be seen.
  CastleSlots(6);
  content.AddWorld(1);
  Start(6);
  ASSERT_EQ(battle.playerCastle->towers.size(), 6u);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  // Many more draws of the same award over the same castle: each stays within four towers.
  bool reachedFour = false;
  for (int draw = 0; draw < 30; ++draw) {
    // Each call appends to the same list, so the old length marks where this draw's entries begin.
    const size_t before = screen->rewardList.size();
    screen->AddTowersXPRewards(10);
    std::vector<GameReward> added(screen->rewardList.begin() + static_cast<long>(before), screen->rewardList.end());
    EXPECT_LE(added.size(), 4u) << draw;
    EXPECT_EQ(Sum(added, GameRewardType::TowerXP), 10) << draw;
    reachedFour = reachedFour || added.size() == 4;
  }
  EXPECT_TRUE(reachedFour) << "ten points over six towers nearly always reach the cap";
  // The win's own 10 plus 30 draws of 10 make 310: a draw pays the collection as well as extending
  // the list.
  EXPECT_EQ(TowerExp(), 10 + 30 * 10);
}

TEST_F(EndScreenTest, FirstWinOfADifficultBattlePaysThirtyGemsLast) {
  content.AddWorld(2);
  ContentFixture::Edit(content.worlds[0]->levels[0]).difficultBattle = true;
  Start(1);
  // Read after Start and before the win, so the difference is what the win paid.
  const int gems = playerData->Gems();
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Types(screen->rewardList),
            (std::vector<GameRewardType>{GameRewardType::Coins, GameRewardType::TowerXP, GameRewardType::Gems}));
  EXPECT_EQ(screen->rewardList.back().amount, 30);
  EXPECT_EQ(playerData->Gems(), gems + 30);
}

TEST_F(EndScreenTest, ReplayOfADifficultBattlePaysNoGems) {
  content.AddWorld(1);
  ContentFixture::Edit(content.worlds[0]->levels[0]).difficultBattle = true;
  content.worlds[0]->levels[0]->SetCompleted(true);
  Start(1);
  const int gems = playerData->Gems();
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Sum(screen->rewardList, GameRewardType::Gems), 0);
  // The exact list also rules out a gem entry with an amount of 0, which the sum above would let
  // through.
  EXPECT_EQ(Types(screen->rewardList), (std::vector<GameRewardType>{GameRewardType::Coins, GameRewardType::TowerXP}));
  EXPECT_EQ(playerData->Gems(), gems);
}

struct HuntCase {
  int starsBefore;
  // Gems on top of the hunt's own 40: with 2 stars before the win, 40 + 50 = 90 are paid.
  int expectedBonus;
};

class EndScreenHuntTest : public EndScreenTest, public ::testing::WithParamInterface<HuntCase> {};

TEST_P(EndScreenHuntTest, AWonHuntPaysTheGemsOfItsStarsBeforeTheWin) {
  const HuntCase c = GetParam();
  content.AddWorld(2, 1);
  // A reference into the content, so the star added by the win can be read back through it.
  Hunt& hunt = content.worldRecords.back().hunts[0];
  hunt.gemsReward = 40;
  hunt.SetStarsCompleted(c.starsBefore);
  // Called here, ahead of Start, because the level manager must exist to take the mode and the
  // hunt.
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  levelManager->SetSelectedHunt(hunt);
  Start(1);
  const int gems = playerData->Gems();
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  // The win has already added its star by now, so the cases are keyed by the count before it.
  EXPECT_EQ(hunt.StarsCompleted(), c.starsBefore + 1);
  ASSERT_FALSE(screen->rewardList.empty());
  EXPECT_EQ(screen->rewardList.front().rewardType, GameRewardType::Coins);
  EXPECT_EQ(screen->rewardList.back().rewardType, GameRewardType::Gems);
  EXPECT_EQ(screen->rewardList.back().amount, 40 + c.expectedBonus);
  EXPECT_EQ(playerData->Gems(), gems + 40 + c.expectedBonus);
}

INSTANTIATE_TEST_SUITE_P(Stars, EndScreenHuntTest, ::testing::Values(HuntCase{0, 0}, HuntCase{2, 50}, HuntCase{4, 50}),
                         [](const ::testing::TestParamInfo<HuntCase>& info) {
                           // Named by the stars after the win: 2 before becomes NowStars3.
                           return "NowStars" + std::to_string(info.param.starsBefore + 1);
                         });

// ---- a loss ----

TEST_F(EndScreenTest, LostWorldBattleShowsTheLifeMarkerAndPaysNoExperience) {
  content.AddWorld(2);
  Start(2);
  EndGameCanvas* screen = Lose();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->victory);
  EXPECT_TRUE(screen->loseLifeIndicator->activeSelf());
  EXPECT_TRUE(screen->topDefeat->activeSelf());
  EXPECT_FALSE(screen->topVictory->activeSelf());
  // World and level are counted from 1 in the text, though both have index 0 in the content.
  EXPECT_EQ(screen->infoTextDefeat->text, "Battle 1-1");
  // The gold entry is listed even though nothing was picked up in this battle.
  EXPECT_EQ(Types(screen->rewardList), std::vector<GameRewardType>{GameRewardType::Coins});
  EXPECT_EQ(TowerExp(), 0);
}

TEST_F(EndScreenTest, LostHuntShowsNoLifeMarker) {
  content.AddWorld(2, 1);
  CreateManagers();
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  levelManager->SetSelectedHunt(content.worlds[0]->hunts[0]);
  Start(2);
  EndGameCanvas* screen = Lose();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->loseLifeIndicator->activeSelf());
  // The rewards match those of a lost world battle; the life marker is what differs.
  EXPECT_EQ(Types(screen->rewardList), std::vector<GameRewardType>{GameRewardType::Coins});
  EXPECT_EQ(TowerExp(), 0);
}

// ---- the show ----

TEST_F(EndScreenTest, TheShowRunsOnRealTimeWhileTheGameIsPaused) {
  content.AddWorld(2);
  Start(1);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  TimeManager::AddReasonForPause("OptionsPanel");
  // Lets the pause reach the time scale, which the next line requires to be 0; otherwise the show
  // could pass on game time.
  world.StepFrames(2);
  ASSERT_EQ(platform::Time::timeScale, 0);
  EXPECT_LT(screen->canvasGroup->alpha, 0.5f);
  EXPECT_FLOAT_EQ(screen->topPivot->localScale().x, 0);
  EXPECT_FLOAT_EQ(screen->menuBtn->transform()->localScale().x, 0);
  // Long enough for the 0.3 s fade, but short of the header's 0.6 s.
  world.Step(0.35);
  EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 1) << "faded in over 0.3 s of real time";
  EXPECT_FLOAT_EQ(screen->topPivot->localScale().x, 0) << "the header waits 0.6 s";
  FinishShow(screen);
  EXPECT_FLOAT_EQ(screen->canvasGroup->alpha, 1);
  EXPECT_FLOAT_EQ(screen->topPivot->localScale().x, 1);
  EXPECT_FLOAT_EQ(screen->rewardsPanel->localScale().x, 1);
  EXPECT_FLOAT_EQ(screen->menuBtn->transform()->localScale().x, 1);
  EXPECT_EQ(screen->rewardTiles.size(), screen->rewardList.size());
}

// Coins still land after the battle is decided; the rewards the panel shows are on disk by the
// time it opens, not a second later by the auto-save.
TEST_F(EndScreenTest, WhatTheRewardsPanelShowsIsSavedWhenItOpens) {
  content.AddWorld(2);
  Start(2);
  EndGameCanvas* screen = Lose();
  ASSERT_NE(screen, nullptr);
  world.Step(1.0);
  // Gold gained after the screen opened leaves unsaved changes, so a later clean state must come
  // from a save made during the show.
  PickUpGold(3);
  ASSERT_TRUE(platform::Prefs::IsDirty());
  ASSERT_FLOAT_EQ(screen->rewardsPanel->localScale().x, 0) << "the panel opens 1.2 s into the show";
  // Crosses the 1.2 s mark: 1.0 + 0.3 s have been stepped since the screen opened.
  world.Step(0.3);
  EXPECT_GT(screen->rewardsPanel->localScale().x, 0);
  EXPECT_FALSE(platform::Prefs::IsDirty()) << "the late coins were saved as the panel opened";
}

TEST_F(EndScreenTest, TheButtonCurveStartsAtZeroOvershootsAndEndsAtOne) {
  EXPECT_NEAR(EndGameCanvas::ButtonEase(0), 0, 1e-5);
  EXPECT_NEAR(EndGameCanvas::ButtonEase(1), 1, 1e-6);
  float peak = 0;
  // Samples the curve at 101 points from 0 to 1, since the overshoot lies between the two ends.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EndGameCanvas::ButtonEase(i / 100.0f));
  EXPECT_GT(peak, 1.05f) << "an ease-out-back curve overshoots before it settles";
}

// ---- the video offer ----

struct OfferCase {
  const char* name;
  // Also the index of the level being fought: with 0 completed it is the first, with 1 the second.
  int completedBefore;  // world 0's levels completed before the battle
  bool videoAvailable;
  bool offered;
};

class EndScreenOfferTest : public EndScreenTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(EndScreenOfferTest, TheVideoIsOfferedOnlyPastTheFirstBattle) {
  const OfferCase c = GetParam();
  FakeVideoService& videos = FakeVideoService::Install();
  videos.available = c.videoAvailable;
  content.AddWorld(4);
  for (int i = 0; i < c.completedBefore; ++i) content.worlds[0]->levels[i]->SetCompleted(true);
  Start(1);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  FinishShow(screen);
  EXPECT_EQ(screen->videoOffered, c.offered);
  EXPECT_EQ(screen->extraRewardBtn->gameObject()->activeSelf(), c.offered);
  // The way back to the menu is there whether or not a video is offered.
  EXPECT_TRUE(screen->menuBtn->gameObject()->activeSelf());
}

// The second and third cases differ just in availability, so both conditions, progress and a video
// at hand, are shown to matter.
INSTANTIATE_TEST_SUITE_P(Offer, EndScreenOfferTest,
                         ::testing::Values(OfferCase{"FirstLevel", 0, true, false},
                                           OfferCase{"SecondLevel", 1, true, true},
                                           OfferCase{"SecondLevelWithoutVideo", 1, false, false}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

TEST_F(EndScreenTest, ALossNeverOffersTheVideo) {
  FakeVideoService::Install();
  content.AddWorld(4);
  // Two completed levels and an installed video service would allow the offer after a win, so the
  // loss alone holds it back.
  content.worlds[0]->levels[0]->SetCompleted(true);
  content.worlds[0]->levels[1]->SetCompleted(true);
  Start(1);
  EndGameCanvas* screen = Lose();
  ASSERT_NE(screen, nullptr);
  FinishShow(screen);
  EXPECT_FALSE(screen->extraRewardBtn->gameObject()->activeSelf());
}

TEST_F(EndScreenTest, TheDoubleRewardPaysTheGoldOnceMoreAndLeavesForTheMenu) {
  FakeVideoService& videos = FakeVideoService::Install();
  AdsManager::Instance();
  content.AddWorld(4);
  content.worlds[0]->levels[0]->SetCompleted(true);
  Start(1);
  // Taken before the pickup, so the 7 gold collected in battle counts as gained.
  const int walletAtStart = playerData->Gold();
  PickUpGold(7);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  FinishShow(screen);
  const int gained = battle.gameManager->CurrentGoldGained();
  ASSERT_EQ(gained, 32);
  // The single amount is already in the wallet, so the double reward has to add 32 once more, not
  // 64.
  EXPECT_EQ(playerData->Gold(), walletAtStart + gained);
  ASSERT_TRUE(screen->extraRewardBtn->gameObject()->activeSelf());
  // Two reasons at once, to show that the reward clears both and not just the one of its own
  // panel.
  TimeManager::AddReasonForPause("CardSelectionUI");
  TimeManager::AddReasonForPause("OptionsPanel");

  screen->extraRewardBtn->Press();
  EXPECT_EQ(videos.requests, std::vector<std::string>{"RV_EndLevelEarning"});
  // Pressing the button merely requests the video; the gold is paid when the service reports the
  // reward.
  videos.Reward("RV_EndLevelEarning");
  EXPECT_EQ(playerData->Gold(), walletAtStart + 2 * gained) << "the battle's gold twice in total";
  EXPECT_FALSE(TimeManager::Paused()) << "every pause reason removed";
  EXPECT_FALSE(screen->extraRewardBtn->gameObject()->activeSelf());
  EXPECT_FALSE(screen->menuBtn->gameObject()->activeSelf());
  EXPECT_TRUE(screen->rewardTiles.front()->doubleRewardIndicator->activeSelf()) << "marked on the gold tile";
  // Called directly because the button is hidden by now; the wallet must not change again.
  screen->ClickedDoubleReward();
  EXPECT_EQ(playerData->Gold(), walletAtStart + 2 * gained) << "one double reward per screen";

  // The leave runs in two stages: at 1.9 s nothing has started, by 2.1 s the closing effect
  // exists, and by 2.35 s the menu is loaded.
  world.Step(1.9);
  EXPECT_FALSE(MenuLoaded());
  EXPECT_EQ(platform::SceneManager::FindObjectOfType<CanvasCloseEffect>(), nullptr);
  world.Step(0.2);
  EXPECT_NE(platform::SceneManager::FindObjectOfType<CanvasCloseEffect>(), nullptr) << "the menu is on its way";
  EXPECT_FALSE(MenuLoaded());
  world.Step(0.25);
  EXPECT_TRUE(MenuLoaded());
}

TEST_F(EndScreenTest, TheMenuButtonLoadsTheMenuAFifthOfASecondLater) {
  content.AddWorld(2);
  Start(1);
  EndGameCanvas* screen = Lose();
  ASSERT_NE(screen, nullptr);
  FinishShow(screen);
  TimeManager::AddReasonForPause("CardSelectionUI");
  screen->menuBtn->Press();
  // The effect exists as soon as the press returns, without a frame in between.
  EXPECT_NE(platform::SceneManager::FindObjectOfType<CanvasCloseEffect>(), nullptr);
  EXPECT_FALSE(TimeManager::HasReasonForPause("CardSelectionUI"));
  screen->menuBtn->Press();  // a second press changes nothing
  EXPECT_EQ(platform::SceneManager::FindObjectsOfType<CanvasCloseEffect>().size(), 1u);
  // 0.15 s is still short of the 0.2 s delay; the next step brings it to 0.25 s.
  world.Step(0.15);
  EXPECT_FALSE(MenuLoaded());
  world.Step(0.1);
  EXPECT_TRUE(MenuLoaded());
}

// ---- the tiles and the music ----

TEST_F(EndScreenTest, ATileShowsItsRewardsPictureAndAmountByType) {
  content.AddWorld(2);
  Start(1);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  // Made straight from the screen's own tile prefab, so LoadData can be tried with types this
  // battle does not pay.
  auto* tile = platform::Instantiate<EndGameReward>(screen->endGameRewardObj, screen->rewardsPivot);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->image, nullptr);
  ASSERT_NE(tile->amountTxt, nullptr);
  // Distinct pictures, so that the test sees which one a tile took (headless loads none).
  tile->goldSprite = std::make_shared<platform::Sprite>(*platform::Sprite::White());
  tile->gemsSprite = std::make_shared<platform::Sprite>(*platform::Sprite::White());
  tile->expSprite = std::make_shared<platform::Sprite>(*platform::Sprite::White());
  const std::shared_ptr<platform::Sprite> before = std::make_shared<platform::Sprite>(*platform::Sprite::White());
  struct Case {
    GameRewardType type;
    std::shared_ptr<platform::Sprite> picture;  // null: the picture stays as it was
    bool amountShown;
  };
  for (const Case& c :
       {Case{GameRewardType::Coins, tile->goldSprite, true}, Case{GameRewardType::Gems, tile->gemsSprite, true},
        Case{GameRewardType::Experience, tile->expSprite, true}, Case{GameRewardType::Item, nullptr, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Picture and marker are put in a known state before each case, so a value left by the
    // previous one cannot pass for the work of LoadData.
    tile->image->sprite = before;
    tile->doubleRewardIndicator->SetActive(true);
    GameReward reward;
    reward.rewardType = c.type;
    reward.amount = 17;
    tile->LoadData(reward);
    // An item has no picture of its own here, so the one set above must still be in place.
    EXPECT_EQ(tile->image->sprite, c.picture ? c.picture : before);
    EXPECT_EQ(tile->amountTxt->gameObject()->activeSelf(), c.amountShown);
    if (c.amountShown) {
      EXPECT_EQ(tile->amountTxt->text, "17");
    }
    EXPECT_FALSE(tile->doubleRewardIndicator->activeSelf());
  }
}

TEST_F(EndScreenTest, TheMusicIsMutedFromTheScreenUntilTheMenuLoads) {
  // Created before the battle ends, because the mute is requested when the screen opens.
  auto* sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  content.AddWorld(2);
  Start(1);
  EndGameCanvas* screen = Win();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(platform::Audio::Recorder().IsMuted(platform::AudioTrack::Music));
  EXPECT_NE(std::find(sound->reasonsForMuteMusic.begin(), sound->reasonsForMuteMusic.end(), "EOG"),
            sound->reasonsForMuteMusic.end());
  FinishShow(screen);
  screen->ReturnToMenu();
  // Passes the 0.2 s delay, so the menu scene has loaded, and it is this load that lifts the mute.
  world.Step(0.3);
  ASSERT_TRUE(MenuLoaded());
  EXPECT_TRUE(sound->reasonsForMuteMusic.empty());
  EXPECT_FALSE(platform::Audio::Recorder().IsMuted(platform::AudioTrack::Music));
}

}  // namespace
}  // namespace wktest
