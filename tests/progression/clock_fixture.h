#pragma once
// A world with an empty content database and the trusted clock's source reset, for tests that
// make a clock object and let it ask time servers.
#include <memory>
#include <string>
#include <vector>

#include "content/content_database.h"
#include "platform/core/game_object.h"
#include "platform/net/http.h"
#include "progression/world_time_api.h"
#include "support/test_world.h"

namespace wktest {

class ClockTest : public WorldTest {
 protected:
  void SetUp() override {
    ContentDatabase::SetInstance(std::make_unique<ContentDatabase>());
    WorldTimeAPI::SetSource({});
    WorldTimeAPI::offline = false;
  }
  void TearDown() override {
    WorldTimeAPI::offline = false;
    platform::Http::timeoutSeconds = 10.0;
    ContentDatabase::SetInstance(nullptr);
  }

  // The clock object with these addresses, enabled (which starts the first attempt).
  static WorldTimeAPI* MakeClock(std::vector<std::string> urls) {
    platform::GameObject* go = platform::GameObject::Create("WorldTimeAPI");
    go->SetActive(false);
    auto* api = go->AddComponent<WorldTimeAPI>();
    api->COMMON_URL = std::move(urls);
    go->SetActive(true);
    return api;
  }
  // Frames until the attempt has ended (bounded); each waits only for the transfers running.
  bool Finish(WorldTimeAPI* api, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !api->IsTryFinished; ++i) {
      platform::Http::WaitForTransfers(5);
      world.StepFrame();
    }
    return api->IsTryFinished;
  }
};

}  // namespace wktest
