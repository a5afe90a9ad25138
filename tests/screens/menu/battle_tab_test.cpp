/*
 * Exercises the menu's battle page: the card of the selected world, the arrows between worlds, the
 * first-visit presentation, the start button, the lives panel and the castle picture. A test adds
 * worlds and completes battles first, then calls Build, which makes the managers, creates the page
 * and runs one frame. The order matters, because the world selected at the start follows from the
 * progress found then. Later changes to levels or to the selection are followed by
 * UpdateMenuSelectedWorld, which refreshes the card. Tests of timing step the world and tell real
 * time from game time by pausing the game.
 */
#include "screens/menu/battle_tab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_page_fixture.h"
#include "content/talent_effect.h"
#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/menu/insta_shop.h"
#include "screens/menu/progress_map.h"
#include "screens/menu/start_button.h"
#include "screens/menu/world_ui_updater.h"
#include "toolkit/time_manager.h"

namespace wktest {
namespace {

using platform::Color;

// Asks about the whole chain of parents, so a part on a hidden page counts as hidden too. Null
// counts as not shown.
bool Shown(const platform::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(const platform::GameObject* go) { return go && go->activeInHierarchy(); }
// The badge is the parent object of the streak text. Its own switch is read, so the result does
// not depend on whether the page is visible.
bool BadgeShown(const WorldUIUpdater* ui) {
  return ui->winstreakText->transform()->parent()->gameObject()->activeSelf();
}

TEST_F(BattlePageTest, TheCardShowsTheNextBattleOfTheSelectedWorld) {
  content.AddWorld(4);
  content.AddWorld(2);
  Complete(0, 1);
  Build();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  EXPECT_EQ(ui->header->text, "World 1");
  // One of four battles is completed, so the next one is the second.
  EXPECT_EQ(ui->level->text, "Battle: (2/4)");
  EXPECT_EQ(ui->level->color(), Color::white());
  EXPECT_FALSE(Shown(ui->hardBattleMarker));
  EXPECT_FALSE(ui->prevWorldIcon->gameObject()->activeSelf()) << "the first world has no presentation";
}

TEST_F(BattlePageTest, AHardBattleIsRedWithItsMarker) {
  content.AddWorld(3);
  Complete(0, 1);
  // With one battle completed, index 1 is the next battle and so the one on the card.
  ContentFixture::Edit(content.worlds[0]->levels[1]).difficultBattle = true;
  Build();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  EXPECT_EQ(ui->level->color(), (Color{1, 0.13f, 0, 1}));
  EXPECT_TRUE(Shown(ui->hardBattleMarker));
  // Back on a plain battle, the text is white again.
  Complete(0, 2);
  // Complete changes level data only; this call makes the card read it again.
  tab->UpdateMenuSelectedWorld();
  EXPECT_EQ(ui->level->color(), Color::white());
  EXPECT_FALSE(Shown(ui->hardBattleMarker));
}

TEST_F(BattlePageTest, ACompletedWorldShowsItsLastBattleWithoutRewardOrBadge) {
  content.AddWorld(4);
  content.AddWorld(6);
  Complete(0, 4);
  for (const LevelDataScriptable* level : content.worlds[0]->levels) LevelManager::SetWonFirstTime(level->levelID);
  Build();
  // World 1 has a fifth battle and the chest has a picture, so a reward does lie ahead. The
  // indicator is hidden because the world on the card is completed, not for want of a reward.
  levelManager->chestIcon = SpriteRef{"ui/chest"};
  // Completing world 0 moves the selection on to world 1, so it has to be set back.
  levelManager->SetSelectedWorld(0);
  tab->UpdateMenuSelectedWorld();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  EXPECT_EQ(ui->level->text, "Battle: (4/4)");
  EXPECT_FALSE(ui->rewardIndicator->activeSelf());
  EXPECT_FALSE(BadgeShown(ui)) << "three first-try wins before the last battle, but the world is done";
}

// firstTryWins must stay below the five levels of the test world, because it is also the index of
// the next battle.
struct StreakCase {
  const char* name;
  int firstTryWins;  // battles won at the first try just before the next one
  int lossesInARow;  // on the next battle
  bool badge;
};

class WinStreakTest : public BattlePageTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(WinStreakTest, TheBadgeShowsTwoOrMoreFirstTryWinsWithNoLossSince) {
  const StreakCase c = GetParam();
  content.AddWorld(5);
  Complete(0, c.firstTryWins);
  for (int i = 0; i < c.firstTryWins; ++i) LevelManager::SetWonFirstTime(content.worlds[0]->levels[i]->levelID);
  // Losses belong to the battle still to be won. In TwoThenALoss, levels 0 and 1 are first-try
  // wins and level 2 carries one loss, which is enough to hide a streak of two.
  LevelManager::SetLossesInARow(content.worlds[0]->levels[c.firstTryWins]->levelID, c.lossesInARow);
  Build();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  EXPECT_EQ(BadgeShown(ui), c.badge);
  if (c.badge) {
    EXPECT_EQ(ui->winstreakText->text,
              "<size=150%>" + std::to_string(c.firstTryWins) + "</size>WIN\n<size=80%>STREAK!</size>");
  }
}

// One and Two sit on either side of the threshold. The function at the end turns the name field
// into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Streaks, WinStreakTest,
                         ::testing::Values(StreakCase{"One", 1, 0, false}, StreakCase{"Two", 2, 0, true},
                                           StreakCase{"Three", 3, 0, true}, StreakCase{"TwoThenALoss", 2, 1, false}),
                         [](const ::testing::TestParamInfo<StreakCase>& info) { return std::string(info.param.name); });

// inBattles counts the rewarded battle itself: with 3 completed, battles 4 and 5 make 2. It is not
// read when found is false.
struct RewardCase {
  const char* name;
  std::vector<int> worldLevels;
  int completed;  // of world 0
  bool found;
  int inBattles;  // k
};

class RewardIndicatorTest : public BattlePageTest, public ::testing::WithParamInterface<RewardCase> {};

// Every fifth battle gives a chest, the only reward picture of this content.
TEST_P(RewardIndicatorTest, CountsTheBattlesToTheNextRewardPicture) {
  const RewardCase c = GetParam();
  for (int levels : c.worldLevels) content.AddWorld(levels);
  Complete(0, c.completed);
  // The managers are made ahead of Build so that the chest picture is set before the page's first
  // update. Build calls CreateManagers again, which has to leave this manager in place. The log
  // capture also starts early, because that first update is what writes the message.
  CreateManagers();
  levelManager->chestIcon = SpriteRef{"ui/chest"};
  LogCapture log;
  Build();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  // The expected counts start from world 0, so a different selection would make them meaningless.
  ASSERT_EQ(levelManager->SelectedWorld(), 0);
  EXPECT_EQ(ui->rewardIndicator->activeSelf(), c.found);
  EXPECT_EQ(log.Contains("No reward found", platform::LogType::Log), !c.found);
  if (!c.found) return;
  // Compares pointers, which relies on loading the same path twice giving the same sprite.
  EXPECT_EQ(ui->rewardImage->sprite.get(), platform::Sprite::Load("ui/chest").get());
  // Exactly one of the two texts shows: the counted one from two battles up, the other when the
  // very next battle brings the reward.
  EXPECT_EQ(ui->rewardInSoManyText->gameObject()->activeSelf(), c.inBattles > 1);
  EXPECT_EQ(ui->beatToRewardText->gameObject()->activeSelf(), c.inBattles == 1);
  if (c.inBattles > 1) {
    EXPECT_EQ(ui->rewardInSoManyText->text, "in " + std::to_string(c.inBattles) + " more battles");
  }
}

// InTheNextWorld adds the 2 battles left in world 0 to the 5 of the next world, giving 7.
// NoneAhead has 3 + 2 = 5 battles altogether but still no reward, because counting starts afresh
// in each world.
INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardIndicatorTest,
    ::testing::Values(RewardCase{"FiveAway", {10}, 0, true, 5}, RewardCase{"TwoAway", {10}, 3, true, 2},
                      RewardCase{"NextBattle", {10}, 4, true, 1},
                      // The battles ahead run on into the next world, whose own fifth battle counts.
                      RewardCase{"InTheNextWorld", {2, 6}, 0, true, 7}, RewardCase{"NoneAhead", {3, 2}, 0, false, 0}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

struct ButtonsCase {
  const char* name;
  int unlockedWorlds;  // worlds 0 .. n-1 unlocked (of 3)
  int selected;
  bool previous, next;
};

class WorldButtonsTest : public BattlePageTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(WorldButtonsTest, ShowOnlyTheWaysToUnlockedWorlds) {
  const ButtonsCase c = GetParam();
  for (int i = 0; i < 3; ++i) content.AddWorld(2);
  // A world opens when the one before it is completed, so n open worlds need n - 1 completed. For
  // one open world the loop does nothing.
  for (int w = 0; w + 1 < c.unlockedWorlds; ++w) Complete(w, 2);
  Build();
  // Set by hand, because the page picks its own starting world from the progress.
  levelManager->SetSelectedWorld(c.selected);
  tab->UpdateMenuSelectedWorld();
  EXPECT_EQ(tab->previousWorldButton->gameObject()->activeSelf(), c.previous);
  EXPECT_EQ(tab->nextWorldButton->gameObject()->activeSelf(), c.next);
}

// An arrow needs a neighbour that exists and is unlocked: MiddleWithNextLocked has a world 2 it
// may not go to, while Last has none after it.
INSTANTIATE_TEST_SUITE_P(Worlds, WorldButtonsTest,
                         ::testing::Values(ButtonsCase{"FirstAlone", 1, 0, false, false},
                                           ButtonsCase{"FirstWithNextOpen", 2, 0, false, true},
                                           ButtonsCase{"MiddleWithNextLocked", 2, 1, true, false},
                                           ButtonsCase{"MiddleAllOpen", 3, 1, true, true},
                                           ButtonsCase{"Last", 3, 2, true, false}),
                         [](const ::testing::TestParamInfo<ButtonsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(BattlePageTest, TheArrowsStepTheSelectionAndTheCard) {
  for (int i = 0; i < 2; ++i) content.AddWorld(2);
  Complete(0, 2);
  Build();
  ASSERT_EQ(levelManager->SelectedWorld(), 1);
  levelManager->worlds[1]->SetCompletedPresentation(true);  // no presentation in the way
  // Pressing the button instead of calling the tab covers the listener's wiring as well.
  tab->previousWorldButton->Press();
  EXPECT_EQ(levelManager->SelectedWorld(), 0);
  EXPECT_EQ(tab->selectedLevelUI->header->text, "World 1");
  EXPECT_TRUE(tab->nextWorldButton->gameObject()->activeSelf());
  tab->nextWorldButton->Press();
  EXPECT_EQ(levelManager->SelectedWorld(), 1);
  EXPECT_EQ(tab->selectedLevelUI->header->text, "World 2");
}

// World 1 reached for the first time: its card plays the presentation once.
class NewWorldPresentationTest : public BattlePageTest {
 protected:
  // The two backgrounds differ so that the test can tell which world's picture is shown. World 0
  // is completed before Build, so the page opens on world 1 with its presentation still to play.
  void SetUp() override {
    BattlePageTest::SetUp();
    content.AddWorld(2).worldBackgrounds = {SpriteRef{"backgrounds/vale_1"}};
    content.AddWorld(2).worldBackgrounds = {SpriteRef{"backgrounds/peaks_1"}};
    Complete(0, 2);
  }
};

TEST_F(NewWorldPresentationTest, RunsOnceTypingTheWordsAndBringsThePageBackAtEightSeconds) {
  Build();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  ASSERT_EQ(levelManager->SelectedWorld(), 1);
  const WorldDataScriptable* reached = content.worlds[1];
  EXPECT_TRUE(ui->PresentationRunning());
  EXPECT_TRUE(ui->prevWorldIcon->gameObject()->activeSelf());
  ASSERT_NE(ui->prevWorldIcon->sprite, nullptr);
  EXPECT_EQ(ui->prevWorldIcon->sprite->name(), "backgrounds/vale_1") << "the world left behind";
  EXPECT_FALSE(Shown(tab->battleButton)) << "the rest of the page waits";
  // The header is shrunk through its parent, the battle text on its own transform; zero keeps both
  // out of sight until their turn.
  EXPECT_EQ(ui->header->transform()->parent()->localScale().x, 0);
  EXPECT_EQ(ui->level->transform()->localScale().x, 0);

  // Letters come on real time: four in after one second and a bit, even with the game paused.
  com::Velmo::Tools::TimeManager::AddReasonForPause("test");
  // From here real time runs 1.1 s ahead of game time, which stands still until the pause is
  // lifted.
  world.Step(1.1);
  EXPECT_EQ(ui->worldComplete->text, "WORL<color=#00000000>D\nFINISHED!</color>");
  EXPECT_TRUE(ui->prevWorldIcon->gameObject()->activeSelf());
  com::Velmo::Tools::TimeManager::RemoveReasonForPause("test");
  // The text has 15 characters with the line break. The last 11 are in within these 3 seconds, 4.1
  // s of real time after the start.
  world.Step(3.0);
  EXPECT_EQ(ui->worldComplete->text, "WORLD\nFINISHED!");
  world.Step(2.1);  // 5.1 s of game time (none passed while paused)
  EXPECT_EQ(ui->worldComplete->text, "");
  EXPECT_TRUE(ui->prevWorldIcon->gameObject()->activeSelf());
  world.Step(1.5);  // 6.6 s: the header is back
  EXPECT_FALSE(ui->prevWorldIcon->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(ui->header->transform()->parent()->localScale().x, 1);
  // The world is marked as presented only at the very end, so a run cut short before that can play
  // again.
  EXPECT_FALSE(reached->CompletedPresentation());
  EXPECT_FALSE(Shown(tab->battleButton));
  world.Step(1.5);  // 8.1 s
  EXPECT_FLOAT_EQ(ui->level->transform()->localScale().x, 1);
  EXPECT_TRUE(reached->CompletedPresentation());
  EXPECT_TRUE(Shown(tab->battleButton));
  EXPECT_FALSE(ui->PresentationRunning());

  tab->UpdateMenuSelectedWorld();
  EXPECT_FALSE(ui->PresentationRunning()) << "once per world";
  EXPECT_FALSE(ui->prevWorldIcon->gameObject()->activeSelf());
}

TEST_F(NewWorldPresentationTest, LeavingThePageMidwayRestoresItAndPlaysAgainNextTime) {
  Build();
  WorldUIUpdater* ui = tab->selectedLevelUI;
  // Midway: the words are partly typed and the header is still shrunk, so there is something to
  // restore.
  world.Step(2.0);
  page->gameObject()->SetActive(false);
  EXPECT_FALSE(ui->PresentationRunning());
  EXPECT_FALSE(content.worlds[1]->CompletedPresentation());
  // Shown needs the page active again. Enabling it brings back the normal look without replaying;
  // the next update of the selected world starts the presentation from the beginning.
  page->gameObject()->SetActive(true);
  EXPECT_TRUE(Shown(tab->battleButton));
  EXPECT_EQ(ui->worldComplete->text, "");
  EXPECT_FLOAT_EQ(ui->header->transform()->parent()->localScale().x, 1);
  tab->UpdateMenuSelectedWorld();
  EXPECT_TRUE(ui->PresentationRunning());
}

TEST_F(BattlePageTest, ThePartsOfThePageSitInsideItAndApart) {
  content.AddWorld(3);
  Build();
  // Three battles hold no reward, so the indicator would be hidden; it is switched on to be
  // measured with the other parts.
  tab->selectedLevelUI->rewardIndicator->SetActive(true);
  // World rectangles make parts under different parents comparable. The cast holds only for
  // components that sit on a RectTransform, as the parts listed below do.
  auto box = [](const platform::Component* c) {
    return static_cast<platform::RectTransform*>(c->transform())->WorldRect();
  };
  const platform::Rect pageBox = page->WorldRect();
  const std::vector<std::pair<const char*, platform::Rect>> parts = {
      {"card", box(tab->selectedLevelUI)},
      {"reward", box(tab->selectedLevelUI->rewardIndicator->transform())},
      {"previous", box(tab->previousWorldButton)},
      {"next", box(tab->nextWorldButton)},
      {"map", box(platform::SceneManager::FindObjectOfType<ProgressMap>(true))},
      {"castle", box(tab->castleImage)},
      {"start", box(tab->battleButton)}};
  for (const auto& [name, r] : parts) {
    EXPECT_GE(r.xMin(), pageBox.xMin()) << name;
    EXPECT_LE(r.xMax(), pageBox.xMax()) << name;
    EXPECT_GE(r.yMin(), pageBox.yMin()) << name;
    EXPECT_LE(r.yMax(), pageBox.yMax()) << name;
  }
  // Starting j at i + 1 compares each pair once and never a part with itself.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const platform::Rect a = parts[i].second, b = parts[j].second;
      // Two rectangles are apart when one ends before the other begins on either axis. Touching
      // edges are allowed.
      const bool apart = a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() || b.yMax() <= a.yMin();
      EXPECT_TRUE(apart) << parts[i].first << " overlaps " << parts[j].first;
    }
  // The y axis points up, so the button's top edge has to lie below the castle's bottom edge.
  EXPECT_LT(box(tab->battleButton).yMax(), box(tab->castleImage).yMin()) << "the start button under the castle";
}

// The count includes the line break, so 6 is the whole first word and the break. Letters still to
// come stay in the string with a fully transparent colour, which keeps the words from shifting as
// they are typed. At 15 nothing remains and the tag is gone.
TEST(WorldUIUpdaterText, TypedTextKeepsTheRestInvisible) {
  EXPECT_EQ(WorldUIUpdater::TypedText(0), "<color=#00000000>WORLD\nFINISHED!</color>");
  EXPECT_EQ(WorldUIUpdater::TypedText(6), "WORLD\n<color=#00000000>FINISHED!</color>");
  EXPECT_EQ(WorldUIUpdater::TypedText(15), "WORLD\nFINISHED!");
}

TEST_F(BattlePageTest, WithoutALifeTheStartButtonOpensTheLivesPanelAndLoadsNothing) {
  content.AddWorld(3);
  Build();
  while (playerData->Lives() > 0) playerData->LoseLife();
  ASSERT_FALSE(tab->purchaseLivesPanel->activeSelf());
  tab->battleButton->Press();
  EXPECT_TRUE(tab->purchaseLivesPanel->activeSelf());
  EXPECT_TRUE(tab->refillLivesButton->interactable());
  EXPECT_EQ(ClosingEffects(), 0u);
  // A real start loads the game within 0.25 s, so half a second is long enough to rule one out.
  world.Step(0.5);
  EXPECT_FALSE(GameLoaded());
}

TEST_F(BattlePageTest, WithALifeTheStartButtonLoadsTheGameInNormalModeOnRealTimeOnce) {
  content.AddWorld(3);
  Build();
  // Hunt mode is set first so that the switch to normal mode can be seen.
  levelManager->SetGameMode(LevelManager::GameMode::Hunt);
  const int selected = levelManager->SelectedWorld();
  tab->battleButton->Press();
  // The second press falls into the delay before the load and must not start another closing
  // effect.
  tab->battleButton->Press();
  EXPECT_EQ(levelManager->CurrentGameMode(), LevelManager::GameMode::Normal);
  EXPECT_EQ(levelManager->SelectedWorld(), selected);
  EXPECT_EQ(ClosingEffects(), 1u);
  com::Velmo::Tools::TimeManager::AddReasonForPause("test");  // real time, not game time
  // The load is due between 0.15 and 0.25 s after the press; the two steps check either side of
  // it.
  world.Step(0.15);
  EXPECT_FALSE(GameLoaded());
  world.Step(0.1);
  EXPECT_TRUE(GameLoaded());
}

TEST_F(BattlePageTest, RefillPaysAHundredGemsAndFillsTheLivesClosingThePanel) {
  content.AddWorld(3);
  Build();
  // Lives have to be missing before the panel is opened, since it stays shut when they are full.
  playerData->LoseLife();
  playerData->LoseLife();
  // Leaves exactly 130 gems whatever the player had, so the refill ends at 130 - 100 = 30.
  SetWallet(CurrencyType::Gems, 130);
  tab->OpenPurchaseLivesPanel();
  ASSERT_TRUE(tab->purchaseLivesPanel->activeSelf());
  tab->refillLivesButton->Press();
  EXPECT_EQ(playerData->Gems(), 30);
  EXPECT_TRUE(playerData->LivesAreFull());
  EXPECT_FALSE(tab->purchaseLivesPanel->activeSelf());
  EXPECT_FALSE(tab->refillLivesButton->interactable());
  // Full lives: the panel does not open and nothing more is charged.
  tab->OpenPurchaseLivesPanel();
  EXPECT_FALSE(tab->purchaseLivesPanel->activeSelf());
  // Called directly because the button is disabled by now: the method has to refuse on its own
  // when lives are full.
  tab->RefillLives();
  EXPECT_EQ(playerData->Gems(), 30);
}

TEST_F(BattlePageTest, RefillShortOfGemsOpensTheGemQuickShop) {
  content.AddWorld(3);
  Build();
  // The shop is made after the page, so the page cannot have been tied to it while it was built.
  InstaShop* gemShop = MakeManager<InstaShop>("GemShop", [](InstaShop& s) { s.currencyType = CurrencyType::Gems; });
  playerData->LoseLife();
  // One gem short of the price. The press must open the shop once and leave gems, lives and the
  // open panel as they were.
  SetWallet(CurrencyType::Gems, 99);
  tab->OpenPurchaseLivesPanel();
  tab->refillLivesButton->Press();
  EXPECT_EQ(gemShop->openCount, 1);
  EXPECT_EQ(playerData->Gems(), 99);
  EXPECT_EQ(playerData->Lives(), playerData->MaxLives() - 1);
  EXPECT_TRUE(tab->purchaseLivesPanel->activeSelf());
}

TEST_F(BattlePageTest, StartingPlaysTheMenuMusicLooping) {
  content.AddWorld(1);
  // Drops earlier requests, so that only music asked for while the page is built can pass.
  platform::Audio::Recorder().Clear();
  Build();
  bool music = false;
  for (const auto& r : platform::Audio::Recorder().requests)
    music = music || (r.kind == platform::RecordingAudioPlayer::Kind::Music && r.clipName == "music_menu" && r.looped);
  EXPECT_TRUE(music);
}

// Makes a picture with nothing drawn in it, since the castle test needs only a size. The width and
// the fixed height of 70 come from the SVG header.
std::shared_ptr<platform::Sprite> Picture(const std::string& name, int width) {
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                          "\" height=\"70\" viewBox=\"0 0 " + std::to_string(width) + " 70\"></svg>";
  std::vector<std::byte> bytes;
  for (char ch : svg) bytes.push_back(static_cast<std::byte>(ch));
  return platform::Sprite::FromBytes(name, std::move(bytes), true);
}

struct CastleCase {
  float talent;
  int index;
  bool error;
};

class CastleImageTest : public BattlePageTest, public ::testing::WithParamInterface<CastleCase> {};

// The displayed size is the picture's divided by 3.5: a width of 280 becomes 80, and the common
// height of 70 becomes 20.
TEST_P(CastleImageTest, FollowsTheCastleSizeTalentAtAThirdAndAHalfOfItsSize) {
  const CastleCase c = GetParam();
  content.AddWorld(1);
  // The row with 0 grants no talent at all and so covers a player who lacks it.
  if (c.talent != 0) GiveTalents({{TalentEffect::CastleSize, c.talent}});
  LogCapture log;  // the page's own first update asks for the same picture
  Build();
  // The page has already updated once with its own pictures. These four replace them, and the log
  // is emptied so that only the call below is counted.
  tab->castleSprites = {Picture("c0", 140), Picture("c1", 280), Picture("c2", 350), Picture("c3", 420)};
  log.messages.clear();
  tab->UpdateCastleImage();
  EXPECT_EQ(tab->castleImage->sprite, tab->castleSprites[c.index]);
  EXPECT_NEAR(tab->castleImage->rectTransform()->sizeDelta().x, tab->castleSprites[c.index]->size().x / 3.5f, 1e-3f);
  EXPECT_NEAR(tab->castleImage->rectTransform()->sizeDelta().y, 20, 1e-3f);
  EXPECT_EQ(log.Count(platform::LogType::Error), c.error ? 1u : 0u);
}

// The index is one above the talent: 0 gives 1 and 1 gives 2. A talent of 2.5 lands on 3 without
// an error. A talent of 4 would need index 5, past the last of the four pictures, so the last one
// is used and one error is logged.
INSTANTIATE_TEST_SUITE_P(Talents, CastleImageTest,
                         ::testing::Values(CastleCase{0, 1, false}, CastleCase{1, 2, false}, CastleCase{2.5f, 3, false},
                                           CastleCase{4, 3, true}));

}  // namespace
}  // namespace wktest
