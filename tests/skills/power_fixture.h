#pragma once
// A quiet battle with the power records a test adds before StartPowers, and enemies of kinds made
// per test that stand still (speed 0, health 1000, no drops) from pools of the real enemy prefab,
// so that only the power moves or hurts them.
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/enemy.h"
#include "platform/core/math.h"
#include "services/analytics.h"
#include "skills/power_prefabs.h"
#include "support/fake_video_service.h"

namespace wktest {

class PowerTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    content.AddWorld(1);
  }
  void TearDown() override {
    Analytics::SetSink({});
    FakeVideoService::Uninstall();
    BattleTest::TearDown();
  }

  void StartPowers() {
    StartQuietBattle();
    battle.playerCastle->ClearPassiveStatMultipliers();
  }
  // Steps past a recharge of `seconds` (scaled time, nothing paused).
  void Recharge(float seconds) { world.Step(seconds + 0.05); }

  EnemyData& Kind(bool boss = false) {
    EnemyData& d = content.AddEnemy("kind" + std::to_string(content.enemies.size()));
    d.health = 1000;
    d.speed = 0;
    d.isBoss = boss;
    d.chanceOfExperience = 0;
    d.chanceOfGold = 0;
    d.chanceOfHeal = 0;
    return d;
  }
  Enemy* Spawn(const EnemyData& kind, platform::Vector3 at) { return SpawnPooled(kind, at); }

  // Every analytics event from now on.
  void RecordEvents() {
    Analytics::SetSink([this](const Analytics::Event& ev) {
      if (ev.eventName == "feature_booster_usage") usageEvents.push_back(ev.paramsDictionary);
    });
  }

  std::vector<Analytics::Parameters> usageEvents;
};

}  // namespace wktest
