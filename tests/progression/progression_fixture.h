#pragma once
// Small content built in code for the progression tests: worlds of levels, waves and hunts, tower
// and passive cards, talent lines and item templates, owned by the fixture at stable addresses.
// The managers are created on inactive objects, given this content, then activated, so their
// start-up runs over it and never loads the shipped content.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "content/enemy_data.h"
#include "content/hunt.h"
#include "content/item_data.h"
#include "content/level_data_scriptable.h"
#include "content/passive_skill_card_data.h"
#include "content/talent_data.h"
#include "content/tower_skill_card_data.h"
#include "content/wave.h"
#include "content/world_data_scriptable.h"
#include "platform/core/game_object.h"
#include "progression/player_data.h"
#include "progression/world_time_api.h"
#include "support/content_fixture.h"
#include "support/test_world.h"

namespace wktest {

// Base fixture: an empty content database (nothing falls back to the shipped content), a fixed
// clock and no item templates unless a test adds them.
class ProgressionTest : public WorldTest {
 protected:
  void SetUp() override {
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
    WorldTimeAPI::SetFixedNow(now);
    PlayerData::SetItemTemplateLookup([this](const std::string& name) -> const Item* {
      for (const Item& item : itemTemplates)
        if (item.data.resourcesName == name) return &item;
      return nullptr;
    });
  }
  void TearDown() override {
    PlayerData::SetItemTemplateLookup({});
    WorldTimeAPI::SetSource({});
    ContentDatabase::SetInstance(nullptr);
  }
  void SetNow(WorldTimeAPI::TimePoint t) {
    now = t;
    WorldTimeAPI::SetFixedNow(now);
  }
  void Advance(std::chrono::seconds by) { SetNow(now + by); }

  WorldTimeAPI::TimePoint now = std::chrono::sys_days{std::chrono::year{2024} / 3 / 14} + std::chrono::hours(12);
  std::deque<Item> itemTemplates;
  ContentFixture content;
};

}  // namespace wktest
