/*
 * Follows a reward chest from payout to closing. CreateChest pays the reward at once and prepares
 * one hidden tile for each part of it. Taps then play effects until the fifth opens the chest, the
 * tiles appear one after another, and a final tap closes it. Because payment does not depend on
 * the presentation, the tests check it right after creation and again when the chest is gone.
 * Random state and the audio and haptics recorders are shared, so tests seed or clear them where
 * the result depends on it.
 */
#include "screens/chest/chest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

#include "content/chest_data.h"
#include "content/item_data.h"
#include "content/tower_skill_card_data.h"
#include "platform/app/screen.h"
#include "platform/audio/audio.h"
#include "platform/audio/haptics.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/progression_fixture.h"
#include "progression/towers_manager.h"
#include "screens/chest/chest_feedback.h"
#include "screens/chest/chest_presentation.h"
#include "screens/chest/gear_item_element.h"
#include "screens/effects/sound_manager.h"

namespace {

using platform::Audio;
using platform::HapticPreset;
using platform::Haptics;
using platform::RecordingAudioPlayer;

// Owns what a chest works with: the player data that receives items, the sound manager that lowers
// the music, and the tower cards that ChestData and the managers refer to by address.
class ChestTest : public wktest::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    // Makes (540, 960), the point Tap uses, the centre of the screen.
    platform::Screen::SetSize(1080, 1920);
    player = platform::GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    sound = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // Drops whatever the set-up itself requested, so that the counts in a test start from zero.
    Audio::Recorder().Clear();
    Haptics::ClearRequests();
  }

  // Fills the card list completely before the manager takes the cards' addresses. Call it before
  // creating a tower chest, since the points are paid during creation.
  void MakeTowers(int unlocked) {
    for (int i = 0; i < unlocked; ++i) {
      TowerSkillCardData& t = towers.emplace_back();
      t.skillName = "Tower " + std::to_string(i);
      t.unlockType = UnlockType::Start;
    }
    towersManager = wktest::MakeManager<TowersManager>("TowersManager", [this](TowersManager& m) {
      for (const auto& t : towers) m.allTowers.push_back(&t);
    });
  }
  // The split between towers is random, so the tests compare the sum and not the share of one
  // tower.
  int TotalExp() const {
    int sum = 0;
    for (const auto& t : towers) sum += towersManager->GetExp(t.skillID);
    return sum;
  }
  // With a single possible reward each draw must give the sword, whatever the random state. The
  // chest data keeps a pointer to the template, which therefore lives in the fixture and not in
  // this function.
  ChestData GearChest(int amount) {
    Item& sword = itemTemplates.emplace_back();
    sword.data.resourcesName = "RustySword";
    sword.data.itemName = "Rusty Sword";
    sword.data.rarity = 1;
    sword.data.damage = 4;
    ChestData c;
    c.chestName = "Gear Chest";
    c.rewardAmount = amount;
    c.possibleRewards = {&sword};
    return c;
  }

  // A press and release in the middle of the screen, as a finger would.
  void Tap() { world.Tap({540, 960}); }
  // Tiles exist from creation and are switched on when revealed, so the active ones are those
  // already shown.
  static int ActiveTiles(const Chest& chest) {
    return static_cast<int>(std::count_if(chest.itemsSpawned.begin(), chest.itemsSpawned.end(),
                                          [](GearItemElement* t) { return t->gameObject()->activeSelf(); }));
  }
  // A chest registers its uniqueID as the reason, and the music stays low while the list holds
  // one.
  bool MusicLowered(const std::string& reason) const {
    return std::find(sound->reasonsForLowerMusic.begin(), sound->reasonsForLowerMusic.end(), reason) !=
           sound->reasonsForLowerMusic.end();
  }
  static int CountClip(const std::string& name) {
    const auto& r = Audio::Recorder().requests;
    return static_cast<int>(
        std::count_if(r.begin(), r.end(), [&](const RecordingAudioPlayer::Request& q) { return q.clipName == name; }));
  }
  // Searches from the newest request back. The result points into the recorder's own list, so read
  // it before more sounds are requested. It is null when the clip was never played.
  static const RecordingAudioPlayer::Request* LastClip(const std::string& name) {
    const auto& r = Audio::Recorder().requests;
    for (auto it = r.rbegin(); it != r.rend(); ++it)
      if (it->clipName == name) return &*it;
    return nullptr;
  }

  PlayerData* player = nullptr;
  SoundManager* sound = nullptr;
  TowersManager* towersManager = nullptr;
  // A deque keeps the addresses of its elements when more are appended at the end. A vector could
  // move them and leave the manager with dangling pointers.
  std::deque<TowerSkillCardData> towers;
};

TEST_F(ChestTest, TowerChestSplitsItsPointsOverAtMostTwoTilesAndPaysThemOnce) {
  MakeTowers(5);
  ChestData data;
  data.chestName = "Tower Chest";
  data.towersExp = true;
  data.rewardAmount = 10;
  data.maxDifferentTowers = 2;
  bool sawTwoTiles = false;
  // The split depends on the random state, so several seeds are tried. The sum must hold for each,
  // and sawTwoTiles makes sure that at least one run really did split the points.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    platform::Random::InitState(seed);
    // Experience adds up over the passes, so each one is measured against its own starting value.
    const int before = TotalExp();
    Chest* chest = wardkeep::CreateChest(data);
    ASSERT_NE(chest, nullptr);
    // Paid at creation, before anything is tapped.
    EXPECT_EQ(TotalExp(), before + 10);
    ASSERT_GE(chest->itemsSpawned.size(), 1u);
    ASSERT_LE(chest->itemsSpawned.size(), 2u);
    // Tile i shows payout entry i, which the loop below relies on.
    ASSERT_EQ(chest->itemsSpawned.size(), chest->payout.towers.size());
    sawTwoTiles |= chest->itemsSpawned.size() == 2;
    int sum = 0;
    for (size_t i = 0; i < chest->itemsSpawned.size(); ++i) {
      const int points = chest->payout.towers[i].points;
      sum += points;
      GearItemElement* tile = chest->itemsSpawned[i];
      // Hidden and large until revealed.
      EXPECT_FALSE(tile->gameObject()->activeSelf());
      EXPECT_FLOAT_EQ(tile->transform()->localScale().x, 2);
      // A single point shows no amount, while 10 points on one tile read "x10".
      EXPECT_EQ(tile->amountText->gameObject()->activeSelf(), points >= 2);
      if (points >= 2) {
        EXPECT_EQ(tile->amountText->text, "x" + std::to_string(points));
      }
    }
    EXPECT_EQ(sum, 10);

    // The whole tap flow pays nothing more.
    world.StepFrame();
    for (int i = 0; i < wardkeep::kTapsToOpen; ++i) Tap();
    // Allows for the opening effect and one delay for each of the two possible tiles, plus 0.1 s
    // to spare.
    world.Step(ChestFeedback::kOpenDuration + 2 * Chest::kInitialItemDelay + 0.1);
    ASSERT_TRUE(chest->completedAnimation);
    // The reveal is complete, so this tap closes the chest.
    Tap();
    EXPECT_EQ(platform::SceneManager::FindObjectOfType<Chest>(true), nullptr);
    EXPECT_EQ(TotalExp(), before + 10);
  }
  EXPECT_TRUE(sawTwoTiles);
}

// One point cannot be divided, so there is one tile even though two towers are allowed.
TEST_F(ChestTest, ASinglePointTileShowsNoAmount) {
  MakeTowers(3);
  ChestData data;
  data.chestName = "Tiny Chest";
  data.towersExp = true;
  data.rewardAmount = 1;
  data.maxDifferentTowers = 2;
  Chest* chest = wardkeep::CreateChest(data);
  ASSERT_NE(chest, nullptr);
  ASSERT_EQ(chest->itemsSpawned.size(), 1u);
  EXPECT_FALSE(chest->itemsSpawned[0]->amountText->gameObject()->activeSelf());
  EXPECT_EQ(TotalExp(), 1);
}

TEST_F(ChestTest, GearChestAddsThreeSavedCopiesAndATilePerItem) {
  const ChestData data = GearChest(3);
  Chest* chest = wardkeep::CreateChest(data);
  ASSERT_NE(chest, nullptr);
  ASSERT_EQ(chest->itemsSpawned.size(), 3u);
  // Index 1 matches the rarity given to the sword in GearChest.
  const platform::Color rare = GearItemElement::DefaultRarities()[1];
  for (GearItemElement* tile : chest->itemsSpawned) {
    EXPECT_FLOAT_EQ(tile->background->color().b, rare.b);
    EXPECT_FALSE(tile->gameObject()->activeSelf());
  }
  ASSERT_EQ(player->inventory().size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "inventory.json"));

  // A fresh read of the saved file holds the three copies.
  player->LoadInventory();
  ASSERT_EQ(player->inventory().size(), 3u);
  for (const auto& owned : player->inventory()) {
    EXPECT_EQ(owned->data.resourcesName, "RustySword");
    EXPECT_EQ(owned->data.damage, 4);
  }
}

TEST_F(ChestTest, TapsOpenOnTheFifthRevealInOrderAndCloseAfterTheReveal) {
  const ChestData data = GearChest(3);
  Chest* chest = wardkeep::CreateChest(data);
  ASSERT_NE(chest, nullptr);
  world.StepFrame();
  // Copied now, because the chest no longer exists when the reason is checked at the end.
  const std::string reason = chest->uniqueID.ToString();
  EXPECT_TRUE(MusicLowered(reason));
  EXPECT_EQ(CountClip("whoosh"), 1);
  EXPECT_FALSE(chest->tapToContinue->activeSelf());

  // Taps 1-4: effects only, each a little higher.
  for (int tap = 1; tap < wardkeep::kTapsToOpen; ++tap) {
    SCOPED_TRACE(tap);
    // Cleared on each pass so that the single request found below belongs to this tap.
    Haptics::ClearRequests();
    Tap();
    EXPECT_EQ(chest->clickCount, tap);
    EXPECT_TRUE(chest->clickFeedback->IsPlaying());
    EXPECT_FALSE(chest->openFeedback->IsPlaying());
    ASSERT_NE(LastClip("hit"), nullptr);
    // The first tap plays at 1.1 and the fourth at 1.4, and the fifth carries on to 1.5.
    EXPECT_FLOAT_EQ(LastClip("hit")->pitch, 1 + 0.1f * static_cast<float>(tap));
    ASSERT_EQ(Haptics::Requests().size(), 1u);
    EXPECT_EQ(Haptics::Requests()[0].preset, HapticPreset::LightImpact);
  }
  // Waiting a full second shows that four taps have not started a delayed reveal.
  world.Step(1.0);
  EXPECT_EQ(ActiveTiles(*chest), 0);
  EXPECT_FALSE(chest->showingItems);

  // The fifth opens; the reveal waits for the open effect.
  Haptics::ClearRequests();
  Tap();
  EXPECT_TRUE(chest->openFeedback->IsPlaying());
  EXPECT_FLOAT_EQ(LastClip("hit")->pitch, 1.5f);
  EXPECT_EQ(CountClip("card_open"), 1);
  ASSERT_FALSE(Haptics::Requests().empty());
  // The opening tap may request more than one haptic, so only the last is compared.
  EXPECT_EQ(Haptics::Requests().back().preset, HapticPreset::Success);
  EXPECT_EQ(ActiveTiles(*chest), 0);
  // Stops 0.1 s before the effect ends. The 0.12 s step below then crosses that end by 0.02 s,
  // which shows the first tile.
  world.Step(ChestFeedback::kOpenDuration - 0.1);
  EXPECT_EQ(ActiveTiles(*chest), 0);

  world.Step(0.12);
  ASSERT_EQ(ActiveTiles(*chest), 1);
  EXPECT_TRUE(chest->itemsSpawned[0]->gameObject()->activeSelf());
  EXPECT_TRUE(chest->showingItems);
  EXPECT_EQ(CountClip("reward_item"), 1);
  // The next tile only after 0.7 s.
  world.Step(0.6);
  EXPECT_EQ(ActiveTiles(*chest), 1);
  // The first tile has now been up for about 0.74 s. After the previous step it was about 0.62 s,
  // still short of 0.7.
  world.Step(0.12);
  ASSERT_EQ(ActiveTiles(*chest), 2);
  EXPECT_TRUE(chest->itemsSpawned[1]->gameObject()->activeSelf());
  // The pitch rises with each tile, so the second is a step above the first.
  EXPECT_FLOAT_EQ(LastClip("reward_item")->pitch, 1.1f);

  // A tap during the reveal speeds it up, the wait already running included, and closes nothing.
  Tap();
  EXPECT_FLOAT_EQ(chest->itemDelay, Chest::kFastItemDelay);
  EXPECT_EQ(ActiveTiles(*chest), 2);
  // The third tile would otherwise need most of another 0.7 s. It can appear within 0.25 s only if
  // the tap also shortened the wait in progress.
  world.Step(0.25);
  EXPECT_EQ(ActiveTiles(*chest), 3);
  EXPECT_FALSE(chest->completedAnimation);
  EXPECT_TRUE(MusicLowered(reason));
  world.Step(0.3);
  ASSERT_TRUE(chest->completedAnimation);
  EXPECT_TRUE(chest->tapToContinue->activeSelf());
  world.Step(0.3);
  EXPECT_FLOAT_EQ(chest->tapToContinueTxt->color().a, 1);

  // The creak comes 3.3 s after the fifth tap.
  world.Step(2.0);
  // The steps since the fifth tap add up to kOpenDuration plus 3.59 s, which is past the 3.3 s.
  EXPECT_EQ(CountClip("toggle"), 1);

  // The tap after the reveal closes the chest and gives the music back.
  const int clicks = CountClip("click");
  Tap();
  EXPECT_EQ(CountClip("click"), clicks + 1);
  EXPECT_FALSE(MusicLowered(reason));
  EXPECT_EQ(platform::SceneManager::FindObjectOfType<Chest>(true), nullptr);
}

TEST_F(ChestTest, ChestIsOnItsOwnCanvasAboveTheMenu) {
  const ChestData data = GearChest(1);
  Chest* chest = wardkeep::CreateChest(data);
  ASSERT_NE(chest, nullptr);
  auto* canvas = chest->gameObject()->GetComponent<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, wardkeep::kPresentationSortingOrder);
}

TEST_F(ChestTest, AChestDestroyedEarlyGivesTheMusicBack) {
  const ChestData data = GearChest(2);
  Chest* chest = wardkeep::CreateChest(data);
  ASSERT_NE(chest, nullptr);
  world.StepFrame();
  const std::string reason = chest->uniqueID.ToString();
  ASSERT_TRUE(MusicLowered(reason));
  // One tap leaves the chest part way through its sequence, so the music must be given back by the
  // destruction and not by the closing tap.
  Tap();
  platform::Destroy(chest->gameObject());
  world.StepFrame();
  EXPECT_FALSE(MusicLowered(reason));
  // What it paid stays paid.
  EXPECT_EQ(player->inventory().size(), 2u);
}

TEST_F(ChestTest, TwoChestsHoldTheMusicUnderTheirOwnIds) {
  const ChestData data = GearChest(1);
  Chest* first = wardkeep::CreateChest(data);
  Chest* second = wardkeep::CreateChest(data);
  ASSERT_TRUE(first && second);
  world.StepFrame();
  EXPECT_NE(first->uniqueID.ToString(), second->uniqueID.ToString());
  platform::Destroy(first->gameObject());
  world.StepFrame();
  // If both chests shared one reason, destroying the first would raise the music while the second
  // is still on screen.
  EXPECT_TRUE(MusicLowered(second->uniqueID.ToString()));
  EXPECT_FLOAT_EQ(Audio::Recorder().GetVolume(platform::AudioTrack::Music), SoundManager::kLoweredVolume);
}

TEST_F(ChestTest, AChestThatPaysNothingIsNotShown) {
  struct Case {
    const char* name;
    bool towers;
    int amount;
    const char* error;
  };
  // The manager exists but has no towers, so the first case fails for lack of a tower and not for
  // lack of a manager.
  MakeTowers(0);
  for (const Case& c :
       {Case{"No Towers", true, 5, "no unlocked tower"}, Case{"Empty Gear", false, 3, "without possible"},
        Case{"Zero", false, 0, "reward amount of 0"}}) {
    SCOPED_TRACE(c.name);
    ChestData data;
    data.chestName = c.name;
    data.towersExp = c.towers;
    data.rewardAmount = c.amount;
    // A new capture on each pass keeps one case's error from satisfying the next.
    wktest::LogCapture log;
    EXPECT_EQ(wardkeep::CreateChest(data), nullptr);
    EXPECT_TRUE(log.AnyErrorContains(c.name, c.error));
    // Gives anything that was created by mistake a frame in which to start and lower the music.
    world.StepFrame();
    EXPECT_EQ(platform::SceneManager::FindObjectOfType<Chest>(true), nullptr);
    EXPECT_TRUE(sound->reasonsForLowerMusic.empty());
  }
  EXPECT_TRUE(player->inventory().empty());
}

}  // namespace
