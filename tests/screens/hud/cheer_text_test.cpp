/*
 * Checks the cheer widget from two sides: some tests start its animation directly, others only
 * report enemy deaths and leave the widget to decide whether a cheer is due. The outcome is read
 * from the word's transform and from the recorded audio requests, so stepping the world between
 * kills is what sets the timing. The last test repeats the idea in a built battle, where real
 * enemies die instead of the event being raised by hand.
 */
#include "screens/hud/cheer_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/enemy.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "screens/hud/hud_fixture.h"

namespace wktest {
namespace {

using platform::Vector3;

std::shared_ptr<platform::Sprite> TinySprite(const char* name) {
  static constexpr char kSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
  // The minus one drops the terminating null, so the bytes hold just the markup.
  std::vector<std::byte> bytes(sizeof(kSvg) - 1);
  std::memcpy(bytes.data(), kSvg, bytes.size());
  return platform::Sprite::FromBytes(name, std::move(bytes), true);
}

class CheerTextTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    platform::GameObject* go = platform::GameObject::Create("Fallen");
    go->SetActive(false);  // never wakes: only raised as the one who died
    fallen = go->AddComponent<Enemy>();
  }
  CheerText& cheer() { return *widgets.cheer; }
  platform::Transform* Word() { return cheer().image->transform(); }
  // Raises the static death event without touching the enemy's health, so the same inactive enemy
  // can be reported any number of times. The tests rely on each report counting as one kill.
  void Kill() { Enemy::OnAnyDeath.Invoke(*fallen); }

  Enemy* fallen = nullptr;
};

TEST_F(CheerTextTest, TheWordRestsAtScaleZeroTilted) {
  EXPECT_EQ(Word()->localScale(), Vector3::zero());
  EXPECT_FLOAT_EQ(Word()->localEulerAngles().z, cheer().initialRot);
  EXPECT_FLOAT_EQ(cheer().initialRot, 45);
}

TEST_F(CheerTextTest, TheWordPopsUprightHoldsThenShrinksBackToRest) {
  cheer().StartAnimation();
  EXPECT_TRUE(cheer().particle->isPlaying());
  EXPECT_EQ(Played("cheer"), 1);
  world.Step(0.2);
  EXPECT_GT(Word()->localScale().x, 0.3f);
  world.Step(0.25);  // 0.45 s: popped in
  EXPECT_NEAR(Word()->localScale().x, cheer().animScale, 1e-4);
  EXPECT_NEAR(Word()->localEulerAngles().z, 0, 1e-3);
  world.Step(0.4);  // 0.85 s: still held
  EXPECT_NEAR(Word()->localScale().x, cheer().animScale, 1e-4);
  world.Step(0.45);  // 1.3 s: shrunk and reset
  EXPECT_EQ(Word()->localScale(), Vector3::zero());
  EXPECT_FLOAT_EQ(Word()->localEulerAngles().z, cheer().initialRot);
}

TEST_F(CheerTextTest, EachCheerShowsOneOfItsWords) {
  // The vector owns the sprites for the whole test, so the raw pointers gathered in the set stay
  // valid and distinct. If the picks are even, thirty draws miss one of the three words about once
  // in 60000 runs.
  const std::vector<std::shared_ptr<platform::Sprite>> words = {TinySprite("a"), TinySprite("b"), TinySprite("c")};
  cheer().sprites = words;
  std::set<const platform::Sprite*> seen;
  for (int i = 0; i < 30; ++i) {
    cheer().StartAnimation();
    seen.insert(cheer().image->sprite.get());
  }
  EXPECT_EQ(seen, (std::set<const platform::Sprite*>{words[0].get(), words[1].get(), words[2].get()}));
}

// Kill times in seconds of game time from the first; the cheers that must follow.
TEST_F(CheerTextTest, FiveKillsWithinASecondCheerAtMostOnceInFourSeconds) {
  struct Case {
    // Shown in the failure trace, so that a failing row can be told from the others.
    const char* name;
    std::vector<double> kills;
    int cheers;
  };
  const std::vector<Case> cases = {
      {"five at once", {0, 0, 0, 0, 0}, 1},
      {"five within a second", {0, 0.2, 0.5, 0.7, 0.95}, 1},
      {"four", {0, 0.1, 0.2, 0.3}, 0},
      {"five over a second and a half", {0, 0.4, 0.8, 1.2, 1.5}, 0},
      {"ten at once", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {"again inside the cooldown", {0, 0, 0, 0, 0, 2, 2, 2, 2, 2}, 1},
      {"again after the cooldown", {0, 0, 0, 0, 0, 4.2, 4.2, 4.2, 4.2, 4.2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Step(10);  // past any cooldown of the case before
    // Older kills leave the window: start each case with none in it.
    platform::Audio::Recorder().Clear();
    double at = 0;
    for (double t : c.kills) {
      // Steps by the difference between kill times: 0, 0.2, 0.5 becomes steps of 0.2 and 0.3.
      // Equal times take no step at all, so those kills fall in the same instant.
      if (t > at) world.Step(t - at);
      at = std::max(at, t);
      Kill();
    }
    EXPECT_EQ(Played("cheer"), c.cheers);
  }
}

TEST_F(CheerTextTest, APausedGameCountsNoTimeBetweenKills) {
  for (int i = 0; i < 4; ++i) Kill();
  platform::Time::timeScale = 0;
  world.Step(3);  // three real seconds, no game time
  platform::Time::timeScale = 1;
  // The fifth kill completes the group only if the window is measured in game time. By real time
  // the first four would be three seconds old and no cheer would follow.
  Kill();
  EXPECT_EQ(Played("cheer"), 1);
}

class CheerInBattleTest : public BattleTest {};

TEST_F(CheerInBattleTest, EnemiesDyingOnTheFieldRaiseTheCheer) {
  content.AddWorld(1);
  StartQuietBattle();
  world.StepFrame();
  CheerText* cheer = platform::SceneManager::FindObjectOfType<CheerText>();
  ASSERT_NE(cheer, nullptr);
  std::vector<Enemy*> enemies;
  for (int i = 0; i < 5; ++i) enemies.push_back(SpawnPooled(content.Plain(), {static_cast<float>(i) - 2, 8, 0}));
  platform::Audio::Recorder().Clear();
  for (int i = 0; i < 4; ++i) enemies[i]->Die();
  world.StepFrame();
  EXPECT_EQ(cheer->image->transform()->localScale(), Vector3::zero());
  // The first four die through Die() and this one through damage far above its health, so both
  // ways of dying have to reach the counter.
  enemies[4]->TakeDamage(1e6f, false, false);
  world.StepFrame();
  EXPECT_GT(cheer->image->transform()->localScale().x, 0);
  int cheers = 0;
  for (const auto& r : platform::Audio::Recorder().requests) cheers += r.clipName == "cheer";
  EXPECT_EQ(cheers, 1);
}

}  // namespace
}  // namespace wktest
